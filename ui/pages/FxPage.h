#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The FX page: chorus, delay and reverb (their sends are on the EASY page), the output stage
// with its limiter and volume, and a large output scope. Message thread.
class FxPage : public XPage
{
public:
    explicit FxPage (VantuAudioProcessor* processor);
};
} // namespace kvui
