#include "MasterEffects.h"

#include "engine/params/LiveParameter.h"
#include "engine/dsp/VoiceFilter.h"

#include "engine/params/ExtendedParameters.h"

#include <algorithm>

namespace xdsp
{
namespace
{
constexpr int32_t kUnity = 1 << 24;

// Thousandths of a quarter note for each DLSY value; rows 10 and 11 hold 0 (the shortest
// delay).
constexpr int32_t kDelaySyncThousandths[12] = { 0, 125, 250, 375, 333, 500, 750, 667, 1000, 2000, 0, 0 };

// A host float control (nominally 0..1) as the processor scales it, (int) (scale * value) in
// float arithmetic; NaN plays as fallback.
inline int hostControl (float value, float fallback, float scale) noexcept
{
    float v = value == value ? value : fallback;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<int> (scale * v);
}

inline int32_t scaleQ24 (int32_t x, int32_t gain) noexcept
{
    return fixed::saturate32 ((static_cast<int64_t> (x) * gain) >> 24);
}
} // namespace

void MasterEffects::prepare (int rate, DspTables& dspTables)
{
    if (rate <= 0)
        rate = 44100;
    sampleRate = rate;
    dspTables.buildDspTables (rate);
    tables = &dspTables;

    chorus.left.resize (static_cast<size_t> (rate / 20 + 8));
    chorus.right.resize (static_cast<size_t> (rate / 20 + 8));
    const auto delayLength = static_cast<size_t> (rate / 10) + 2 * static_cast<size_t> (rate) + 8;
    delay.left.resize (delayLength);
    delay.right.resize (delayLength);
    reverb.prepare (rate);

    lowPassCoefficient = dspTables.onePoleCoefficient (rate > 50000 ? 20000 : 2 * rate / 5);

    cachedCutoff = cachedResonance = -1;
    cachedDampingHz = -1;
    cachedReleaseMs = -1;
    bodyLeft.reset();
    bodyRight.reset();
    airLeft.reset();
    airRight.reset();
    delay.smoothedTime = 0;
    filterLeft.reset();
    filterRight.reset();
}

int64_t MasterEffects::delayTimeSamples (int rate, int32_t sync, int32_t timeMs, int tempoBpm10) noexcept
{
    sync = fixed::clampInt (sync, 0, 11);
    if (sync >= 1 && tempoBpm10 >= 1)
        return static_cast<int64_t> (kDelaySyncThousandths[sync]) * rate * 600 / (static_cast<int64_t> (tempoBpm10) * 1000);
    return static_cast<int64_t> (rate) * timeMs / 1000;
}

// The stages' state and settings are copied into locals for the loop, so the compiler need
// not take a write to a sample for one to the state; the results are the same.
template <typename Stage, typename... Settings>
void MasterEffects::runLocally (Stage& leftStage, Stage& rightStage, int32_t* left, int32_t* right, int count,
                                Settings... settings) noexcept
{
    Stage l = leftStage, r = rightStage;
    for (int i = 0; i < count; ++i)
    {
        left[i] = l.process (left[i], settings...);
        right[i] = r.process (right[i], settings...);
    }
    leftStage = l;
    rightStage = r;
}

int32_t MasterEffects::limiterReleaseFor (int32_t milliseconds) noexcept
{
    if (milliseconds != cachedReleaseMs)
    {
        const int64_t releaseSamples = static_cast<int64_t> (sampleRate) * milliseconds / 1000;
        cachedReleaseMs = milliseconds;
        cachedRelease = static_cast<int32_t> ((int64_t { 1 } << 30) / std::max<int64_t> (1, releaseSamples));
    }
    return cachedRelease;
}

int32_t MasterEffects::delayDampingFor (int hz) noexcept
{
    if (hz != cachedDampingHz)
    {
        cachedDampingHz = hz;
        cachedDamping = tables->onePoleCoefficient (hz);
    }
    return cachedDamping;
}

void MasterEffects::updateFilterCoefficients (int cutoffMilli, int resonanceMilli) noexcept
{
    // 100 semitones upward from MIDI pitch 34.5 over the control's range.
    const int32_t g = tables->filterTanAt (cutoffMilli * 12800 / 1000 + 4416);
    // The voice filter's two stages: its stage A (the set damping) runs second here, as
    // stageB, and its less damped stage B first.
    const auto c = VoiceFilter::computeCoefficients (g, VoiceFilter::dampingFromThousandths (resonanceMilli));
    for (FxGlobalFilter* f : { &filterLeft, &filterRight })
    {
        f->stageB.setCoefficients (c.a1, c.a2, c.a3);
        f->stageA.setCoefficients (c.a1b, c.a2b, c.a3b);
    }
    cachedCutoff = cutoffMilli;
    cachedResonance = resonanceMilli;
}

bool MasterEffects::process (int32_t* left, int32_t* right, int count, const int32_t* ext, int tempoBpm10,
                             float cutoff, float resonance, float gain, int32_t tremoloGain, int panPosition) noexcept
{
    return process (left, right, count, ext, tempoBpm10, hostControl (cutoff, 1.0f, 1000.0f), hostControl (resonance, 0.0f, 1000.0f),
             hostControl (gain, 1.0f, 16777216.0f), tremoloGain, panPosition);
}

bool MasterEffects::process (int32_t* left, int32_t* right, int count, const int32_t* ext, int tempoBpm10,
                             int cutoffMilli, int resonanceMilli, int outputGain, int32_t tremoloGain,
                             int panPosition) noexcept
{
    if (tables == nullptr || ext == nullptr)
        return false;
    const DspTables& t = *tables;
    const int32_t rate = sampleRate;

    cutoffMilli = fixed::clampInt (cutoffMilli, 0, 1000);
    resonanceMilli = fixed::clampInt (resonanceMilli, 0, 1000);
    outputGain = fixed::clampInt (outputGain, 0, kUnity);

    // Settings, once per call.
    const bool filterOn = cutoffMilli <= 999;
    if (filterOn && (cutoffMilli != cachedCutoff || resonanceMilli != cachedResonance))
        updateFilterCoefficients (cutoffMilli, resonanceMilli);

    const int32_t body = readLiveParameter (ext, xparam::CBAS);
    const int32_t air = readLiveParameter (ext, xparam::CTRB);
    const ShelfCoefficients& bodyRecord = t.lowShelfTable()[body];
    const ShelfCoefficients& airRecord = t.highShelfTable()[air];

    const int32_t chorusMix = readLiveParameter (ext, xparam::CHMX);
    const int32_t chorusDepth = readLiveParameter (ext, xparam::CHDP);
    const FxChorus::Settings chorusSettings {
        chorusMix >= 1,
        chorusMix * 512 / 100,
        static_cast<uint32_t> (t.lfoRateTable()[readLiveParameter (ext, xparam::CHRT)]),
        static_cast<int64_t> (rate) * 7 * 65536 / 1000,
        chorusDepth * ((static_cast<int64_t> (rate) * 3 * (1 << 17)) / 1000) / 100,
    };

    const int32_t delayMix = readLiveParameter (ext, xparam::DLMX);
    const int32_t delayFeedback = readLiveParameter (ext, xparam::DLFB);
    const int64_t delayTime = delayTimeSamples (rate, readLiveSelector (ext, xparam::DLSY), readLiveParameter (ext, xparam::DLTM), tempoBpm10);
    const int64_t longestDelay = static_cast<int64_t> (delay.left.mask) - 3;
    const FxDelay::Settings delaySettings {
        delayTime < 1 ? 256 : static_cast<int32_t> (std::min (delayTime, longestDelay) * 256),
        delayMix * 1024 / 100,
        delayFeedback * 32768 / 100,
        delayDampingFor (18000 - 165 * readLiveParameter (ext, xparam::DLDP)),
        readLiveParameter (ext, xparam::DLPP) != 0,
    };

    const int32_t reverbMix = readLiveParameter (ext, xparam::RVMX);
    const int32_t reverbWidth = readLiveParameter (ext, xparam::RVWD) / 2;
    const int32_t reverbWet = 3 * reverbMix * 65536 / 100;
    const int32_t reverbDamp = readLiveParameter (ext, xparam::RVDP) * 13107 / 100;
    const int64_t preDelay = static_cast<int64_t> (readLiveParameter (ext, xparam::RVPD)) * rate / 1000;
    const FxReverb::Settings reverbSettings {
        readLiveParameter (ext, xparam::RVSZ) * 9175 / 100 + 22938,
        reverbDamp,
        32768 - reverbDamp,
        reverbWet * (reverbWidth + 50) / 100,
        reverbWet * (50 - reverbWidth) / 100,
        32768 - reverbMix * 8192 / 100,
        static_cast<uint32_t> (std::clamp<int64_t> (preDelay, 0, static_cast<int64_t> (reverb.preDelay.mask) - 1)),
    };

    const int32_t width = readLiveParameter (ext, xparam::CWID);
    const int32_t levelGain = scaleQ24 (decibelGain (readLiveParameter (ext, xparam::COUT)), outputGain);

    const int32_t drive = readLiveParameter (ext, xparam::CDRV);
    const bool limiterOn = readLiveParameter (ext, xparam::CLIM) != 0;
    const bool outputStageOn = ! limiterOn || drive >= 1;
    const FxOutputChannel::Settings outputSettings {
        decibelGain (drive * 180 / 100),
        decibelGain (drive * -120 / 100),
        static_cast<int32_t> (static_cast<int64_t> (readLiveParameter (ext, xparam::CTUB)) * drive * (1 << 22) / 10000),
        lowPassCoefficient,
    };
    const FxLimiter::Settings limiterSettings {
        decibelGain (readLiveParameter (ext, xparam::CLGN)),
        decibelGain (readLiveParameter (ext, xparam::CLCL)),
        limiterReleaseFor (readLiveParameter (ext, xparam::CLRL)),
    };

    const int q = fixed::clampInt (panPosition, 0, 1024);
    const int32_t panLeft = panLawTable[1024 - q];
    const int32_t panRight = panLawTable[q];

    if (delay.smoothedTime == 0)
        delay.smoothedTime = delaySettings.target;
    rested = false;
    if (count < 1)
        return true;

    // Each stage runs over the whole block in turn: every stage depends only on its own state
    // and on the stage before it, so this equals running the chain sample by sample, and the
    // choice of stages is made once per block.
    //
    // While the block is known to be silent (every sample 0), a stage at rest (its state 0,
    // or a fixed point of silence) turns silence into silence and stays as it is, so it is
    // passed by, with its clocks (line counters, chorus sweep, delay-time glide, limiter
    // position) moved as running it would have. A stage that runs anyway may make sound of
    // silence (a tail), so the block is looked at again after it.
    bool silent = outputKernels->silent (left, right, count);
    bool passedBy = silent;  // every stage passed by so far
    const auto ranOnSilence = [this, &silent, left, right, count] {
        if (silent)
            silent = outputKernels->silent (left, right, count);
    };

    if (tremoloGain != kUnity && ! silent)
        for (int i = 0; i < count; ++i)
        {
            left[i] = scaleQ24 (left[i], tremoloGain);
            right[i] = scaleQ24 (right[i], tremoloGain);
        }

    if (panPosition != 512 && ! silent)
        for (int i = 0; i < count; ++i)
        {
            left[i] = fixed::saturate32 ((static_cast<int64_t> (left[i]) * panLeft) >> 15);
            right[i] = fixed::saturate32 ((static_cast<int64_t> (right[i]) * panRight) >> 15);
        }

    if (filterOn && ! (silent && filterLeft.atRest() && filterRight.atRest()))
    {
        passedBy = false;
        runLocally (filterLeft, filterRight, left, right, count);
        ranOnSilence();
    }

    const bool bodyOn = body != kShelfFlat, airOn = air != kShelfFlat;
    // Whether the stages between the chorus and the output stage change no sample (the delay
    // unheard, a mix of 0, or off; no reverb, width or level) and the output stage is on.
    const bool plainToOutput = delayMix == 0 && reverbMix < 1 && width == 100 && levelGain == kUnity && outputStageOn;
    if (! silent && bodyOn && airOn && ! chorusSettings.on && plainToOutput)
    {
        // The usual settings over sound: the shelves, the chorus's rings, the delay's lines and
        // the output stage in one pass, whose loops make two stages at once.
        passedBy = false;
        FxShelf* const shelves[4] = { &bodyLeft, &bodyRight, &airLeft, &airRight };
        outputKernels->shelvesThenOutputStage (shelves, bodyRecord, airRecord, &chorus.left, &chorus.right,
                                               delayFeedback >= 1 ? &delay : nullptr, delaySettings, outputLeft,
                                               outputRight, left, right, count, outputSettings);
        chorus.countWritten (count, chorusSettings, false);
    }
    else
    {
        const bool shelvesRest = (! bodyOn || (bodyLeft.atRest() && bodyRight.atRest()))
                                 && (! airOn || (airLeft.atRest() && airRight.atRest()));
        if ((bodyOn || airOn) && ! (silent && shelvesRest))
        {
            passedBy = false;
            if (bodyOn && airOn)
            {
                FxShelf* const shelves[4] = { &bodyLeft, &bodyRight, &airLeft, &airRight };
                shelfKernels->bodyAndAir (shelves, left, right, count, bodyRecord, airRecord);
            }
            else if (bodyOn)
                runLocally (bodyLeft, bodyRight, left, right, count, bodyRecord);
            else
                runLocally (airLeft, airRight, left, right, count, airRecord);
            ranOnSilence();
        }

        passedBy = passedBy && chorus.restsOnSilence();
        chorus.process (left, right, count, chorusSettings, silent);
        if (chorusSettings.on)
            ranOnSilence();

        // With the mix at 0 but feedback left, the line keeps running so raising the mix later
        // brings in the echoes already stored. Such a delay changes no sample; over sound, when
        // the stages between it and the output stage pass the block unchanged, it runs together
        // with the output stage, which then reads the same input.
        if (delayFeedback >= 1 && ! silent && plainToOutput)
            outputKernels->sendThenOutputStage (delay, delaySettings, outputLeft, outputRight, left, right, count,
                                                outputSettings);
        else
        {
            if (delayMix >= 1 || delayFeedback >= 1)
            {
                passedBy = passedBy && delay.restsOnSilence();
                delayKernels->run (delay, left, right, count, delaySettings, silent);
                if (delayMix >= 1)
                    ranOnSilence();
            }

            if (reverbMix >= 1)
            {
                if (silent && reverb.restsOnSilence())
                    reverb.passSilence (count);
                else
                {
                    passedBy = false;
                    reverb.process (left, right, count, reverbSettings);
                    ranOnSilence();
                }
            }

            if (width != 100 && ! silent)
                for (int i = 0; i < count; ++i)
                {
                    const int64_t l = left[i], r = right[i];
                    const int64_t mid = (l + r) >> 1;
                    const int64_t side = (((l - r) >> 1) * width) / 100;
                    left[i] = fixed::saturate32 (mid + side);
                    right[i] = fixed::saturate32 (mid - side);
                }

            // At unity the level changes no sample: (x * 2^24) >> 24 is x.
            if (levelGain != kUnity && ! silent)
                for (int i = 0; i < count; ++i)
                {
                    left[i] = scaleQ24 (left[i], levelGain);
                    right[i] = scaleQ24 (right[i], levelGain);
                }

            if (outputStageOn && ! (silent && outputLeft.restsOnSilence() && outputRight.restsOnSilence()))
            {
                passedBy = false;
                outputKernels->outputStage (outputLeft, outputRight, left, right, count, outputSettings);
                ranOnSilence();
            }
        }
    }

    if (silent && limiter.restsOnSilence (limiterSettings))
    {
        limiter.passSilence (count, limiterOn);
        rested = passedBy;
        return true;
    }
    outputKernels->limit (limiter, left, right, count, limiterSettings, limiterOn);
    rested = false;
    return false;
}
} // namespace xdsp
