/*
 * Turns one key press into audio, one block at a time, by mixing unison FM notes or FMX layers
 * with an analog layer and passing the sum through a stereo filter. start() picks the FM or FMX
 * path and seeds the state, prepareBlock() settles vibrato, drift and unison placement in the
 * shared prepared fields, and finishBlock() renders from them, so the two must run as a pair for
 * each block. release() moves the notes, layers and envelopes into their release, after which
 * isSounding() tells when the voice has died away. The take... methods carry a running sound over
 * from another voice.
 */
#include "SynthVoice.h"

#include "engine/dx7/Algorithms.h"
#include "engine/base/FixedPoint.h"
#include "engine/params/LiveParameter.h"
#include "UnisonPlacement.h"
#include "engine/base/VoiceRandom.h"

#include "engine/params/ExtendedParameters.h"

namespace
{
constexpr int kBlock = fixed::kBlockSize;
constexpr int32_t kOne = 1 << 24;

// Audible thresholds of the idle test: a block peak of about -78 dB, a loudness of -72 dB.
constexpr int32_t kPeakThreshold = 2048;
constexpr int32_t kLoudnessThreshold = 4096;

// Stands in for a null modulation argument: no bend, no LFO, 120 bpm. Its null extendedParameters
// makes prepareBlock() and finishBlock() fall back on the voice's own pointer.
const BlockModulation kNoModulation {};

// Position increase per sample of a segment of envelope time t (0..127).
inline int32_t segmentRate (const xdsp::DspTables& tables, int32_t t) noexcept
{
    return VoiceEnvelope::rateForSamples (tables.envTimeSamples (t));
}

// The shape both voice envelopes use when their curves are not their own.
VoiceEnvelope::Shape fixedShape (const xdsp::DspTables& tables, int32_t decayTime, int32_t sustain) noexcept
{
    // Just the decay rate and sustain level follow parameters here. renderVoiceFilter() fills the
    // same five fields itself while the filter is on, because it takes the three curves from
    // parameters too.
    VoiceEnvelope::Shape s;
    s.decayRate = segmentRate (tables, decayTime);
    s.sustainLevel = VoiceEnvelope::sustainLevel (sustain);
    s.attackCurve = 0;
    s.decayCurve = 5;
    s.releaseCurve = 5;
    return s;
}

// Attack of a voice envelope from its attack and decay time parameters.
void startEnvelope (const xdsp::DspTables& tables, VoiceEnvelope& env, int32_t attackTime, int32_t decayTime) noexcept
{
    // An attack time that maps to zero samples passes false as the second argument, telling the
    // envelope that there is no attack segment to run.
    const int32_t n = tables.envTimeSamples (attackTime);
    env.startAttack (VoiceEnvelope::rateForSamples (n), n > 0, segmentRate (tables, decayTime));
}

} // namespace

// Allocates the FM notes once, so start() can reuse them. The voice keeps a pointer to the tables,
// which must therefore outlive it. Multiplying the index by an odd constant is one-to-one in
// 32-bit arithmetic, so each voice index gets a different random seed.
SynthVoice::SynthVoice (const std::shared_ptr<TuningState>& tuning, const MtsEspClient* mtsClient,
                        const EngineRates& rates, const xdsp::DspTables& tables, int32_t voiceIndex)
    : randomState (static_cast<uint32_t> (voiceIndex) * 0x9E3779B1u), dspTables (&tables)
{
    for (auto& n : notes)
        n = std::make_unique<FmNote> (tuning, mtsClient, rates);
    for (auto& layer : fmxLayers)
        layer.setDspTables (&tables);
}

SynthVoice::~SynthVoice() = default;

// Called by start() for a voice that was silent. A retriggered voice skips this, so its filter
// memory, oscillator phases and drift run on without a jump.
void SynthVoice::seedFreshNote() noexcept
{
    // With no previous loudness, an analog layer that follows the FM sound rises from silence in
    // its first block.
    previousMainLoudness = 0;
    for (auto* f : { &mainFilter[0], &mainFilter[1], &analogFilter[0], &analogFilter[1] })
        f->clearState();

    // Phase order of the draws: oscillator 1, its slave, oscillator 2, its slave, then the
    // seven super saws; the sub starts at 0.
    uint32_t x = randomState;
    // Entry d names the phase that receives draw d: the second draw goes to phase[2], the slave of
    // oscillator 1, and the third to phase[1]. Reordering the table changes the start phases that
    // a given random state produces.
    static constexpr int kPhaseOfDraw[11] = { 0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10 };
    for (int d = 0; d < 11; ++d)
        analogLayer.phase[kPhaseOfDraw[d]] = nextVoiceRandom (x);
    analogLayer.phase[11] = 0;
    // Target and current value start equal, so a new note begins at its drifted pitch instead of
    // gliding there from zero.
    for (int c = 0; c < kDriftChannels; ++c)
        driftTarget[c] = driftCurrent[c] = driftRandom (nextVoiceRandom (x));
    randomState = x;
}

// Begins a note on this voice, whether idle or still sounding. It settles unisonCount, fmxActive
// and fmxLayerCount, which the release, transfer and render methods then loop over.
void SynthVoice::start (const uint8_t* voiceData, int32_t key, int32_t newVelocity, int32_t channel,
                        SynthControls* /*controls*/) noexcept
{
    const int32_t* ext = extendedParameters;

    // Must be evaluated first: keyHeld, unisonCount, fmxActive and the note states that
    // isSounding() looks at are all overwritten below.
    const bool fresh = ! keyHeld && ! isSounding();

    const int32_t unison = readLiveParameter (ext, xparam::VUNI);
    unisonCount = fixed::clampInt (unison, 1, kMaxUnison);
    for (int i = 0; i < unisonCount; ++i)
        notes[i]->start (voiceData, key, newVelocity, channel);

    note = key;
    // The clamp keeps the velocity sums of the analog level and filter cutoff in range. The FM
    // notes above received the unclamped value.
    velocity = fixed::clampInt (newVelocity, 0, 127);
    keyHeld = true;

    // The local shared pointer keeps the program alive until the layers have started, even if the
    // source is pointed at another program meanwhile. A null source or an empty pointer selects
    // the FM path.
    std::shared_ptr<const xdsp::FmxProgram> program;
    if (fmxProgramSource != nullptr)
        program = *fmxProgramSource;
    fmxActive = program != nullptr;
    if (fmxActive)
    {
        FmxMacros macros;
        macros.brightness = readLiveParameter (ext, xparam::MBRT);
        macros.modEnvTime = readLiveParameter (ext, xparam::MTIM);
        macros.feedbackOffset = readLiveParameter (ext, xparam::MFB);
        macros.ampAttack = readLiveParameter (ext, xparam::MATK);
        macros.ampDecay = readLiveParameter (ext, xparam::MDEC);
        macros.ampSustain = readLiveParameter (ext, xparam::MSUS);
        macros.ampRelease = readLiveParameter (ext, xparam::MREL);
        // Layers use the same unison setting as the notes but have their own upper limit, so
        // fmxLayerCount can differ from unisonCount.
        fmxLayerCount = fixed::clampInt (unison, 1, kMaxFmxLayers);
        for (int j = 0; j < fmxLayerCount; ++j)
            fmxLayers[j].start (program, key, velocity, false, &macros);
    }

    startEnvelope (*dspTables, filterEnvelope, readLiveParameter (ext, xparam::FEA), readLiveParameter (ext, xparam::FED));
    startEnvelope (*dspTables, analogEnvelope, readLiveParameter (ext, xparam::AEA), readLiveParameter (ext, xparam::AED));

    if (fresh)
        seedFreshNote();

    // The fade runs from 0 to 1.0 in Q24. A delay of zero samples starts it at 1.0, giving full
    // vibrato from the first block.
    const int32_t delay = dspTables->envTimeSamples (readLiveParameter (ext, xparam::VBDL));
    vibratoFade = delay > 0 ? 0 : kOne;
    vibratoFadeRate = VoiceEnvelope::rateForSamples (delay);
}

// The release rates come from the parameters as they stand at this moment. Clearing keyHeld also
// switches isSounding() from its held-key test to the test of single operators.
void SynthVoice::release() noexcept
{
    const int32_t* ext = extendedParameters;
    for (int i = 0; i < unisonCount; ++i)
        notes[i]->release();
    if (fmxActive)
        for (int j = 0; j < fmxLayerCount; ++j)
            fmxLayers[j].release();
    filterEnvelope.startRelease (segmentRate (*dspTables, readLiveParameter (ext, xparam::FER)));
    analogEnvelope.startRelease (segmentRate (*dspTables, readLiveParameter (ext, xparam::AER)));
    keyHeld = false;
}

// Decides whether the voice still needs rendering. With FMX the layers alone answer; otherwise the
// tests run from cheap to costly, and the first sign of sound ends the search.
bool SynthVoice::isSounding() const noexcept
{
    if (fmxActive)
    {
        for (int j = 0; j < fmxLayerCount && j < kMaxFmxLayers; ++j)
            if (fmxLayers[j].active)
                return true;
        return false;
    }

    // blockPeak was measured by the last finishBlock(), so this reflects the previous block. A
    // quiet block does not end the voice by itself; the tests below must fail too.
    if (blockPeak > kPeakThreshold)
        return true;

    // Without parameters the analog layer and the matrix both count as off, and the carriers of
    // the algorithm decide.
    const int32_t* ext = extendedParameters;
    const bool analogOn = ext != nullptr && readLiveParameter (ext, xparam::ALVL) > 0;
    if (analogOn && notes[0]->loudness() > kLoudnessThreshold)
        return true;

    // In matrix mode an operator is heard if its output row is above zero, whatever the algorithm
    // says, so the carrier test is replaced.
    const bool matrixMode = ext != nullptr && readLiveSelector (ext, xparam::MXON) != 0;
    for (int i = 0; i < unisonCount; ++i)
    {
        const FmNote& n = *notes[i];
        for (int k = 0; k < 6; ++k)
        {
            // Operator k is OP(6 - k): its matrix output row is MO6 for k = 0 down to MO1.
            const bool counts = matrixMode ? readLiveParameter (ext, xparam::MO1 + 5 - k) > 0
                                           : isCarrierOperator (n.algorithmIndex() & 31, k);
            // While the key is held, any active carrier of the copy is enough. After release,
            // operator k itself must still sound.
            if (counts && (keyHeld ? n.anyCarrierActive() : n.isOperatorSounding (k)))
                return true;
        }
    }

    // With its own envelope the analog layer can outlast the FM operators, so the voice lives
    // until that envelope is off.
    if (analogOn && readLiveSelector (ext, xparam::AENM) == 1)
        return analogEnvelope.stage != VoiceEnvelope::kOff;
    return false;
}

// Reaches just the copies in use; the others receive voice data when a later start() brings them
// in.
void SynthVoice::refreshVoiceData (const uint8_t* voiceData, int32_t key, int32_t newVelocity, int32_t channel) noexcept
{
    for (int i = 0; i < unisonCount; ++i)
        notes[i]->refreshVoiceData (voiceData, key, newVelocity, channel);
}

void SynthVoice::refreshMtsTuning() noexcept
{
    for (int i = 0; i < unisonCount; ++i)
        notes[i]->refreshMtsPitches();
}

// Pairs copy i with the same copy of the source, or with copy 0 where the source has fewer. Going
// from one copy to three, all three continue from copy 0; going from four to two, the source's
// last two are dropped.
const FmNote& SynthVoice::sourceNote (const SynthVoice& source, int i) const noexcept
{
    return *source.notes[i < source.unisonCount ? i : 0];
}

// Continues another voice's sound here. unisonCount must already be set, since it decides how many
// notes are filled. Drift, random state, blockPeak and the FMX layers stay this voice's own.
void SynthVoice::takeStateFrom (const SynthVoice& source) noexcept
{
    for (int i = 0; i < unisonCount; ++i)
        notes[i]->copyStateFrom (sourceNote (source, i));
    filterEnvelope = source.filterEnvelope;
    analogEnvelope = source.analogEnvelope;
    mainFilter[0] = source.mainFilter[0];
    mainFilter[1] = source.mainFilter[1];
    analogLayer = source.analogLayer;
    analogFilter[0] = source.analogFilter[0];
    analogFilter[1] = source.analogFilter[1];
    previousMainLoudness = source.previousMainLoudness;
    vibratoFade = source.vibratoFade;
    vibratoFadeRate = source.vibratoFadeRate;
}

// A narrower transfer than takeStateFrom(): the envelopes, analog layer and vibrato fade of this
// voice are left as they are.
void SynthVoice::takeSignalFrom (const SynthVoice& source) noexcept
{
    for (int i = 0; i < unisonCount; ++i)
        notes[i]->copySignalFrom (sourceNote (source, i));
    mainFilter[0] = source.mainFilter[0];
    mainFilter[1] = source.mainFilter[1];
}

// Concerns the FM notes alone; the analog oscillators keep the phases they have in this voice.
void SynthVoice::takePhasesFrom (const SynthVoice& source) noexcept
{
    for (int i = 0; i < unisonCount; ++i)
        notes[i]->copyPhasesFrom (sourceNote (source, i));
}

void SynthVoice::takeGlideFrom (const SynthVoice& source) noexcept
{
    for (int i = 0; i < unisonCount; ++i)
        notes[i]->copyGlidePitchesFrom (sourceNote (source, i));
}

// Covers every allocated copy, not just the first unisonCount, so no idle copy holds on to old
// operator state.
void SynthVoice::resetNotes() noexcept
{
    for (auto& n : notes)
        n->resetOperators();
}

void SynthVoice::setMpeBend (int32_t bend) noexcept
{
    for (auto& n : notes)
        n->mpeBend = bend;
}

// Reports the first unison copy, or the first FMX layer converted to the same scale, as the
// picture of the whole voice.
void SynthVoice::getOperatorStatus (OperatorStatus* out) const noexcept
{
    if (! fmxActive)
    {
        notes[0]->getOperatorStatus (out);
        return;
    }
    // FMX operator A-F levels brought onto the FM page's scale: Q24 x * 15.378 + 0.0618.
    constexpr int64_t kFmxDisplayScale = 258001770; // Q24
    constexpr int32_t kFmxDisplayOffset = 1036152;  // Q24
    *out = OperatorStatus {};
    // Operators are stored in reverse, so k = 0 lands in slot 5. The product is 64-bit because a
    // level of 1.0 becomes 258001770 before the offset is added; a level of 0 shows as the offset
    // alone.
    for (int k = 0; k < 6; ++k)
        out->operatorLevel[5 - k] = static_cast<int32_t> ((fmxLayers[0].operatorLevel (k) * kFmxDisplayScale) >> 24) + kFmxDisplayOffset;
}

// Renders a block in one go, for a caller that does not collect feedback work in a batch.
void SynthVoice::render (int32_t* left, int32_t* right, int32_t lfoValue, int32_t lfoDelay, SynthControls* controls,
                         const BlockModulation* modulation) noexcept
{
    prepareBlock (lfoValue, lfoDelay, controls, modulation, nullptr);
    finishBlock (left, right, controls, modulation);
}

// First half of a block: advances vibrato fade and drift and prepares the FM notes. What it stores
// depends on unisonCount and fmxActive, so a start() between this and finishBlock() would leave
// the second half reading gains that were not set for its copies.
void SynthVoice::prepareBlock (int32_t lfoValue, int32_t lfoDelay, SynthControls* controls,
                               const BlockModulation* modulation, FeedbackBatch* batch) noexcept
{
    const BlockModulation& mod = modulation != nullptr ? *modulation : kNoModulation;
    const int32_t* ext = mod.extendedParameters != nullptr ? mod.extendedParameters : extendedParameters;

    // Vibrato fades in over the vibrato delay, in steps of one block.
    if (vibratoFade < kOne)
    {
        // Summed in 64 bits and capped at 1.0, so a fast fade cannot overflow or overshoot.
        const int64_t f = static_cast<int64_t> (vibratoFade) + static_cast<int64_t> (vibratoFadeRate) * kBlock;
        vibratoFade = static_cast<int32_t> (f > kOne ? kOne : f);
    }
    prepared.vibrato = static_cast<int32_t> ((static_cast<int64_t> (vibratoFade) * mod.vibrato) >> 24);

    // Drift: each channel glides a 32nd of the way to its target per block and draws a new
    // target about once in 64 blocks. At depth 100 a channel moves the pitch up to 12 cents.
    const int64_t driftDepth = readLiveParameter (ext, xparam::VDRF);
    for (int c = 0; c < kDriftChannels; ++c)
    {
        if ((nextVoiceRandom (randomState) & 63u) == 0)
            driftTarget[c] = driftRandom (nextVoiceRandom (randomState));
        // From 0 towards 8192 the first step is 256, and the steps shrink as the gap closes. The
        // shift rounds down, so a rising channel comes to rest up to 31 short of its target while
        // a falling one reaches it.
        driftCurrent[c] += (driftTarget[c] - driftCurrent[c]) >> 5;
        // The result is in 1/16 cent: a drift of 8192 at depth 100 gives 192, which is the 12
        // cents named above.
        prepared.drift[c] = static_cast<int32_t> (driftCurrent[c] * driftDepth * 192 / 819200);
    }

    prepared.width = readLiveParameter (ext, xparam::VWID);
    prepared.detune = readLiveParameter (ext, xparam::VDET);
    prepared.followFm = readLiveSelector (ext, xparam::AENM) == 0;

    // FMX layers get their placement in finishBlock(), where each layer's context is filled. Drift
    // has been advanced by now, so both paths share it.
    if (fmxActive)
        return;
    for (int i = 0; i < unisonCount; ++i)
    {
        const UnisonPlacement p = placeUnisonCopy (i, unisonCount, prepared.width, prepared.detune, prepared.vibrato);
        prepared.noteLeftGain[i] = p.leftGain;
        prepared.noteRightGain[i] = p.rightGain;
        FmNote& n = *notes[i];
        // The placement offset already contains the vibrato. Multiplying by kCent and shifting by
        // 4 turns 1/16 cents into the pitch unit of the note.
        n.pitchOffset = static_cast<int32_t> ((static_cast<int64_t> (p.offset + prepared.drift[i]) * fixed::kCent) >> 4);
        if (controls != nullptr)
            n.prepareBlock (lfoValue, lfoDelay, *controls, controls->anyOperatorPan, batch);
    }
}

// Second half of a block: renders the sources into a private sum, filters that sum and adds it to
// left and right, so the filter acts on this voice alone.
void SynthVoice::finishBlock (int32_t* left, int32_t* right, SynthControls* controls,
                              const BlockModulation* modulation) noexcept
{
    const BlockModulation& mod = modulation != nullptr ? *modulation : kNoModulation;
    const int32_t* ext = mod.extendedParameters != nullptr ? mod.extendedParameters : extendedParameters;

    alignas (32) int32_t sumLeft[kBlock];
    alignas (32) int32_t sumRight[kBlock];
    alignas (32) int32_t analogLeft[kBlock];  // cleared when the analog layer runs
    alignas (32) int32_t analogRight[kBlock];
    alignas (32) int32_t bufferLeft[kBlock];
    alignas (32) int32_t bufferRight[kBlock];

    clearVoiceBlock (sumLeft);
    clearVoiceBlock (sumRight);

    const int32_t vibrato = prepared.vibrato;
    const int32_t* drift = prepared.drift;
    const int32_t width = prepared.width;
    const int32_t detune = prepared.detune;
    const bool followFm = prepared.followFm;

    int32_t mainLoudness = 0;
    if (! fmxActive)
    {
        // Without controls the FM notes are left out, while the analog layer and filter still run.
        for (int i = 0; i < unisonCount && controls != nullptr; ++i)
        {
            // A note renders a right block of its own only when its operators are panned.
            const bool panned = controls->anyOperatorPan;
            clearVoiceBlock (bufferLeft);
            if (panned)
                clearVoiceBlock (bufferRight);
            notes[i]->renderPreparedBlock (bufferLeft, panned ? bufferRight : nullptr, *controls);
            // An unpanned note passes its left block for both sides, and the two gains alone give
            // it its place in the stereo field.
            mix->addNoteOutput (sumLeft, sumRight, bufferLeft, panned ? bufferRight : bufferLeft,
                                prepared.noteLeftGain[i], prepared.noteRightGain[i]);
        }
        // If the analog layer does not follow the FM sound, mainLoudness stays 0. Switching to
        // following later therefore fades in over one block.
        if (followFm)
            mainLoudness = notes[0]->loudness();
    }
    else if (followFm)
    {
        // Taken before the layers render in this block.
        mainLoudness = fmxLayers[0].amplitude();
    }

    const bool analogRan = renderAnalogLayer (analogLeft, analogRight, ext, mod, vibrato, drift[8], drift[9], mainLoudness);

    if (! fmxActive)
    {
        // The analog blocks are uninitialised when the layer did not run, so they may be read just
        // when analogRan is true.
        if (analogRan)
            mix->addSaturating (sumLeft, sumRight, analogLeft, analogRight);
    }
    else
    {
        // With FMX the analog layer feeds the first layer as a mono input instead.
        alignas (16) int32_t analogMono[kBlock];
        // Each side is halved before adding, so two full-scale samples cannot overflow the sum.
        if (analogRan)
            for (int j = 0; j < kBlock; ++j)
                analogMono[j] = (analogLeft[j] >> 1) + (analogRight[j] >> 1);

        FmxRenderContext context;
        context.pitchBend = mod.pitchBendOffset;
        context.modWheel = mod.modWheel;
        context.aftertouch = mod.aftertouch;
        context.breath = mod.breath;
        context.foot = mod.foot;
        context.engineType = mod.engineType;
        context.userWaveTable = mod.userWaveTable;
        context.tempoBpm10 = mod.tempoBpm10;
        context.brightness = readLiveParameter (ext, xparam::MBRT);
        context.feedbackOffset = readLiveParameter (ext, xparam::MFB);
        context.harmonic = readLiveParameter (ext, xparam::MHRM);
        context.sampleRate = dspTables->dspSampleRate();

        const int32_t n = fmxLayerCount;
        for (int j = 0; j < n; ++j)
        {
            const UnisonPlacement p = placeUnisonCopy (j, n, width, detune, vibrato);
            // Converts 1/16 cent to 1/100 cent: an offset of 16, one cent, becomes 100.
            context.detune = static_cast<int32_t> ((static_cast<int64_t> (p.offset) + drift[j]) * 100 / 16);
            // Only the first layer receives the analog signal; feeding it to each one would
            // multiply it by the unison count.
            context.analogInput = j == 0 && analogRan ? analogMono : nullptr;
            clearVoiceBlock (bufferLeft);
            clearVoiceBlock (bufferRight);
            fmxLayers[j].render (bufferLeft, bufferRight, kBlock, &context);
            // A single layer is added at its own level, without the placement gains.
            if (n == 1)
                mix->addSaturating (sumLeft, sumRight, bufferLeft, bufferRight);
            else
                mix->addScaledSaturating (sumLeft, sumRight, bufferLeft, bufferRight, p.leftGain, p.rightGain);
        }
    }

    renderVoiceFilter (sumLeft, sumRight, ext, mod);

    mix->addSaturating (left, right, sumLeft, sumRight);
    // Taken from the voice's own filtered sum, so samples already in the output block cannot keep
    // the voice alive in isSounding().
    blockPeak = mix->peak (sumLeft);
}

// Returns false, with both output blocks untouched, if the layer is silent. On either exit the
// analog envelope has moved on by one block unless it is off, and previousMainLoudness is updated.
bool SynthVoice::renderAnalogLayer (int32_t* analogLeft, int32_t* analogRight, const int32_t* ext,
                                    const BlockModulation& mod, int32_t vibrato, int32_t drift8, int32_t drift9,
                                    int32_t mainLoudness) noexcept
{
    const int32_t level = readLiveParameter (ext, xparam::ALVL);
    const int32_t mode = readLiveSelector (ext, xparam::AENM);
    const VoiceEnvelope::Shape shape =
        fixedShape (*dspTables, readLiveParameter (ext, xparam::AED), readLiveParameter (ext, xparam::AES));

    // In following mode the previous loudness counts as well, so the block in which the FM sound
    // reaches zero is still rendered and the level glides down instead of being cut.
    const bool runs = level > 0
                      && ((mode == 1 && analogEnvelope.stage != VoiceEnvelope::kOff)
                          || (mode == 0 && (mainLoudness > 0 || previousMainLoudness > 0)));
    if (! runs)
    {
        if (analogEnvelope.stage != VoiceEnvelope::kOff)
            analogEnvelope.advance (kBlock, shape);
        previousMainLoudness = mainLoudness;
        return false;
    }

    clearVoiceBlock (analogLeft);
    clearVoiceBlock (analogRight);
    const int32_t key = note + 12 * readLiveParameter (ext, xparam::AOCT);
    // The detune is applied up for one oscillator and down for the other, in 1/16 cent: a setting
    // of 10 gives 80, so they sit 5 cents either side of the base.
    const int32_t detune = 8 * readLiveParameter (ext, xparam::ADET);
    // Key 69 without bend or vibrato gives 6900 cents, or 110400 in 1/16 cent.
    const int32_t base = fixed::saturate32 (vibrato + (static_cast<int64_t> (key) * 100 + mod.pitchBendCents) * 16);
    const int32_t pitch1 = fixed::saturate32 (static_cast<int64_t> (base) + detune + drift8);
    const int32_t pitch2 = fixed::saturate32 (static_cast<int64_t> (base) - detune + drift9);
    // Velocity scales between a quarter and full level: 0 gives 8192 and 127 gives 32768 at level
    // 100. Velocity 64 at level 50 gives 20576 * 50 / 100 = 10288.
    const int32_t amplitude = ((velocity * 24576) / 127 + 8192) * level / 100;
    const int32_t width = (readLiveParameter (ext, xparam::VWID) << 8) / 100;
    const int32_t colourBase = fixed::percentQ24 (readLiveParameter (ext, xparam::APW));
    // Half of full scale, so a depth of 100 moves the colour by at most 0.5 each way.
    const int64_t colourLfoDepth = static_cast<int64_t> (readLiveParameter (ext, xparam::AMLF)) * (kOne / 2) / 100;
    const int64_t colourEnvDepth = fixed::percentQ24 (readLiveParameter (ext, xparam::AMEN));
    const int64_t colourLfo = (colourLfoDepth * mod.colorLfo) >> 24;

    const int32_t filterMode = readLiveSelector (ext, xparam::AFMD);
    int32_t cutoffBase = 0, filterEnvDepth = 0, damping = 0;
    if (filterMode != 0)
    {
        // The control spans 2048 to 17280. Tracking pivots on key 60 and adds 128 per key at 100,
        // so key 72 raises the cutoff by 1536. The key includes the layer's octave shift.
        cutoffBase = (readLiveParameter (ext, xparam::AFCT) * 15232) / 127 + 2048
                     + ((key - 60) * readLiveParameter (ext, xparam::AFKT) * 128) / 100;
        filterEnvDepth = readLiveParameter (ext, xparam::AFEV) * 9216 / 100;
        damping = xdsp::VoiceFilter::dampingFromResonance (readLiveParameter (ext, xparam::AFRS));
    }

    const int64_t previous = previousMainLoudness;
    const int64_t change = static_cast<int64_t> (mainLoudness) - previous;
    for (int s = 0; s < kBlock / AnalogLayer::kSteps; ++s)
    {
        int32_t a, b;
        if (mode == 0)
        {
            // The level glides from last block's loudness to this block's.
            a = static_cast<int32_t> (previous + change * (8 * s) / kBlock);
            // The end of one step equals the start of the next, and the last step ends exactly on
            // mainLoudness, so the level has no jumps within or between blocks.
            b = static_cast<int32_t> (previous + change * (8 * s + 8) / kBlock);
        }
        else
        {
            a = analogEnvelope.level;
            analogEnvelope.advance (AnalogLayer::kSteps, shape);
            b = analogEnvelope.level;
        }
        const int64_t colour = colourLfo + colourBase + ((colourEnvDepth * b) >> 24);
        // The LFO and envelope can push the sum outside 0..1: a base of 0.8 with 0.5 from the LFO
        // is held at 1.0.
        const int32_t c = static_cast<int32_t> (colour < 0 ? 0 : (colour > kOne ? kOne : colour));

        int32_t* l = analogLeft + AnalogLayer::kSteps * s;
        int32_t* r = analogRight + AnalogLayer::kSteps * s;
        analogLayer.render (l, r, ext, pitch1, pitch2, base, a, b, amplitude, c, width, randomState, *dspTables);

        if (filterMode != 0)
        {
            // Cutoff follows the level at the end of the step, so in following mode the loudness
            // of the FM sound takes the place of the envelope. Both sides share coefficients but
            // keep separate filter memory.
            const int32_t g = dspTables->filterTanAt (cutoffBase + ((static_cast<int64_t> (filterEnvDepth) * b) >> 24));
            const auto coefficients = xdsp::VoiceFilter::computeCoefficients (g, damping);
            analogFilter[0].setCoefficients (coefficients);
            analogFilter[1].setCoefficients (coefficients);
            analogFilter[0].process (l, AnalogLayer::kSteps, filterMode);
            analogFilter[1].process (r, AnalogLayer::kSteps, filterMode);
        }
    }

    // With mode 1 the loop has already advanced the envelope through the block; doing so again
    // here would run it at double speed.
    if (mode == 0 && analogEnvelope.stage != VoiceEnvelope::kOff)
        analogEnvelope.advance (kBlock, shape);
    previousMainLoudness = mainLoudness;
    return true;
}

// Filters the voice sum in place, after FM or FMX and analog have been mixed.
void SynthVoice::renderVoiceFilter (int32_t* sumLeft, int32_t* sumRight, const int32_t* ext, const BlockModulation& mod) noexcept
{
    const int32_t mode = readLiveSelector (ext, xparam::FMOD);
    const int32_t decayTime = readLiveParameter (ext, xparam::FED);
    const int32_t sustain = readLiveParameter (ext, xparam::FES);

    if (mode == 0)
    {
        // The envelope keeps running, so switching the filter on mid-note picks it up.
        if (filterEnvelope.stage != VoiceEnvelope::kOff)
            filterEnvelope.advance (kBlock, fixedShape (*dspTables, decayTime, sustain));
        return;
    }

    VoiceEnvelope::Shape shape;
    shape.decayRate = segmentRate (*dspTables, decayTime);
    shape.sustainLevel = VoiceEnvelope::sustainLevel (sustain);
    shape.attackCurve = readLiveParameter (ext, xparam::FECA);
    shape.decayCurve = readLiveParameter (ext, xparam::FECD);
    shape.releaseCurve = readLiveParameter (ext, xparam::FECR);

    const int64_t envelopeAmount = readLiveParameter (ext, xparam::FENV) * 9216 / 100;
    const int32_t damping = xdsp::VoiceFilter::dampingFromResonance (readLiveParameter (ext, xparam::FRES));
    // At full LFO swing and a depth of 100 this is 6144, as much as 48 keys of full key tracking.
    // The 64-bit product is needed before the Q24 shift.
    const int64_t lfo2 = (static_cast<int64_t> (mod.lfo2) * readLiveParameter (ext, xparam::L2FL) * 6144 / 100) >> 24;
    // Key, cutoff control, velocity and LFO hold for the whole block. Velocity 127 at sensitivity
    // 100 adds 127 * 100 * 6144 / 12700 = 6144.
    const int64_t cutoff = (static_cast<int64_t> (note) - 60) * readLiveParameter (ext, xparam::FKEY) * 128 / 100
                           + (readLiveParameter (ext, xparam::FCUT) * 15232) / 127 + 2048
                           + (velocity * readLiveParameter (ext, xparam::FVEL) * 6144) / 12700 + lfo2;
    const int32_t drive = readLiveParameter (ext, xparam::FDRV);
    const int32_t driveGain = xdsp::filterDriveGain (drive);

    constexpr int kQuarter = kBlock / 4;
    // The envelope and coefficients are renewed four times per block. The envelope advances first,
    // so each quarter is filtered with the level at its end.
    for (int q = 0; q < 4; ++q)
    {
        filterEnvelope.advance (kQuarter, shape);
        // An envelope that is off contributes nothing, whatever value its level still holds.
        const int64_t envelopeTerm =
            filterEnvelope.stage == VoiceEnvelope::kOff ? 0 : (filterEnvelope.level * envelopeAmount) >> 24;
        const auto coefficients = xdsp::VoiceFilter::computeCoefficients (dspTables->filterTanAt (cutoff + envelopeTerm), damping);
        mainFilter[0].setCoefficients (coefficients);
        mainFilter[1].setCoefficients (coefficients);
        int32_t* l = sumLeft + kQuarter * q;
        int32_t* r = sumRight + kQuarter * q;
        // A drive of zero takes the plain filter path, where driveGain is not used.
        if (drive >= 1)
        {
            mainFilter[0].processDriven (l, kQuarter, mode, driveGain);
            mainFilter[1].processDriven (r, kQuarter, mode, driveGain);
        }
        else
        {
            mainFilter[0].process (l, kQuarter, mode);
            mainFilter[1].process (r, kQuarter, mode);
        }
    }
}
