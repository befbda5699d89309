#pragma once

#include "engine/fmx/FmxProgram.h"

#include <memory>
#include <utility>

// An FMX program with its fixed-point values derived, shared as the voices hold it.
inline std::shared_ptr<xdsp::FmxProgram> prepared (xdsp::FmxProgram program)
{
    program.prepareFixedPoint();
    return std::make_shared<xdsp::FmxProgram> (std::move (program));
}

// The INIT FMX program (what a fresh program holds), prepared.
inline std::shared_ptr<xdsp::FmxProgram> initFmx()
{
    return prepared (xdsp::FmxProgram());
}
