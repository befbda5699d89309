#pragma once

#include "Overlay.h"

namespace kvui
{
// The ABOUT overlay over the whole canvas. Message thread.
class AboutBox : public Overlay
{
public:
    static constexpr float kDimming = 0.6f;

    AboutBox() : Overlay (kDimming) {}
};
} // namespace kvui
