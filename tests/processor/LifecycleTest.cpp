#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

// Hosts build and drop temporary instances (compatibility queries), with or without
// releasing resources first; the sanitizer build checks that nothing leaks or dangles.
TEST (ProcessorLifecycle, TwentyInstancesComeAndGoCleanly)
{
    for (int i = 0; i < 20; ++i)
    {
        auto p = std::make_unique<VantuAudioProcessor>();
        if (i % 4 == 0)
            continue;  // never prepared
        p->prepareToPlay (i % 2 == 0 ? 44100.0 : 96000.0, 256 + 64 * i);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + i, static_cast<juce::uint8> (100)), 3);
        p->processBlock (buffer, midi);
        if (i % 2 == 0)
            p->releaseResources();
    }
}
