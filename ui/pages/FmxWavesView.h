#pragma once

#include "FmxSoundAccess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class VantuAudioProcessor;

namespace kvui
{
// The waves of the FMX operators A-F, over the DX waves while the sound is an FMX program: a
// click steps an operator's wave forward through 1..32 and User, a right-click backward.
// Message thread.
class FmxWavesView : public juce::Component
{
public:
    explicit FmxWavesView (VantuAudioProcessor* processor);

    // The program to show, as the page read it.
    void show (FmxSoundCopy sound);

    // The wave number a click (backwards: a right-click) gives after c; 33 is never reached.
    static int steppedWave (int c, bool backwards) noexcept;
    // The label of operator i: its wave number as the program holds it (34 for User), its
    // name, and whether it is off.
    juce::String labelText (int i) const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    VantuAudioProcessor* const processor;
    std::optional<FmxSoundCopy> shown;

    JUCE_DECLARE_NON_COPYABLE (FmxWavesView)
};
} // namespace kvui
