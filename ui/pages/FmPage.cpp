#include "FmPage.h"

#include "FmxView.h"

namespace kvui
{
FmPage::FmPage (VantuAudioProcessor* p) : XPage (p)
{
    fmxView = addView (std::make_unique<FmxView> (p), { 4, 4, 858, 576 });
    fmxView->onEdit = [] {};
    fmxView->setVisible (false);
}

void FmPage::refresh()
{
    XPage::refresh();
    const bool fmx = fmxView->refreshControls();
    fmxView->setVisible (fmx);
    if (fmx)
        fmxView->toFront (false);
}
} // namespace kvui
