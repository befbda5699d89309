/*
 * Computes all 128 values once, so a query is just a clamp and an array read; key 60, for example,
 * holds 134743837.
 */
#include "StandardTuning.h"

StandardTuning::StandardTuning() noexcept
{
    for (int n = 0; n < 128; ++n)
        table[static_cast<size_t> (n)] = 50857777 + n * 1398101;
}

int32_t StandardTuning::noteToLogFrequency (int key) const noexcept
{
    const int k = key < 0 ? 0 : (key > 127 ? 127 : key);
    return table[static_cast<size_t> (k)];
}

std::shared_ptr<TuningState> makeStandardTuning()
{
    return std::make_shared<StandardTuning>();
}
