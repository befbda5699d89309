#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The FILTER page: the per-voice filter and its own envelope, with the filter's response and
// a draggable envelope. Message thread.
class FilterPage : public XPage
{
public:
    explicit FilterPage (VantuAudioProcessor* processor);
};
} // namespace kvui
