#include "PitchIncrementTable.h"

#include <algorithm>
#include <cmath>

void PitchIncrementTable::buildPitchIncrementTable (double sampleRate) noexcept
{
    ++builds;
    // A host can hand over any rate; keep the running product finite and positive.
    const double rate = std::isfinite (sampleRate) ? std::clamp (sampleRate, 1000.0, 1.0e6) : 44100.0;
    double y = 17592186044416.0 / rate;  // 2^44 / rate
    for (auto& e : entries)
    {
        e = static_cast<int64_t> (std::floor (y + 0.5));
        y *= 1.0006771306930664;  // the double nearest 2^(1/1024)
    }
}
