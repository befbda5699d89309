#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The MOD page: vibrato, LFO 2, the global filter and the arpeggiator.
class ModPage : public XPage
{
public:
    using XPage::XPage;
};
} // namespace kvui
