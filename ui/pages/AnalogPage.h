#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The ANALOG page: the analog layer.
class AnalogPage : public XPage
{
public:
    using XPage::XPage;
};
} // namespace kvui
