#pragma once

#include <cstdint>

// Byte layout of a DX7 voice. Header-only so the engine can read voice bytes without
// linking the patch library.
//
// Unpacked voice, 155 bytes: six operator blocks of 21 bytes, OP6 first (block k at
// byte 21 * k belongs to operator 6 - k), then the global bytes 126..154.
// Current voice, 161 bytes: the 155 voice bytes, the operator mask (bit k = block k on,
// so bit 5 is OP1), then five bytes that travel with the voice untouched.
namespace dx7
{
constexpr int kVoiceSize = 155;
constexpr int kCurrentVoiceSize = 161;
constexpr int kOperatorMaskByte = 155;
constexpr int kNumOperators = 6;
constexpr int kOperatorBlockSize = 21;
constexpr int kNameLength = 10;

// Offsets inside an operator block.
namespace op
{
constexpr int kEgRate1 = 0;  // rates 1..4 at 0..3
constexpr int kEgLevel1 = 4; // levels 1..4 at 4..7
constexpr int kBreakPoint = 8;
constexpr int kLeftDepth = 9;
constexpr int kRightDepth = 10;
constexpr int kLeftCurve = 11;
constexpr int kRightCurve = 12;
constexpr int kRateScaling = 13;
constexpr int kAmpModSensitivity = 14;
constexpr int kVelocitySensitivity = 15;
constexpr int kOutputLevel = 16;
constexpr int kOscillatorMode = 17;
constexpr int kCoarse = 18;
constexpr int kFine = 19;
constexpr int kDetune = 20;
} // namespace op

// Offsets of the global bytes in the voice.
namespace global
{
constexpr int kPitchEgRate1 = 126;  // rates 1..4 at 126..129
constexpr int kPitchEgLevel1 = 130; // levels 1..4 at 130..133
constexpr int kAlgorithm = 134;
constexpr int kFeedback = 135;
constexpr int kOscillatorKeySync = 136;
constexpr int kLfoSpeed = 137; // the six LFO bytes run 137..142 in this order
constexpr int kLfoDelay = 138;
constexpr int kLfoPitchDepth = 139;
constexpr int kLfoAmpDepth = 140;
constexpr int kLfoKeySync = 141;
constexpr int kLfoWave = 142;
constexpr int kPitchModSensitivity = 143;
constexpr int kTranspose = 144;
constexpr int kName = 145;
} // namespace global

constexpr int operatorOffset (int block) noexcept { return kOperatorBlockSize * block; }

// Largest DX7 value of each operator-block byte.
constexpr uint8_t kOperatorByteMax[kOperatorBlockSize] = {
    99, 99, 99, 99, 99, 99, 99, 99,  // EG rates and levels
    99, 99, 99,                      // break point, depths
    3,  3,  7,  3,  7,               // curves, rate scaling, AMS, velocity sensitivity
    99, 1,  31, 99, 14,              // output level, mode, coarse, fine, detune
};

// Largest DX7 value of the global bytes 126..144 (the name bytes are 7-bit codes).
constexpr uint8_t kGlobalByteMax[19] = {
    99, 99, 99, 99, 99, 99, 99, 99,  // pitch EG rates and levels
    31, 7,  1,                       // algorithm, feedback, oscillator key sync
    99, 99, 99, 99, 1,  5,           // LFO speed, delay, pitch depth, amp depth, sync, wave
    7,  48,                          // pitch modulation sensitivity, transpose
};

// Largest DX7 value of any byte of the 155-byte voice.
constexpr int voiceByteMax (int offset) noexcept
{
    if (offset < 0 || offset >= kVoiceSize)
        return 0;
    if (offset < kNumOperators * kOperatorBlockSize)
        return kOperatorByteMax[offset % kOperatorBlockSize];
    if (offset < global::kName)
        return kGlobalByteMax[offset - global::kPitchEgRate1];
    return 127;
}

// A voice byte clamped to its DX7 range: damaged voice data (states, parameter changes,
// 7-bit cartridge fields) can hold up to 255.
inline int clampedVoiceByte (const uint8_t* voice, int offset) noexcept
{
    const int v = voice[offset];
    const int hi = voiceByteMax (offset);
    return v > hi ? hi : v;
}
} // namespace dx7
