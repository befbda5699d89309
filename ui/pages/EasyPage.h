#pragma once

#include "ui/framework/XPage.h"

namespace kvui
{
// The EASY page: the macros that reshape a DX patch without changing its stored voice,
// voices and unison, the analog output stage and the effect sends, with a quick guide, the
// carrier envelopes and the output scope. Message thread.
class EasyPage : public XPage
{
public:
    explicit EasyPage (VantuAudioProcessor* processor);
};
} // namespace kvui
