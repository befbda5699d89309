/*
 * Runs two threads on one processor: one renders blocks with MIDI, while the test's own thread
 * acts as the message thread, calling timers by hand as it builds and destroys 50 editors. The
 * loop itself checks no values; it has to get through without a crash or a hang, and the state
 * left after the last editor is checked at the end.
 */
#include "ProcessorTestSupport.h"
#include "UiTestSupport.h"

#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/SettingsBox.h"
#include "ui/WheelsPanel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Editors open and close while the audio thread renders and changes programs under them, with
// their overlays open and their wheels dragged.
TEST (EditorLifecycle, OpenAndCloseWhileRendering)
{
    kovratest::PreparedProcessor p;
    std::atomic<bool> stop { false };
    // Nothing may leave the test before the join: destroying a thread that is still joinable
    // terminates the process, and the lambda uses p and stop by reference.
    std::thread audio ([&] {
        for (int block = 0; ! stop.load(); ++block)
        {
            std::vector<kovratest::TimedMidi> events;
            if (block % 7 == 0)
                events.push_back ({ 0, juce::MidiMessage::programChange (1, block % 32) });
            if (block % 5 == 0)
                events.push_back ({ 10, kovratest::noteOn (1, 48 + block % 24) });
            if (block % 5 == 3)
                events.push_back ({ 10, juce::MidiMessage::allNotesOff (1) });
            p.block (256, events);
        }
    });

    for (int cycle = 0; cycle < 50; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> window (p->createEditorIfNeeded());
        auto& editor = dynamic_cast<VantuAudioProcessorEditor&> (*window);
        editor.getPages()->getPage (cycle % 8)->addKnob (67, 10, 10);
        editor.getHeader()->selectTab (cycle % 8);
        // The test does not release this note; closing the editor at the end of the cycle must, as
        // the last loop checks.
        p->onScreenKeyboardState.noteOn (1, 60 + cycle % 12, 0.8f);
        for (int tick = 0; tick < 3; ++tick)
        {
            editor.timerCallback();
            editor.getHeader()->timerCallback();
            editor.getPages()->timerCallback();
        }
        (void) uitest::snapshot (*editor.getHeader());
        (void) uitest::snapshot (*editor.getPages());
        p->serviceMessageThreadRequests();

        // Both overlays open, and a wheel dragged; every third editor closes mid-drag.
        editor.showSettingsBox();
        editor.showAboutBox();
        if (cycle % 10 == 0)
            (void) uitest::snapshot (*editor.getSettingsBox());
        auto& wheels = *editor.getWheels();
        const float x = cycle % 2 == 0 ? 10.0f : 40.0f;
        wheels.mouseDown (uitest::mouseAt (wheels, x, 20.0f));
        wheels.mouseDrag (uitest::mouseAt (wheels, x, static_cast<float> (cycle)));
        wheels.timerCallback();
        // Cycles 0, 3, 6 and so on up to 48 skip mouseUp, so the editor is destroyed with the drag
        // open; PWHL must still end at 8192.
        if (cycle % 3 != 0)
            wheels.mouseUp (uitest::mouseAt (wheels, x, 0.0f));
    }
    stop = true;
    audio.join();

    EXPECT_EQ (p->getExtendedParameter (xparam::PWHL), 8192);

    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (p->onScreenKeyboardState.isNoteOnForChannels (0xffff, note));
}
