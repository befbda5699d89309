#pragma once

#include "engine/base/RelaxedAtomic.h"

#include <cstdint>

// Where one MIDI controller source (wheel, foot, breath, pressure) acts, and how strongly.
// Written by the settings and the state restore, read on the audio thread.
struct ControllerAssignment
{
    RelaxedAtomic<int32_t> range { 0 };  // 0..127, percent of the controller value
    RelaxedAtomic<bool> pitch { false };
    RelaxedAtomic<bool> amp { false };
    RelaxedAtomic<bool> egBias { false };
};
