#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The MOD page: the vibrato (apart from the DX7 LFO), the second LFO with its destinations
// and a picture of its shape, the global filter over the whole mix, and the arpeggiator.
// Message thread.
class ModPage : public XPage
{
public:
    explicit ModPage (VantuAudioProcessor* processor);
};
} // namespace kvui
