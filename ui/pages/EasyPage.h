#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The EASY page: macros, voices, character and sends, with carrier envelopes and a scope.
class EasyPage : public XPage
{
public:
    using XPage::XPage;
};
} // namespace kvui
