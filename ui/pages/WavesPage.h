#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The WAVES page: the operator waves and the user wave. Repainted on every tick while shown.
class WavesPage : public XPage
{
public:
    using XPage::XPage;
};
} // namespace kvui
