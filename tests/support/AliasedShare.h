#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Aliasing, told by comparing a note rendered at one rate with the same note at twice the
// rate: what the lower rate folds back from above its band stands above the higher rate's
// spectrum there. Spectra are powers per bin of equal width (frames of equal length).
namespace spectrum
{
// Each bin replaced by the mean of the bins within `reach` of it.
inline std::vector<double> localMeans (const std::vector<double>& power, size_t reach)
{
    std::vector<double> sums (power.size() + 1, 0.0), out (power.size());
    for (size_t k = 0; k < power.size(); ++k)
        sums[k + 1] = sums[k] + power[k];
    for (size_t k = 0; k < power.size(); ++k)
    {
        const size_t from = k < reach ? 0 : k - reach, to = std::min (power.size(), k + reach + 1);
        out[k] = (sums[to] - sums[from]) / static_cast<double> (to - from);
    }
    return out;
}

// Each bin replaced by the largest within `reach` bins of it.
inline std::vector<double> localPeaks (const std::vector<double>& power, size_t reach)
{
    std::vector<double> out (power.size(), 0.0);
    for (size_t k = 0; k < power.size(); ++k)
        out[k] = *std::max_element (power.begin() + static_cast<long> (k < reach ? 0 : k - reach),
                                    power.begin() + static_cast<long> (std::min (power.size(), k + reach + 1)));
    return out;
}

// The share (dB) of `low`'s power from 50 Hz up that stands 10 dB or more above `high`.
// Both spectra are first averaged over 105 Hz, as noise, whose single bins scatter by 10 dB
// and more from render to render, would otherwise stand above its reference by chance. A bin
// of `low` then counts when it stands 10 dB above the reference within 50 Hz of it and above
// the reference's mean within 470 Hz: a partial that only the lower rate has stands out. Both
// count from 50 Hz up, clear of the slow offset that FM can give a note, which no one hears.
inline double aliasedShareDb (const std::vector<double>& low, const std::vector<double>& high, double binHz)
{
    const auto reach = static_cast<size_t> (std::lround (47.0 / binHz)), wide = static_cast<size_t> (std::lround (470.0 / binHz));
    const auto p = localMeans (low, reach);
    const auto peaks = localPeaks (localMeans (high, reach), reach), means = localMeans (high, wide);
    double total = 0.0, above = 0.0;
    for (size_t k = static_cast<size_t> (std::ceil (50.0 / binHz)); k < std::min (p.size(), high.size()); ++k)
    {
        total += p[k];
        if (p[k] >= 10.0 * std::max (peaks[k], means[k]))
            above += p[k];
    }
    return 10.0 * std::log10 (std::max (above, 1e-30) / std::max (total, 1e-30));
}
} // namespace spectrum
