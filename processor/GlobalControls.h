#pragma once

// Where each global parameter object sits in the processor's globalControls, which is also
// its host parameter index (host order; hosts store automation by it, so it never changes).
namespace globalctl
{
constexpr int kCutoff = 0;
constexpr int kResonance = 1;
constexpr int kOutput = 2;
constexpr int kMonoMode = 3;
constexpr int kMasterTune = 4;
constexpr int kAlgorithm = 5;
constexpr int kFeedback = 6;
constexpr int kOscKeySync = 7;
constexpr int kLfoSpeed = 8;
constexpr int kLfoDelay = 9;
constexpr int kLfoPitchDepth = 10;
constexpr int kLfoAmpDepth = 11;
constexpr int kLfoKeySync = 12;
constexpr int kLfoWave = 13;
constexpr int kTranspose = 14;
constexpr int kPitchModSensitivity = 15;
constexpr int kPitchEgRate1 = 16;   // rates 1..4 at 16..19
constexpr int kPitchEgLevel1 = 20;  // levels 1..4 at 20..23
constexpr int kCount = 24;
} // namespace globalctl
