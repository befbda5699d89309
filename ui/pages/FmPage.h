#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
class FmxView;

// The FM page: the DX7 side of the sound (globals, LFO, pitch envelope, operators, matrix),
// and over it, while the sound is an FMX program, the FMX view.
class FmPage : public XPage
{
public:
    explicit FmPage (VantuAudioProcessor* processor);

    // The live operator meters; the page container calls it on every tick while the page
    // shows.
    void updateLiveViews() {}

    void refresh() override;

    FmxView* getFmxView() const noexcept { return fmxView; }

private:
    FmxView* fmxView = nullptr;  // owned by the views

    JUCE_DECLARE_NON_COPYABLE (FmPage)
};
} // namespace kvui
