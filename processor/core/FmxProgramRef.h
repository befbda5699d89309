#pragma once

#include "engine/fmx/FmxProgram.h"

#include <memory>

// The live FMX program as it travels to the audio thread: a small holder, so that the
// hand-over's retired objects are holders and never the programs themselves. Programs are
// kept alive by the SharedKeeper alone, which frees one once nobody else holds it; a
// hand-over that kept a program directly would hold it as long as the keeper does, and
// neither would ever let go.
struct FmxProgramRef
{
    std::shared_ptr<xdsp::FmxProgram> program;  // null: a DX sound
};
