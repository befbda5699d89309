/*
 * Plays one FM note, turning voice bytes, key and velocity into envelopes and log pitches and then
 * adding blocks of samples to the caller's buffer. Pitches are base-2 logarithms with 2^24 per
 * octave, so adding pitches multiplies frequencies. The note must be started before it is
 * rendered; a refresh changes the voice data of a running note without restarting its envelopes.
 * Each rendered block advances the envelopes once, works out pitch and amplitude modulation, and
 * leaves a level, phase increment and wave table per operator. An FM engine or the matrix loop
 * here then turns those into sound, ramping from the gains the previous block left behind.
 */
#include "FmNote.h"

#include "Algorithms.h"
#include "CoreTables.h"
#include "FixedPoint.h"
#include "FmCore.h"

#include "patches/Dx7VoiceLayout.h"

#include <algorithm>
#include <cmath>

// Each entry is log2 of the frequency ratio times 2^24. Entry 0 is ratio 0.5, one octave down,
// entry 1 is unity, and entry 3 is log2(3) * 2^24 = 26591258.
const int32_t coarseRatioTable[32] = {
    -16777216, 0,        16777216, 26591258, 33554432, 38955489, 43368474, 47099600,
    50331648,  53182516, 55732705, 58039632, 60145690, 62083076, 63876816, 65546747,
    67108864,  68576247, 69959732, 71268397, 72509921, 73690858, 74816848, 75892776,
    76922906,  77910978, 78860292, 79773775, 80654032, 81503396, 82323963, 83117622,
};

namespace
{
namespace op = dx7::op;
namespace global = dx7::global;

// Indexed by velocity / 2. velocityOffset subtracts 239, so entries from index 50 (velocity 100)
// upwards raise the level and the ones before it lower it.
constexpr uint8_t kVelocityTable[64] = {
    0,   70,  86,  97,  106, 114, 121, 126, 132, 138, 142, 148, 152, 156, 160, 163,
    166, 170, 173, 174, 178, 181, 184, 186, 189, 190, 194, 196, 198, 200, 202, 205,
    206, 209, 211, 214, 216, 218, 220, 222, 224, 225, 227, 229, 230, 232, 233, 235,
    237, 238, 240, 241, 242, 243, 244, 246, 246, 248, 249, 250, 251, 252, 253, 254,
};

// Indexed by the key group of keyLevelScaling, which must hold the index to 32 or less: break
// point 0 and key 127 already give group 37.
constexpr uint8_t kLevelScalingCurveTable[33] = {
    0,  1,  2,  3,  4,  5,  6,  7,   8,   9,   11,  14,  16,  19,  23,  27, 33,
    39, 47, 56, 66, 80, 94, 110, 126, 142, 158, 174, 190, 206, 222, 238, 250,
};

// Q24 factors for the amplitude modulation depth: 0, about 0.26, about 0.43 and 1.
constexpr int32_t kAmpModSensitivityTable[4] = { 0, 4342338, 7171437, 16777216 };
constexpr uint8_t kPitchModSensitivityTable[8] = { 0, 10, 20, 33, 55, 92, 153, 255 };

// Log frequencies outside this range would leave the pitch table's exact range.
constexpr double kLowestPitch = -11.0 * 16777216.0;
constexpr double kHighestPitch = 21.0 * 16777216.0 - 1.0;

// The clamp comes before the cast because converting an out-of-range double to an integer is
// undefined. A NaN would pass through the clamp, so callers must hand in a number.
int32_t pitchFromDouble (double v) noexcept
{
    return static_cast<int32_t> (std::clamp (v, kLowestPitch, kHighestPitch));
}

int32_t keyArgument (int64_t key) noexcept
{
    return static_cast<int32_t> (std::clamp<int64_t> (key, INT32_MIN / 2, INT32_MAX / 2));
}

// Rate scaling group of a key, 0..31.
int32_t rateScalingKey (int32_t key) noexcept { return fixed::clampInt (key / 3 - 7, 0, 31); }

// Built on the first call and shared by the notes constructed without a tuning of their own.
// exchangeTuning swaps only a note's pointer, so the shared object stays as it is for the others.
const std::shared_ptr<TuningState>& standardTuning()
{
    static const std::shared_ptr<TuningState> tuning = makeStandardTuning();
    return tuning;
}

// Adds through unsigned so that overflow wraps; a signed overflow would be undefined.
int32_t wrapAdd (int32_t a, int32_t b) noexcept
{
    return static_cast<int32_t> (static_cast<uint32_t> (a) + static_cast<uint32_t> (b));
}

// Reads a wave with 2^24 phase units per cycle: bits 13 to 23 pick one of 2048 points and the low
// 13 bits interpolate. Phase 0xFFE000 gives k = 2047 and reads table[2048], so a table needs 2049
// points.
int32_t matrixWave (uint32_t phase, const int32_t* table) noexcept
{
    if (table == nullptr)
        return sineLookup (phase);
    const uint32_t k = (phase >> 13) & 2047;
    const int64_t frac = phase & 0x1FFF;
    return table[k] + static_cast<int32_t> (((static_cast<int64_t> (table[k + 1]) - table[k]) * frac) >> 13);
}
} // namespace

// Returns a signed change to the output level. Keys are taken in groups of three on either side of
// the break point, and the side chooses which depth and curve apply. Curves 0 and 3 are linear, 1
// and 2 use the table; 0 and 1 lower the level, 2 and 3 raise it.
int32_t keyLevelScaling (int32_t key, int32_t breakPoint, int32_t leftDepth, int32_t rightDepth,
                         int32_t leftCurve, int32_t rightCurve) noexcept
{
    // Break point 0 stands for key 17. With break point 39 and key 80, d is 24 and the right side
    // applies.
    const int64_t d = static_cast<int64_t> (key) - breakPoint - 17;
    const bool right = d >= 0;
    // Both numerators are positive, so the division rounds down on either side, and d from -1 to 1
    // falls in group 0, which leaves the level unchanged.
    const int64_t group = right ? (d + 1) / 3 : (1 - d) / 3;
    const int64_t depth = right ? rightDepth : leftDepth;
    const int32_t curve = right ? rightCurve : leftCurve;

    int64_t s;
    // Group 8 at depth 99 gives 8 * 99 * 329 >> 12 = 63 on a linear curve, but only 7 on a table
    // curve, whose last entry reaches 248 at that depth.
    if (curve == 0 || curve == 3)
        s = (group * depth * 329) >> 12;
    else
        s = (static_cast<int64_t> (kLevelScalingCurveTable[std::min<int64_t> (group, 32)]) * depth * 329) >> 15;
    return fixed::saturate32 (curve == 0 || curve == 1 ? -s : s);
}

// The result is in 1/32 steps of the envelope level, matching the scale in setupOperators.
// Sensitivity 7 gives 16 at velocity 100 and -3344 at velocity 0; sensitivity 0 gives 14 & ~15 = 0
// at any velocity.
int32_t velocityOffset (int32_t velocity, int32_t sensitivity) noexcept
{
    const int32_t v = kVelocityTable[fixed::clampInt (velocity, 0, 127) >> 1];
    return ((v - 239) * sensitivity * 2 + 14) & ~15;  // rounds down to a multiple of 16
}

// The client and the rates are kept as plain pointers, so both must outlive the note. The client
// may be null; the rates are a reference and must exist.
FmNote::FmNote (const std::shared_ptr<TuningState>& tuningState, const MtsEspClient* client, const EngineRates& engineRates)
    : tuning (tuningState != nullptr ? tuningState : standardTuning()), mtsClient (client), rates (&engineRates)
{
}

// Hands the previous tuning back, so the caller decides where its last reference is dropped. A
// null argument keeps the current tuning and returns null. Pitches already computed stay until the
// next start or refresh.
std::shared_ptr<TuningState> FmNote::exchangeTuning (std::shared_ptr<TuningState> next) noexcept
{
    if (next != nullptr)
        tuning.swap (next);
    return next;
}

// Returns 0.0 when no usable master frequency exists, which callers take as the signal to use the
// tuning state. Note channels count from 1 here and from 0 in the client.
double FmNote::mtsFrequency (int32_t key, int32_t noteChannel) const noexcept
{
    if (mtsClient == nullptr || ! mtsClient->hasMaster())
        return 0.0;
    const double f = mtsClient->noteToFrequency (fixed::clampInt (key, 0, 127), fixed::clampInt (noteChannel - 1, 0, 15));
    // A master that answers 0, a negative value or NaN leaves the note to the tuning state.
    return std::isfinite (f) && f > 0.0 ? f : 0.0;
}

int32_t FmNote::operatorLogFrequency (int32_t key, int32_t coarse, int32_t fine, int32_t detune, int32_t noteChannel) noexcept
{
    // A loaded microtuning takes precedence: the master is asked only while the tuning state is
    // the default one.
    const double f = tuning->isDefaultTuning() ? mtsFrequency (key, noteChannel) : 0.0;
    // Remembered so that refreshMtsPitches can tell whether the master has moved the note since.
    lastMtsFrequency = f;
    int32_t pitch = f > 0.0 ? pitchFromDouble (std::log (f) * 24204406.0) : tuning->noteToLogFrequency (key);

    // Detune widens towards the bass, as on the DX7.
    const float x = static_cast<float> (pitch) * (1.0f / 16777216.0f);
    // Detune 7 is the centre. One step is about 1 cent at 440 Hz and about 2 cents at 55 Hz,
    // because the exponential falls faster than the pitch factor grows.
    pitch = pitchFromDouble (std::exp (-0.396 * x) * 0.0209 / 7 * pitch * (detune - 7) + pitch);

    int64_t p = static_cast<int64_t> (pitch) + coarseRatioTable[coarse & 31];
    // Fine multiplies the coarse ratio by 1 + fine / 100, added here as a logarithm: coarse 2 with
    // fine 50 plays at 2 * 1.5 = 3 times the key's frequency.
    if (fine != 0)
        p += static_cast<int64_t> (std::floor (std::log (1.0 + 0.01 * fine) * 24204406.323123 + 0.5));
    return fixed::saturate32 (p);
}

int32_t FmNote::operatorPitch (const uint8_t* voice, int32_t key, int32_t noteChannel) noexcept
{
    // Read without clamping because both uses mask it, with 3 for a fixed frequency and 31 for a
    // ratio.
    const int coarse = voice[op::kCoarse];
    const int32_t fine = dx7::clampedVoiceByte (voice, op::kFine);
    const int32_t detune = dx7::clampedVoiceByte (voice, op::kDetune);
    // The constant is log2(10) / 100 * 2^24 * 8, the extra factor 8 keeping precision until the
    // shift. Coarse 2 and fine 0 give 200 * 4458616 >> 3 = 111465400, which is log2(100) * 2^24.
    // With fine up to 99 the product peaks at 1778987784 and still fits 32 bits.
    if (voice[op::kOscillatorMode] != 0)
    {
        // 10^(coarse & 3) Hz times 10^(fine / 100).
        int32_t p = (((coarse & 3) * 100 + fine) * 4458616) >> 3;
        // Detune only raises a fixed frequency; 7 and below leave it as it is.
        if (detune > 7)
            p += (detune - 7) * 13457;
        return p;
    }
    return operatorLogFrequency (key, coarse, fine, detune, noteChannel);
}

// Shared by start and refreshVoiceData. The refresh flag selects whether the envelopes restart or
// take new parameters while running, and whether the glide position is reset.
void FmNote::setupOperators (const uint8_t* voice, int32_t key, int32_t velocity, int32_t noteChannel, bool refresh) noexcept
{
    // The key's rate scaling group; key 60 gives 60 / 3 - 7 = 13. An operator with rate scaling 7
    // then gets 7 * 13 >> 3 = 11.
    const int32_t rs = rateScalingKey (key);
    for (int i = 0; i < 6; ++i)
    {
        const uint8_t* b = voice + dx7::operatorOffset (i);
        auto byte = [b] (int offset) { return dx7::clampedVoiceByte (b, offset); };

        int32_t ol = outputLevelToEnvLevel (byte (op::kOutputLevel))
                     + keyLevelScaling (key, byte (op::kBreakPoint), byte (op::kLeftDepth), byte (op::kRightDepth),
                                        byte (op::kLeftCurve), byte (op::kRightCurve));
        // The ceiling of 127 applies before velocity, so a hard stroke can still lift the level
        // beyond 127 * 32 = 4064. The floor at 0 comes last, because both key scaling and velocity
        // can push the sum below zero.
        ol = std::min (ol, 127) * 32;
        ol = std::max (ol + velocityOffset (velocity, byte (op::kVelocitySensitivity)), 0);

        int32_t egRates[4], egLevels[4];
        for (int k = 0; k < 4; ++k)
        {
            egRates[k] = byte (op::kEgRate1 + k);
            egLevels[k] = byte (op::kEgLevel1 + k);
        }
        const int32_t rateScaling = (byte (op::kRateScaling) * rs) >> 3;
        if (refresh)
            operatorEnvelopes[i].refresh (egRates, egLevels, ol, rateScaling, rates->envelope);
        else
            operatorEnvelopes[i].start (egRates, egLevels, ol, rateScaling, rates->envelope);

        const int32_t p = operatorPitch (b, key, noteChannel);
        fixedFrequency[i] = b[op::kOscillatorMode];
        basePitch[i] = p;
        // A new note begins at its target, so it does not glide unless copyGlidePitchesFrom
        // supplies another origin. On a refresh the old position stays, and render moves it to the
        // new base pitch at the glide rate.
        if (! refresh)
            glidePitch[i] = p;
        ampModSensitivity[i] = kAmpModSensitivityTable[b[op::kAmpModSensitivity] & 3];
    }
    setupLoudnessEnvelope (voice, key, refresh);
}

void FmNote::setupGlobals (const uint8_t* voice) noexcept
{
    algorithm = voice[global::kAlgorithm] & 31;
    const int32_t feedback = dx7::clampedVoiceByte (voice, global::kFeedback);
    // More feedback means a smaller shift: 1 gives 7 and 7 gives 1, while 0 gives 16.
    feedbackShift = feedback == 0 ? 16 : 8 - feedback;
    // Stretches 0..99 to 0..255: 99 * 165 >> 6 = 255. render relies on that limit to keep its
    // products in range.
    lfoPitchDepth = (dx7::clampedVoiceByte (voice, global::kLfoPitchDepth) * 165) >> 6;
    lfoAmpDepth = (dx7::clampedVoiceByte (voice, global::kLfoAmpDepth) * 165) >> 6;
    pitchModSensitivity = kPitchModSensitivityTable[voice[global::kPitchModSensitivity] & 7];
}

// Phases and last gains are left alone here; resetOperators, copySignalFrom or copyPhasesFrom set
// them. The voice bytes must stay valid while the note is in use, since refreshMtsPitches reads
// them through the stored pointer.
void FmNote::start (const uint8_t* voice, int32_t key, int32_t velocity, int32_t noteChannel) noexcept
{
    channel = noteChannel;
    started = true;
    note = key;
    voiceData = voice;
    setupOperators (voice, key, velocity, noteChannel, false);

    int32_t pitchRates[4], pitchLevels[4];
    for (int k = 0; k < 4; ++k)
    {
        pitchRates[k] = voice[global::kPitchEgRate1 + k];
        pitchLevels[k] = voice[global::kPitchEgLevel1 + k];
    }
    pitchEnvelope.start (pitchRates, pitchLevels, rates->pitchEnvelopeUnit);

    setupGlobals (voice);
    // Centres the per-note bend, so a bend left by the previous note does not carry over.
    mpeBend = 8192;
}

// Leaves the pitch envelope, the per-note bend and the glide position running as they are.
void FmNote::refreshVoiceData (const uint8_t* voice, int32_t key, int32_t velocity, int32_t noteChannel) noexcept
{
    channel = noteChannel;
    note = key;
    voiceData = voice;
    setupOperators (voice, key, velocity, noteChannel, true);
    setupGlobals (voice);
}

// Sets up an envelope that follows the loudest operator without out-bus bits in its algorithm row.
// It runs at the full output level, without velocity or key level scaling, so loudness() reports
// the progress of the envelope and not how hard the key was struck.
void FmNote::setupLoudnessEnvelope (const uint8_t* voice, int32_t key, bool refresh) noexcept
{
    const int32_t* row = algorithmTable[voice[global::kAlgorithm] & 31];
    int loudest = 5;
    int loudestLevel = -1;
    for (int i = 0; i < 6; ++i)
    {
        if ((row[i] & algo::kOutBusMask) != 0)
            continue;
        const int level = dx7::clampedVoiceByte (voice, dx7::operatorOffset (i) + op::kOutputLevel);
        if (level >= loudestLevel)  // on equal levels the later operator (nearer OP1) wins
        {
            loudest = i;
            loudestLevel = level;
        }
    }

    const uint8_t* b = voice + dx7::operatorOffset (loudest);
    int32_t egRates[4], egLevels[4];
    for (int k = 0; k < 4; ++k)
    {
        egRates[k] = dx7::clampedVoiceByte (b, op::kEgRate1 + k);
        egLevels[k] = dx7::clampedVoiceByte (b, op::kEgLevel1 + k);
    }
    const int32_t fullLevel = outputLevelToEnvLevel (99) * 32;
    const int32_t rateScaling = (dx7::clampedVoiceByte (b, op::kRateScaling) * rateScalingKey (key)) >> 3;
    if (refresh)
        loudnessEnvelope.refresh (egRates, egLevels, fullLevel, rateScaling, rates->envelope);
    else
        loudnessEnvelope.start (egRates, egLevels, fullLevel, rateScaling, rates->envelope);
}

// The envelopes play their release only as render advances them, so blocks must still be rendered
// after this call. The loudness envelope is gated too, to keep it in step with the operators.
void FmNote::release() noexcept
{
    loudnessEnvelope.setGate (false);
    for (auto& e : operatorEnvelopes)
        e.setGate (false);
    pitchEnvelope.setGate (false);
}

// Follows a master that retunes while the note sounds. Only the base pitches change, so ratio
// operators move there at the glide rate. A master that disappears yields 0.0, which also differs
// from the stored frequency and brings the tuning state's pitch back.
void FmNote::refreshMtsPitches() noexcept
{
    if (voiceData == nullptr)
        return;
    const double f = tuning->isDefaultTuning() ? mtsFrequency (note, channel) : 0.0;
    if (f == lastMtsFrequency)
        return;
    for (int i = 0; i < 6; ++i)
        basePitch[i] = operatorPitch (voiceData + dx7::operatorOffset (i), note, channel);
}

void FmNote::render (int32_t* output, int32_t lfoValue, int32_t lfoDelay, const SynthControls& controls,
                     int32_t* rightOutput) noexcept
{
    // Each envelope must advance exactly once per block, so render is to be called once per block
    // and note.
    loudnessLevel = loudnessEnvelope.nextBlock();
    // The LFO stays within 0..2^24 and the controller depths (value times a range of up to
    // 127 %) within 0..161; held to 0..255 here, every product and shift below stays defined.
    lfoValue = fixed::clampInt (lfoValue, 0, 1 << 24);
    lfoDelay = fixed::clampInt (lfoDelay, 0, 1 << 24);
    const int32_t pitchModDepth = fixed::clampInt (controls.pitchMod, 0, 255);
    const int32_t ampModDepth = fixed::clampInt (controls.ampMod, 0, 255);

    // LFO pitch modulation: the voice's depth (faded in by the delay) or the controllers'.
    const int32_t sens = fixed::saturate32 (static_cast<int64_t> (pitchModSensitivity) * (static_cast<int64_t> (lfoValue) - (1 << 23)));
    // At most 255 * 2^24 = 4278190080, which fits 32 bits only as unsigned.
    const uint32_t depth = static_cast<uint32_t> (lfoPitchDepth) * static_cast<uint32_t> (lfoDelay);
    // Full depth, sensitivity 255 and an LFO at its extreme give 255 * 255 * 2^8 = 16646400, just
    // under an octave. The controller path below is scaled to match: depth 127 gives 16581120.
    const int64_t m1 = std::abs ((static_cast<int64_t> (depth) * sens) >> 39);
    const int64_t m2 = std::abs ((static_cast<int64_t> (pitchModDepth) * sens) >> 14);
    // The larger depth wins instead of the sum, so a controller does not stack on the voice's own
    // vibrato. The magnitudes are compared first and the LFO's sign is put back afterwards.
    const int64_t mod = sens < 0 ? -std::max (m1, m2) : std::max (m1, m2);
    int64_t modPitch = static_cast<int64_t> (pitchEnvelope.nextBlock()) + mod;

    // Pitch bend, stepped or continuous.
    int64_t pb = 0;
    const int32_t bend = fixed::clampInt (controls.pitchBend, 0, 16383) - 8192;
    if (bend != 0)
    {
        // The octave is divided into q = 12 / step equal parts. Step 2 gives q = 6, and bend 3000
        // gives 18000 / 8191 = 2 parts, so pb = 1365 * 2 * 2048, about 4 semitones. The integer
        // division makes steps 5 and 6 alike, with two parts each.
        const int32_t step = fixed::clampInt (controls.pitchBendStep, 0, 12);
        if (step != 0)
        {
            const int32_t q = 12 / step;
            pb = static_cast<int64_t> ((8191 / q) * ((bend * q) / 8191)) * 2048;
        }
        else
        {
            // A bend of 8192 times 2048 is 2^24, one octave, so range / 12 makes the range count
            // in semitones.
            const int64_t range = bend < 0 ? controls.pitchBendRangeDown.load() : controls.pitchBendRangeUp.load();
            pb = static_cast<int64_t> (bend) * 2048 * range / 12;
        }
    }
    if (controls.mpeEnabled)
        pb += static_cast<int64_t> (fixed::clampInt (mpeBend, 0, 16383) - 8192) * 2048 * controls.mpePitchBendRange.load() / 12;
    int32_t pitchBendOffset = fixed::saturate32 (pb);

    // Under a microtuning the bend lands on the scale's own degrees.
    if (pitchBendOffset != 0 && ! tuning->isDefaultTuning())
    {
        // Turns the offset into semitones and reads them as scale degrees. Rounding down keeps f
        // within 0..1 for downward bends too: t = -0.5 gives w = -1 and f = 0.5, halfway between
        // the degree below and the note itself.
        const auto t = static_cast<float> ((pitchBendOffset >> 11) * 12.0 / 8192);
        const float w = std::floor (t);
        const float f = t - w;
        const int64_t lower = static_cast<int64_t> (note) + static_cast<int64_t> (w);
        const float upperPitch = static_cast<float> (tuning->noteToLogFrequency (keyArgument (lower + 1)));
        const auto lowerPitch = static_cast<double> (tuning->noteToLogFrequency (keyArgument (lower)));
        const auto bent = static_cast<float> (static_cast<double> (upperPitch * f) + lowerPitch * (1.0 - static_cast<double> (f)));
        // Subtracting the note's own pitch makes this an offset again, ready to be added to any
        // operator's base pitch.
        pitchBendOffset = static_cast<int32_t> (bent - static_cast<float> (tuning->noteToLogFrequency (note)));
    }

    // Kept apart from the LFO and the pitch envelope because fixed-frequency operators follow only
    // this part.
    const int64_t base = static_cast<int64_t> (pitchBendOffset) + controls.masterTune.load() + pitchOffset;
    modPitch += base;

    // Amplitude modulation: the largest of LFO depth, controller depth and EG bias.
    const int64_t a = (int64_t { 1 } << 24) - lfoValue;
    // All three depths are cuts in Q24, so an LFO at its top (a = 0) cuts nothing. EG bias works
    // in reverse: 127 gives a3 = 0, while 0 gives 16646144, nearly the full cut.
    const auto a1 = static_cast<uint32_t> ((static_cast<int64_t> (static_cast<uint32_t> ((static_cast<int64_t> (lfoAmpDepth) * lfoDelay) >> 8)) * a) >> 24);
    const auto a2 = static_cast<uint32_t> ((static_cast<int64_t> (ampModDepth) * a) >> 7);
    const auto a3 = static_cast<uint32_t> ((1 << 24) - ((fixed::clampInt (controls.egBias, 0, 127) + 1) << 17));
    const uint32_t ampMod = std::max ({ a1, a2, a3 });

    const int32_t time = fixed::clampInt (controls.portamentoTime, 0, 127);
    const bool glissando = controls.glissando;
    const int32_t glideRate = ! controls.portamentoOn ? rates->glideRateTable[0]
                              : glissando             ? rates->glissandoRateTable[time]
                                                      : rates->glideRateTable[time];
    const PitchIncrementTable& pitchTable = rates->pitchIncrements;

    for (int i = 0; i < 6; ++i)
    {
        OperatorParams& o = operators[i];
        // The switches are characters, not flags. A switched-off operator's glide stands still and
        // its increment and wave table keep their last values.
        if (controls.operatorSwitches[i] == '0')
        {
            operatorEnvelopes[i].nextBlock();  // keeps running, so switching on resumes
            o.logLevel = 0;
            continue;
        }

        const int64_t shift = controls.operatorHarmonicShift[i];
        if (fixedFrequency[i] != 0)
        {
            o.increment = wrapAdd (pitchTable.logFrequencyToIncrement (fixed::saturate32 (basePitch[i] + base + shift)),
                                   controls.operatorOffsetIncrement[i]);
        }
        else
        {
            int32_t p = basePitch[i];
            // The block plays the position before the step, so the first block sounds the glide's
            // origin. The min and max below stop exactly on the base pitch, which ends the glide
            // at this test.
            if (glidePitch[i] != basePitch[i])
            {
                const int32_t g = glidePitch[i];
                // Glissando snaps to the equal-tempered semitone grid.
                p = glissando ? static_cast<int32_t> (g - ((static_cast<int64_t> (g) - fixed::kMidiNoteZero) % fixed::kSemitone)) : g;
                if (g < basePitch[i])
                    glidePitch[i] = static_cast<int32_t> (std::min<int64_t> (static_cast<int64_t> (g) + glideRate, basePitch[i]));
                else
                    glidePitch[i] = static_cast<int32_t> (std::max<int64_t> (static_cast<int64_t> (g) - glideRate, basePitch[i]));
            }
            o.increment = wrapAdd (pitchTable.logFrequencyToIncrement (fixed::saturate32 (p + modPitch + shift)),
                                   controls.operatorOffsetIncrement[i]);
        }

        int64_t level = operatorEnvelopes[i].nextBlock();
        if (ampModSensitivity[i] != 0)
        {
            // Cuts the level by about 16 * 2^(x / 2^24) * level / 2^28; note that any
            // sensitivity above 0 costs about 1 dB even without modulation.
            const auto s = static_cast<uint32_t> ((static_cast<uint64_t> (ampMod) * static_cast<uint32_t> (ampModSensitivity[i])) >> 24);
            // With s = 0, x is about 17.6 * 2^24 and the cut is about 1.2 % of the level; with s =
            // 2^24, x is about 24.07 * 2^24 and the cut slightly exceeds the whole level, so level
            // has to be signed.
            const uint64_t x = ((static_cast<uint64_t> (s) * 6619) >> 10) + 295300960;
            // The interpolation is written out because pow2Lookup clamps exponents at 7, far below
            // the 17.6 and more that occur here.
            const auto& e = pow2Table.entries[(x >> 14) & 1023];
            const int64_t y = e.value + ((static_cast<int64_t> (e.delta) * static_cast<int64_t> (x & 0x3FFF)) >> 14);
            const int64_t t = (((y >> 6) << (x >> 24)) >> 20) & 0xFFFFFFFF0;
            level -= static_cast<uint32_t> (static_cast<uint64_t> (t * level) >> 28);
        }
        // Boost comes after amplitude modulation and is not reduced by it. The ceiling applies
        // only when a boost is set.
        if (controls.operatorBoost[i] != 0)
            level = std::min<int64_t> (level + controls.operatorBoost[i], 0xFF00000);
        o.logLevel = fixed::saturate32 (level);
        o.waveTable = controls.operatorWaves[i];
    }

    renderMatrixOrEngine (output, rightOutput, controls);
}

// lastGain is stored in the form of the engine that wrote it. When another engine takes over, the
// gains are converted in place, or its ramp would start from a misread value. The first call only
// records the form.
void FmNote::switchGainForm (const FmCore* next) noexcept
{
    if (gainForm != nullptr && next != nullptr && gainForm != next)
        convertLastGains (operators, *gainForm, *next);
    gainForm = next;
}

void FmNote::renderMatrixOrEngine (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept
{
    FmCore* const engine = controls.currentEngine();
    const bool engineIsOpl = controls.currentEngineIsOpl();
    FmCore* const plain = controls.plainEngine != nullptr ? controls.plainEngine : engine;

    if (controls.matrix != nullptr && controls.matrix->matrixMode)
    {
        switchGainForm (plain);  // the matrix keeps linear Q24 gains, as the plain engine does
        renderMatrix (output, controls.anyOperatorPan ? rightOutput : nullptr, controls);
        return;
    }

    const bool split = rightOutput != nullptr && controls.anyOperatorPan;
    // Only the plain engine plays wave tables; the OPL engine cannot pan its carriers.
    FmCore* const chosen = controls.anyOperatorWave || (split && engineIsOpl) ? plain : engine;
    // Has to come before renderBlock, which continues from the stored gains.
    switchGainForm (chosen);

    if (split)
    {
        // Lives on the stack and is lent to the engine for one call. The pointer must be cleared
        // afterwards, or the engine would keep a dangling address and split later blocks as well.
        CarrierSplit carrierSplit { rightOutput, controls.operatorPanLeft, controls.operatorPanRight };
        chosen->carrierSplit = &carrierSplit;
        chosen->renderBlock (output, operators, algorithm, feedbackHistory, feedbackShift);
        chosen->carrierSplit = nullptr;
    }
    else
    {
        chosen->renderBlock (output, operators, algorithm, feedbackHistory, feedbackShift);
    }
}

// Chooses the variant once per block, so the sample loop carries no tests for waves or stereo that
// are not in use.
void FmNote::renderMatrix (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept
{
    bool waves = false;
    for (const auto& o : operators)
        waves = waves || o.waveTable != nullptr;
    if (waves)
        rightOutput != nullptr ? renderMatrixBlock<true, true> (output, rightOutput, controls)
                               : renderMatrixBlock<true, false> (output, rightOutput, controls);
    else
        rightOutput != nullptr ? renderMatrixBlock<false, true> (output, rightOutput, controls)
                               : renderMatrixBlock<false, false> (output, rightOutput, controls);
}

// Works on local copies of the operator state and writes them back after the block.
// controls.matrix must not be null.
template <bool kWaves, bool kStereo>
void FmNote::renderMatrixBlock (int32_t* output, int32_t* rightOutput, const SynthControls& controls) noexcept
{
    const MatrixRouting& m = *controls.matrix;
    int64_t gain[6], gainStep[6], amount[6][6], mix[6], panLeft[6], panRight[6];
    uint32_t phase[6], increment[6];
    const int32_t* table[6];
    int32_t last[6], previous[6];
    for (int i = 0; i < 6; ++i)
    {
        OperatorParams& o = operators[i];
        const int32_t g1 = o.lastGain;
        const int32_t g2 = pow2Lookup (o.logLevel - fixed::kLogUnity);
        o.lastGain = g2;
        gain[i] = g1;
        // Spreads the gain change over 64 samples with rounding, so the block size has to be 64.
        // From 0 to 1000 the step is 1032 >> 6 = 16 and the ramp ends at 1024, but lastGain
        // already holds 1000, so the error does not build up.
        gainStep[i] = (static_cast<int64_t> (g2) - g1 + 32) >> 6;
        phase[i] = o.phase;
        increment[i] = static_cast<uint32_t> (o.increment);
        table[i] = o.waveTable;
        last[i] = matrixLastOutput[i];
        previous[i] = matrixPreviousOutput[i];
        mix[i] = m.output[i];
        panLeft[i] = controls.operatorPanLeft[i];
        panRight[i] = controls.operatorPanRight[i];
        for (int d = 0; d < 6; ++d)
            amount[i][d] = m.amount[i][d];
    }

    for (int n = 0; n < fixed::kBlockSize; ++n)
    {
        int32_t out[6];
        for (int i = 0; i < 6; ++i)
        {
            // Every operator hears the previous sample of every operator, itself included;
            // its own feedback averages its last two outputs.
            int64_t acc = 0;
            for (int s = 0; s < 6; ++s)
            {
                const int64_t in = s == i ? (static_cast<int64_t> (last[i]) + previous[i]) >> 1 : last[s];
                // The source comes first in the index, the destination second. Amounts are Q15:
                // 32768 with a full-scale source of 2^24 shifts the phase by one whole cycle.
                acc += amount[s][i] * in;
            }
            const uint32_t p = phase[i] + static_cast<uint32_t> (static_cast<int32_t> (acc >> 15));
            const int32_t w = kWaves ? matrixWave (p, table[i]) : sineLookup (p);
            out[i] = static_cast<int32_t> ((static_cast<int64_t> (w) * gain[i]) >> 24);
            phase[i] += increment[i];
            gain[i] += gainStep[i];
        }

        int64_t left = 0, right = 0;
        for (int i = 0; i < 6; ++i)
        {
            const int64_t v = (out[i] * mix[i]) >> 15;
            if constexpr (kStereo)
            {
                left += (v * panLeft[i]) >> 15;
                right += (v * panRight[i]) >> 15;
            }
            else
            {
                left += v;
            }
        }
        // Adds to what the buffer already holds, so the caller must clear it before the first
        // note.
        output[n] = wrapAdd (output[n], static_cast<int32_t> (left));
        if constexpr (kStereo)
            rightOutput[n] = wrapAdd (rightOutput[n], static_cast<int32_t> (right));

        // The history moves on only after all six outputs are computed, so the operators' order
        // does not affect the sound. previous must take the old value before last is overwritten.
        for (int i = 0; i < 6; ++i)
        {
            previous[i] = last[i];
            last[i] = out[i];
        }
    }

    for (int i = 0; i < 6; ++i)
    {
        operators[i].phase = phase[i];
        matrixLastOutput[i] = last[i];
        matrixPreviousOutput[i] = previous[i];
    }
}

// Returns 0..2^24 relative to the envelope's full level, from the level the latest render stored.
// One octave below full, d = -2^24, gives 2^23.
int32_t FmNote::loudness() const noexcept
{
    if (! started)
        return 0;
    const int64_t full = static_cast<int64_t> (std::max (outputLevelToEnvLevel (99) / 2 * 64 + loudnessEnvelope.outLevel - 4256, 16)) << 16;
    const int64_t d = loudnessLevel - full;
    if (d > 0)
        return 1 << 24;
    // Below -24 octaves the result would be under one unit. Returning here also keeps d within 32
    // bits for the cast.
    if (d < -24 * (int64_t { 1 } << 24))
        return 0;
    return std::min (pow2Lookup (static_cast<int32_t> (d)), 1 << 24);
}

void FmNote::copyStateFrom (const FmNote& other) noexcept
{
    loudnessEnvelope.copyFrom (other.loudnessEnvelope);
    loudnessLevel = other.loudnessLevel;
    for (int i = 0; i < 6; ++i)
        operatorEnvelopes[i].copyFrom (other.operatorEnvelopes[i]);
    copySignalFrom (other);
}

void FmNote::copySignalFrom (const FmNote& other) noexcept
{
    for (int i = 0; i < 6; ++i)
    {
        operators[i].lastGain = other.operators[i].lastGain;
        operators[i].phase = other.operators[i].phase;
    }
    // Must travel with lastGain, or the next engine change would convert the copied gains from the
    // wrong form.
    gainForm = other.gainForm;
}

void FmNote::copyPhasesFrom (const FmNote& other) noexcept
{
    for (int i = 0; i < 6; ++i)
        operators[i].phase = other.operators[i].phase;
}

// Gives the glide its origin. Call it after start, which sets the glide positions to the new
// note's own pitches.
void FmNote::copyGlidePitchesFrom (const FmNote& other) noexcept
{
    for (int i = 0; i < 6; ++i)
        glidePitch[i] = other.glidePitch[i];
}

void FmNote::resetOperators() noexcept
{
    for (auto& o : operators)
    {
        o.lastGain = 0;
        o.phase = 0;
    }
}

// The levels are linear Q24 values of what the latest render computed, after amplitude modulation
// and boost.
void FmNote::getOperatorStatus (OperatorStatus* out) const noexcept
{
    for (int i = 0; i < 6; ++i)
    {
        out->operatorLevel[i] = pow2Lookup (operators[i].logLevel - fixed::kLogUnity);
        operatorEnvelopes[i].stage (&out->operatorStage[i]);
    }
    pitchEnvelope.stage (&out->pitchStage);
}

bool FmNote::isOperatorSounding (int opIndex) const noexcept
{
    if (opIndex < 0 || opIndex > 5)
        return false;
    // The level must reach 2 * 2^24 on the log scale, so an operator with a running envelope can
    // still count as silent.
    return started && operatorEnvelopes[opIndex].isActive() && operators[opIndex].logLevel > 0x1FFFFFF;
}

// Goes by the algorithm's carriers, also while the matrix does the rendering.
bool FmNote::anyCarrierActive() const noexcept
{
    if (! started)
        return false;
    for (int i = 0; i < 6; ++i)
        if (isCarrierOperator (algorithm, i) && operatorEnvelopes[i].isActive())
            return true;
    return false;
}
