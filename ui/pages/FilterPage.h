#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The FILTER page: the voice filter and its envelope.
class FilterPage : public XPage
{
public:
    using XPage::XPage;
};
} // namespace kvui
