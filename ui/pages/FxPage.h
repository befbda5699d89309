#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The FX page: the master effects and the output.
class FxPage : public XPage
{
public:
    using XPage::XPage;
};
} // namespace kvui
