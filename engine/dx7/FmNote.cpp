/*
 * Turns voice data, key and velocity into what the render needs: envelopes, operator pitches,
 * modulation depths and the feedback shift. start and refreshVoiceData share setupOperators and
 * setupGlobals; a flag decides whether envelopes restart or carry on and whether the glide
 * position is reset. Pitches are base-2 logarithms of Hz in Q24, taken from an MTS-ESP master when
 * one answers and the tuning is the default one, otherwise from the tuning state. The last master
 * frequency is remembered, so refreshMtsPitches recomputes only after a change. The copy methods
 * hand chosen parts of a sounding note to another.
 */
#include "FmNote.h"

#include "Algorithms.h"
#include "engine/base/CoreTables.h"
#include "engine/base/FixedPoint.h"

#include "engine/params/Dx7VoiceLayout.h"

#include <algorithm>
#include <cmath>

// Base-2 logarithm of the coarse ratio in Q24: entry 0 is 0.5 (-2^24), entry 1 is 1, entry 3 is 3
// (1.58496 * 2^24).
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

// Indexed by half the velocity; 239 is the neutral entry in velocityOffset.
constexpr uint8_t kVelocityTable[64] = {
    0,   70,  86,  97,  106, 114, 121, 126, 132, 138, 142, 148, 152, 156, 160, 163,
    166, 170, 173, 174, 178, 181, 184, 186, 189, 190, 194, 196, 198, 200, 202, 205,
    206, 209, 211, 214, 216, 218, 220, 222, 224, 225, 227, 229, 230, 232, 233, 235,
    237, 238, 240, 241, 242, 243, 244, 246, 246, 248, 249, 250, 251, 252, 253, 254,
};

// Growth of the exponential scaling curves per group of three keys; groups beyond 32 use the last
// entry.
constexpr uint8_t kLevelScalingCurveTable[33] = {
    0,  1,  2,  3,  4,  5,  6,  7,   8,   9,   11,  14,  16,  19,  23,  27, 33,
    39, 47, 56, 66, 80, 94, 110, 126, 142, 158, 174, 190, 206, 222, 238, 250,
};

constexpr int32_t kAmpModSensitivityTable[4] = { 0, 4342338, 7171437, 16777216 };
constexpr uint8_t kPitchModSensitivityTable[8] = { 0, 10, 20, 33, 55, 92, 153, 255 };

// Log frequencies outside this range would leave the pitch table's exact range.
constexpr double kLowestPitch = -11.0 * 16777216.0;
constexpr double kHighestPitch = 21.0 * 16777216.0 - 1.0;

int32_t pitchFromDouble (double v) noexcept
{
    // Clamped before the cast, because converting a double outside the int32_t range is undefined.
    return static_cast<int32_t> (std::clamp (v, kLowestPitch, kHighestPitch));
}

// Rate scaling group of a key, 0..31.
int32_t rateScalingKey (int32_t key) noexcept { return fixed::clampInt (key / 3 - 7, 0, 31); }

const std::shared_ptr<TuningState>& standardTuning()
{
    // Built once, at the first note made without a tuning, and then shared by all such notes.
    static const std::shared_ptr<TuningState> tuning = makeStandardTuning();
    return tuning;
}

// A ratio operator's pitch from the note's: detune (wider towards the bass, as on the
// DX7), coarse ratio and fine ratio.
int32_t ratioPitch (int32_t notePitch, int32_t coarse, int32_t fine, int32_t detune) noexcept
{
    // Detune 7 is neutral. One step is about 0.97 cents at 440 Hz and 1.7 cents at 110 Hz.
    const float x = static_cast<float> (notePitch) * (1.0f / 16777216.0f);
    const int32_t pitch = pitchFromDouble (std::exp (-0.396 * x) * 0.0209 / 7 * notePitch * (detune - 7) + notePitch);

    // A ratio is a sum in the log domain: coarse 1 with fine 50 adds 0 + 9814042, a factor of 1.5.
    int64_t p = static_cast<int64_t> (pitch) + coarseRatioTable[coarse & 31];
    if (fine != 0)
        p += static_cast<int64_t> (std::floor (std::log (1.0 + 0.01 * fine) * 24204406.323123 + 0.5));
    return fixed::saturate32 (p);
}

// Starts (or, for edited voice data, refreshes) an envelope from the four rates and levels
// of an operator block.
void setUpEnvelope (EnvelopeGenerator& envelope, const uint8_t* block, int32_t outLevel, int32_t rateScaling,
                    EngineRates::Envelope timing, bool refresh) noexcept
{
    int32_t egRates[4], egLevels[4];
    for (int k = 0; k < 4; ++k)
    {
        egRates[k] = dx7::clampedVoiceByte (block, op::kEgRate1 + k);
        egLevels[k] = dx7::clampedVoiceByte (block, op::kEgLevel1 + k);
    }
    if (refresh)
        envelope.refresh (egRates, egLevels, outLevel, rateScaling, timing);
    else
        envelope.start (egRates, egLevels, outLevel, rateScaling, timing);
}

// Fixed-frequency operators ignore the key, so a voice made only of those needs no note pitch.
bool hasRatioOperator (const uint8_t* voice) noexcept
{
    for (int i = 0; i < 6; ++i)
        if (voice[dx7::operatorOffset (i) + op::kOscillatorMode] == 0)
            return true;
    return false;
}
} // namespace

int32_t keyLevelScaling (int32_t key, int32_t breakPoint, int32_t leftDepth, int32_t rightDepth,
                         int32_t leftCurve, int32_t rightCurve) noexcept
{
    // Keys count in groups of three on both sides of the break point. Break point 39 and key 84
    // give d = 28 and group 9; at depth 99 the linear curves yield (9 * 99 * 329) >> 12 = 71
    // levels, the exponential ones 8.
    const int64_t d = static_cast<int64_t> (key) - breakPoint - 17;
    const bool right = d >= 0;
    const int64_t group = right ? (d + 1) / 3 : (1 - d) / 3;
    const int64_t depth = right ? rightDepth : leftDepth;
    const int32_t curve = right ? rightCurve : leftCurve;

    int64_t s;
    if (curve == 0 || curve == 3)
        s = (group * depth * 329) >> 12;
    else
        s = (static_cast<int64_t> (kLevelScalingCurveTable[std::min<int64_t> (group, 32)]) * depth * 329) >> 15;
    // Curves 0 and 1 lower the level away from the break point, 2 and 3 raise it.
    return fixed::saturate32 (curve == 0 || curve == 1 ? -s : s);
}

int32_t velocityOffset (int32_t velocity, int32_t sensitivity) noexcept
{
    // At sensitivity 7, velocity 127 gives 15 * 14 + 14 = 224 and velocity 64 gives -33 * 14 + 14
    // = -448. Sensitivity 0 gives 0, as the 14 is rounded away.
    const int32_t v = kVelocityTable[fixed::clampInt (velocity, 0, 127) >> 1];
    return ((v - 239) * sensitivity * 2 + 14) & ~15;  // rounds down to a multiple of 16
}

// The note keeps plain pointers to the client and the rates, so both have to outlive it; the
// tuning is shared. A null client means no MTS-ESP.
FmNote::FmNote (const std::shared_ptr<TuningState>& tuningState, const MtsEspClient* client, const EngineRates& engineRates)
    : tuning (tuningState != nullptr ? tuningState : standardTuning()), mtsClient (client), rates (&engineRates)
{
}

std::shared_ptr<TuningState> FmNote::exchangeTuning (std::shared_ptr<TuningState> next) noexcept
{
    // After the swap next holds the old tuning, and the caller decides where its last reference is
    // dropped. Null changes nothing and returns null. Pitches already worked out stay until they
    // are set up again.
    if (next != nullptr)
        tuning.swap (next);
    return next;
}

double FmNote::mtsFrequency (int32_t key, int32_t noteChannel) const noexcept
{
    // 0 is the answer for "no master frequency", which logFrequencyFor takes as the signal to use
    // the tuning state.
    if (mtsClient == nullptr || ! mtsClient->hasMaster())
        return 0.0;
    const double f = mtsClient->noteToFrequency (fixed::clampInt (key, 0, 127), fixed::clampInt (noteChannel - 1, 0, 15));
    // A master that answers 0, a negative value or NaN leaves the note to the tuning state.
    return std::isfinite (f) && f > 0.0 ? f : 0.0;
}

int32_t FmNote::logFrequencyFor (double mtsHz, int32_t key) const noexcept
{
    return mtsHz > 0.0 ? pitchFromDouble (std::log (mtsHz) * 24204406.0) : tuning->noteToLogFrequency (key);
}

int32_t FmNote::noteLogFrequency (int32_t key, int32_t noteChannel) noexcept
{
    // A tuning other than the default one takes precedence over the master. The stored value is
    // what refreshMtsPitches compares against.
    lastMtsFrequency = tuning->isDefaultTuning() ? mtsFrequency (key, noteChannel) : 0.0;
    return logFrequencyFor (lastMtsFrequency, key);
}

int32_t FmNote::operatorLogFrequency (int32_t key, int32_t coarse, int32_t fine, int32_t detune, int32_t noteChannel) noexcept
{
    // Goes through noteLogFrequency, so a call also replaces the remembered master frequency.
    return ratioPitch (noteLogFrequency (key, noteChannel), coarse, fine, detune);
}

int32_t FmNote::operatorPitch (const uint8_t* voice, int32_t notePitch) noexcept
{
    const int coarse = voice[op::kCoarse];
    const int32_t fine = dx7::clampedVoiceByte (voice, op::kFine);
    const int32_t detune = dx7::clampedVoiceByte (voice, op::kDetune);
    // Here voice points at one operator's block, not at the whole voice.
    if (voice[op::kOscillatorMode] != 0)
    {
        // 10^(coarse & 3) Hz times 10^(fine / 100).
        int32_t p = (((coarse & 3) * 100 + fine) * 4458616) >> 3;
        // Fixed operators are only detuned upwards; 7 and below have no effect.
        if (detune > 7)
            p += (detune - 7) * 13457;
        return p;
    }
    return ratioPitch (notePitch, coarse, fine, detune);
}

void FmNote::setupOperators (const uint8_t* voice, int32_t key, int32_t velocity, int32_t noteChannel, bool refresh) noexcept
{
    const int32_t rs = rateScalingKey (key);
    // One question to the MTS-ESP master for the whole note (none for fixed operators only).
    const int32_t notePitch = hasRatioOperator (voice) ? noteLogFrequency (key, noteChannel) : 0;
    for (int i = 0; i < 6; ++i)
    {
        const uint8_t* b = voice + dx7::operatorOffset (i);
        auto byte = [b] (int offset) { return dx7::clampedVoiceByte (b, offset); };

        const int64_t scaled = static_cast<int64_t> (outputLevelToEnvLevel (byte (op::kOutputLevel)))
                               + keyLevelScaling (key, byte (op::kBreakPoint), byte (op::kLeftDepth),
                                                  byte (op::kRightDepth), byte (op::kLeftCurve), byte (op::kRightCurve));
        // Far from the break point the scaling can pass any level: keep the sum in range.
        int32_t ol = static_cast<int32_t> (std::clamp<int64_t> (scaled, -4096, 127)) * 32;
        // The sum peaks at 127 * 32 + 224 = 4288, the upper limit of the envelope's outLevel. The
        // lower bound of 0 takes up strong negative scaling or soft velocities.
        ol = std::max (ol + velocityOffset (velocity, byte (op::kVelocitySensitivity)), 0);

        // At most (7 * 31) >> 3 = 27, the envelope's limit for rate scaling.
        setUpEnvelope (operatorEnvelopes[i], b, ol, (byte (op::kRateScaling) * rs) >> 3, rates->envelope, refresh);

        const int32_t p = operatorPitch (b, notePitch);
        fixedFrequency[i] = b[op::kOscillatorMode];
        basePitch[i] = p;
        // A refresh moves the target pitch only, so a glide under way continues from where it is.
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
    // Feedback 7 gives shift 1, the strongest, and 1 gives shift 7; 16 lies above the last shift
    // that feeds back.
    feedbackShift = feedback == 0 ? 16 : 8 - feedback;
    // Scales 0..99 to 0..255: 99 * 165 >> 6 = 255.
    lfoPitchDepth = (dx7::clampedVoiceByte (voice, global::kLfoPitchDepth) * 165) >> 6;
    lfoAmpDepth = (dx7::clampedVoiceByte (voice, global::kLfoAmpDepth) * 165) >> 6;
    pitchModSensitivity = kPitchModSensitivityTable[voice[global::kPitchModSensitivity] & 7];
}

void FmNote::start (const uint8_t* voice, int32_t key, int32_t velocity, int32_t noteChannel) noexcept
{
    channel = noteChannel;
    started = true;
    note = key;
    // Only the pointer is kept and refreshMtsPitches reads through it later, so the voice bytes
    // have to stay valid for as long as the note uses them.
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
    // The centre of the 14-bit bend range. Operator phases and last gains are not touched by
    // start; resetOperators or one of the copy methods sets them.
    mpeBend = 8192;
}

void FmNote::refreshVoiceData (const uint8_t* voice, int32_t key, int32_t velocity, int32_t noteChannel) noexcept
{
    channel = noteChannel;
    note = key;
    voiceData = voice;
    // The pitch envelope, the bend and the started flag are left alone, so the note carries on
    // with the edited data.
    setupOperators (voice, key, velocity, noteChannel, true);
    setupGlobals (voice);
}

void FmNote::setupLoudnessEnvelope (const uint8_t* voice, int32_t key, bool refresh) noexcept
{
    // Follows the carrier with the highest output level, but at full level and without velocity or
    // key level scaling, so it shows the shape of the note's loudness apart from its strength.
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
    const int32_t fullLevel = outputLevelToEnvLevel (99) * 32;
    const int32_t rateScaling = (dx7::clampedVoiceByte (b, op::kRateScaling) * rateScalingKey (key)) >> 3;
    setUpEnvelope (loudnessEnvelope, b, fullLevel, rateScaling, rates->envelope, refresh);
}

void FmNote::release() noexcept
{
    // Envelopes that are already released ignore this, so a second release does not restart stage
    // 3.
    loudnessEnvelope.setGate (false);
    for (auto& e : operatorEnvelopes)
        e.setGate (false);
    pitchEnvelope.setGate (false);
}

void FmNote::refreshMtsPitches() noexcept
{
    if (voiceData == nullptr)
        return;
    const double f = tuning->isDefaultTuning() ? mtsFrequency (note, channel) : 0.0;
    // Exact comparison works because mtsFrequency turns NaN into 0. A master that goes away
    // changes the value to 0 and brings the note back to its tuning state.
    if (f == lastMtsFrequency)
        return;
    lastMtsFrequency = f;
    const int32_t notePitch = logFrequencyFor (f, note);
    // Only the base pitches move; glidePitch keeps its place.
    for (int i = 0; i < 6; ++i)
        basePitch[i] = operatorPitch (voiceData + dx7::operatorOffset (i), notePitch);
}

void FmNote::copyStateFrom (const FmNote& other) noexcept
{
    // Each envelope keeps its own started flag, so a note that never started stays inactive after
    // the copy. The pitch envelope and the glide are not copied.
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
    // Travels with the gains, since the form of lastGain depends on the engine that rendered it.
    gainForm = other.gainForm;
}

void FmNote::copyPhasesFrom (const FmNote& other) noexcept
{
    for (int i = 0; i < 6; ++i)
        operators[i].phase = other.operators[i].phase;
}

void FmNote::copyGlidePitchesFrom (const FmNote& other) noexcept
{
    for (int i = 0; i < 6; ++i)
        glidePitch[i] = other.glidePitch[i];
}

void FmNote::resetOperators() noexcept
{
    for (auto& o : operators)
    {
        // A last gain of 0 stands for "no previous block".
        o.lastGain = 0;
        o.phase = 0;
    }
}

void FmNote::getOperatorStatus (OperatorStatus* out) const noexcept
{
    for (int i = 0; i < 6; ++i)
    {
        // Converts the log level to a linear gain, as the render does for its target gain.
        out->operatorLevel[i] = pow2Lookup (operators[i].logLevel - fixed::kLogUnity);
        operatorEnvelopes[i].stage (&out->operatorStage[i]);
    }
    pitchEnvelope.stage (&out->pitchStage);
}

bool FmNote::isOperatorSounding (int opIndex) const noexcept
{
    if (opIndex < 0 || opIndex > 5)
        return false;
    // Besides a running envelope this asks for a log level of at least 2 * 2^24, so an operator
    // that has faded very low no longer counts.
    return started && operatorEnvelopes[opIndex].isActive() && operators[opIndex].logLevel > 0x1FFFFFF;
}

bool FmNote::anyCarrierActive() const noexcept
{
    if (! started)
        return false;
    // Modulators are left out, because without an active carrier they do not reach the output.
    for (int i = 0; i < 6; ++i)
        if (isCarrierOperator (algorithm, i) && operatorEnvelopes[i].isActive())
            return true;
    return false;
}
