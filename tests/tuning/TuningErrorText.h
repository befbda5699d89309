#pragma once

#include "tuning/TuningError.h"

#include <string>

// The message a reader or builder throws, or "" when it does not throw.
template <typename Read>
std::string errorOf (Read&& read)
{
    try
    {
        read();
    }
    catch (const Tunings::TuningError& e)
    {
        return e.what();
    }
    return {};
}
