#pragma once

#include "Overlay.h"
#include "ui/look/Logo80s.h"

namespace kvui
{
// The ABOUT overlay over the whole canvas: logo, name, version, build width, what the synth
// is and who made it. Any click on it closes it. Message thread.
class AboutBox : public Overlay
{
public:
    static constexpr float kDimming = 0.6f;

    AboutBox();

    void paint (juce::Graphics&) override;
    void resized() override;

    // "Kovra  version 1.0.0   (64-bit)", with this build's version and pointer width.
    static juce::String titleLine();
    static const char* const description;
    static const char* const credits;

    Logo80s logo;
    juce::TextButton okButton { "OK" };
    juce::Label creditsText;
};
} // namespace kvui
