#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An FMX program: six operators A-F (units 0-5), the noise and saturator unit X (6), the
// dual filter Z (7) and the pitch unit (8), each with a multi-point envelope, plus the
// routing matrix, key-scaling curves, LFOs and modulation amounts.
//
// The program holds the editable fields as the byte image stores them (floats, bytes) and
// fixed-point copies made by prepareFixedPoint, which are all the layers read. A published
// program is shared read-only between the processor and the voices; edits happen on a copy
// that is serialized and parsed into a new object.
namespace xdsp
{
constexpr int kFmxUnits = 9;           // units and envelopes 0..8
constexpr int kFmxOperators = 6;       // units 0-5
constexpr int kFmxCurves = 8;          // 0-5 level scaling (dB), 6-7 cutoff tracking (semitones)
constexpr int kFmxPoints = 34;         // array entries per envelope and curve
constexpr int kFmxMaxLastPoint = 32;   // lastPoint lies in 0..32, so at most 33 points are used
constexpr int kFmxGlobals = 74;
constexpr int kFmxModRows = 22;
constexpr int kFmxModColumns = 9;
constexpr int kFmxMatrixRows = 9;
constexpr int kFmxMatrixColumns = 11;

// Indices into FmxProgram::globals. Bytes are unsigned unless marked signed.
namespace FmxGlobal
{
constexpr int unisonVoices = 4;
constexpr int unisonDetune = 5;
constexpr int transpose = 9;          // signed, semitones
constexpr int tuneCents = 10;         // signed, cents
constexpr int portamento = 12;
constexpr int pitchEnvAmount = 16;
constexpr int lfo1Wave = 20;
constexpr int lfo1Rate = 21;
constexpr int lfo1Delay = 22;
constexpr int lfo2Wave = 28;
constexpr int lfo2Rate = 29;
constexpr int lfo2Delay = 30;
constexpr int filterSerial = 35;
constexpr int filterMix = 36;
constexpr int filterMode1 = 37;
constexpr int filterMode2 = 38;
constexpr int filterCutoff = 39;
constexpr int filterSpread = 40;
constexpr int filterEnvAmount = 41;   // signed
constexpr int filterResonance = 42;
constexpr int filterResonance2 = 43;
constexpr int noiseCutoff = 44;
constexpr int noiseResonance = 45;
constexpr int noiseLevel = 46;
constexpr int saturatorGain = 47;
constexpr int saturatorLimit = 48;
constexpr int saturatorBias = 49;
constexpr int delayTime = 50;
constexpr int reverbAmount = 51;
constexpr int chorusAmount = 52;
constexpr int delayFeedback = 53;
constexpr int delayTone = 54;
constexpr int effectsOn = 57;
constexpr int effectsLevel = 58;
constexpr int chorusRate = 59;
constexpr int delaySync = 61;
constexpr int analogDrift = 62;
constexpr int digitalQuality = 63;
} // namespace FmxGlobal

// Rows of FmxProgram::modTable (all entries signed); column 8 is pitch.
namespace FmxModRow
{
constexpr int bendUp = 0;          // column 8: semitones up, 0..48
constexpr int bendDown = 1;        // column 8: minus the semitones down, -48..0
constexpr int modWheel = 2;        // rows 2-6, columns 0-6: controller amounts on unit levels
constexpr int pressure = 3;
constexpr int breath = 4;
constexpr int foot = 5;
constexpr int silentController = 6;
constexpr int lfo1Depth = 8;       // columns 0-6 levels, 7 Z cutoff, 8 pitch
constexpr int lfo1Wheel = 10;      // mod-wheel share added to the LFO 1 depth
constexpr int lfo2Depth = 14;
constexpr int lfo2Wheel = 16;
constexpr int pitchColumn = 8;
} // namespace FmxModRow

// Columns of FmxProgram::matrix; columns 0-5 are phase modulation into operators A-F.
namespace FmxMatrix
{
constexpr int toX = 6;
constexpr int toZ = 7;
constexpr int out = 8;
constexpr int pan = 9;   // signed, -100..100
} // namespace FmxMatrix

struct FmxEnvelope
{
    int32_t lastPoint = 0;        // index of the last point, 0..32
    float time[kFmxPoints] {};    // ms of the segment that ends at each point
    float level[kFmxPoints] {};   // -1..1 (units 0-7 use 0..1)
    float slope[kFmxPoints] {};   // 0..1, 0.5 = straight
    int32_t loopStart = 0;        // point indices as stored, 0..255
    int32_t loopEnd = 0;
};

struct FmxCurve
{
    int32_t lastPoint = 0;        // 0..32
    float key[kFmxPoints] {};     // MIDI key of each point, ascending
    float value[kFmxPoints] {};   // dB (curves 0-5) or semitones (6-7), -120..120
    float shape[kFmxPoints] {};   // carried through, not read by the lookup
};

struct FmxProgram
{
    std::string name;
    std::string comment;
    std::string author;
    uint8_t globals[kFmxGlobals] {};
    uint8_t unitOn[kFmxUnits] {};
    uint8_t unitWave[kFmxUnits] {};        // 1-32 FMX waves, 34 user wave, else wave 1
    uint8_t envTempoSync[kFmxUnits] {};
    uint8_t headerReserved[kFmxUnits] {};
    std::vector<uint8_t> trailingBytes;
    uint8_t stamp[4] {};
    float ratio[kFmxUnits] {};
    float offsetHz[kFmxUnits] {};
    int8_t velocitySens[kFmxUnits] {};
    int8_t keyRate[kFmxUnits] {};
    int8_t velocityRate[kFmxUnits] {};
    int8_t modTable[kFmxModRows][kFmxModColumns] {};
    FmxEnvelope envelopes[kFmxUnits] {};
    FmxCurve curves[kFmxCurves] {};
    int8_t matrix[kFmxMatrixRows][kFmxMatrixColumns] {};
    std::vector<uint8_t> sourceBytes;

    // Fixed-point copies, valid only in a program that came from the parser.
    int32_t ratioQ16[kFmxOperators] {};
    int32_t offsetMilliHz[kFmxOperators] {};
    int32_t envTimeUs[kFmxUnits][kFmxPoints] {};
    int32_t envLevelQ24[kFmxUnits][kFmxPoints] {};
    int8_t envSlopeIndex[kFmxUnits][kFmxPoints] {};   // -10..10
    int32_t curveKeyQ8[kFmxCurves][kFmxPoints] {};
    int32_t curveValueCenti[kFmxCurves][kFmxPoints] {};   // centi-dB or cents
    bool bigEndianSource = false;

    // "INIT FMX". Its fixed-point fields stay 0 until the program goes through the parser.
    FmxProgram();

    // A program with every field zero, as the parsers fill it.
    static FmxProgram blank();

    // Recomputes every fixed-point field from the float fields; the parser's last step.
    void prepareFixedPoint() noexcept;

    // Curve `curve` (0-7) at MIDI key `key`, in hundredths of its unit (centi-dB or cents).
    int32_t curveValue (int curve, int key) const noexcept;

    int global (int index) const noexcept { return globals[index]; }
    int signedGlobal (int index) const noexcept { return globals[index] < 128 ? globals[index] : globals[index] - 256; }

private:
    struct BlankTag {};
    explicit FmxProgram (BlankTag) {}
};
} // namespace xdsp
