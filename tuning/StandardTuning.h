#pragma once

#include "TuningState.h"

#include <array>

// 12-tone equal temperament: key n is 50857777 + n * 1398101 for keys 0..127. The step is
// 2^24 / 12 with the fraction dropped, so twelve steps are 4 units short of an octave; the
// values come from this formula, as every stored DX7 sound expects.
class StandardTuning final : public TuningState
{
public:
    StandardTuning() noexcept;

    int32_t noteToLogFrequency (int key) const noexcept override;

private:
    std::array<int32_t, 128> table {};
};
