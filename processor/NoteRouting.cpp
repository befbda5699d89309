#include "VantuAudioProcessor.h"

#include "processor/core/ExtendedValues.h"

namespace
{
// The arpeggiator plays through the processor's own note-on and note-off.
struct ProcessorArpNotes final : ArpNotes
{
    explicit ProcessorArpNotes (VantuAudioProcessor& p) noexcept : processor (p) {}
    void startArpNote (int32_t channel, int32_t note, int32_t velocity) override { processor.startNote (channel, note, velocity); }
    void releaseArpNote (int32_t channel, int32_t note) override { processor.releaseNote (channel, note); }
    VantuAudioProcessor& processor;
};
} // namespace

// Audio thread: a key goes down (velocity 1..127). While ARON is on it joins the
// arpeggiator's keys; otherwise it plays, unless an MTS-ESP master filters it.
void VantuAudioProcessor::dispatchNoteOn (int channel, int key, int velocity)
{
    if (xvalue::get (liveExtendedParameters, xparam::ARON) != 0)
    {
        arpeggiator.pressKey (channel, key, velocity);
        return;
    }
    if (tuningForVoices.current()->isDefaultTuning() && mtsEspClient != nullptr && mtsEspClient->hasMaster()
        && mtsEspClient->shouldFilterNote (key, channel - 1))
        return;
    plainKeysDown.press (channel, key);
    startNote (channel, key, velocity);
}

// Audio thread: a key goes up. It ends what its note-on started: a plain note (also one
// held from before ARON went on) or an arpeggiator key; a key that went down elsewhere, or
// was forgotten since, changes nothing.
void VantuAudioProcessor::dispatchNoteOff (int channel, int key)
{
    if (plainKeysDown.release (channel, key))
        releaseNote (channel, key);
    else
        arpeggiator.releaseKey (channel, key);
}

// Audio thread, once per sub-block after its MIDI and before the modulators, unless the
// arpeggiator is off and was off before (the step would change nothing).
void VantuAudioProcessor::runArpeggiatorStep()
{
    ProcessorArpNotes notes (*this);
    arpeggiator.stepSubBlock (ArpSettings::fromLiveValues (liveExtendedParameters),
                              static_cast<int32_t> (engineRates.sampleRate), tempoBpm10, notes);
}

// Any thread.
void VantuAudioProcessor::forgetKeysDown()
{
    if (insideProcessBlock())
        forgetKeysDownNow();
    else
        keysForgetRequested.store (true);
}

// Audio thread (or preparation): the note-offs of the keys down now will find nothing.
void VantuAudioProcessor::forgetKeysDownNow()
{
    plainKeysDown.clear();
    arpeggiator.forgetKeys();
}
