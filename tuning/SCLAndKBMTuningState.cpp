#include "SCLAndKBMTuningState.h"

#include <cstdint>
#include <limits>

namespace
{
// Text can put anything into the table (a reference frequency of 0, huge cents, a ratio of
// opposite signs), so the conversion to int32 saturates and gives NaN a fixed value.
int32_t toLogFrequency (double x) noexcept
{
    if (x != x)
        return SCLAndKBMTuningState::notANumberLogFrequency;
    if (x >= static_cast<double> (std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (x <= static_cast<double> (std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t> (x); // toward zero
}
} // namespace

int32_t SCLAndKBMTuningState::noteToLogFrequency (int key) const noexcept
{
    const int index = key < Tunings::TuningTable::lowestKey ? 0
                    : key > Tunings::TuningTable::lowestKey + Tunings::TuningTable::keyCount - 1
                        ? Tunings::TuningTable::keyCount - 1
                        : key - Tunings::TuningTable::lowestKey;
    return toLogFrequency (16777216.0 * table.logFrequency[static_cast<size_t> (index)] + 50857777.0);
}
