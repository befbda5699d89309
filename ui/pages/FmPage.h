#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The FM page: the DX7 side of the sound (globals, LFO, pitch envelope, operators, matrix).
class FmPage : public XPage
{
public:
    using XPage::XPage;

    // The live operator meters; the page container calls it on every tick while the page
    // shows.
    void updateLiveViews() {}
};
} // namespace kvui
