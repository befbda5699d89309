#pragma once

#include "Overlay.h"

class VantuAudioProcessor;

namespace kvui
{
// The SETUP overlay over the whole canvas. Message thread.
class SettingsBox : public Overlay
{
public:
    static constexpr float kDimming = 0.55f;

    explicit SettingsBox (VantuAudioProcessor* p) : Overlay (kDimming), processor (p) {}

    // Shows the processor's settings again; the editor calls it before showing the box.
    void refresh() {}

private:
    [[maybe_unused]] VantuAudioProcessor* const processor;
};
} // namespace kvui
