#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The level of a rendered note over time, as the measures of its envelope read it: 50 ms RMS
// stepped by 10 ms, in dB, and what it tells about the note.
namespace contour
{
constexpr double kWindowSeconds = 0.05;
constexpr double kStepSeconds = 0.01;

inline double decibels (double amplitude) { return 20.0 * std::log10 (std::max (amplitude, 1e-10)); }

// Level of the window starting at each step, of one channel or (several given) their sum of
// squares.
inline std::vector<double> levels (const std::vector<const std::vector<float>*>& channels, double rate)
{
    const size_t window = static_cast<size_t> (kWindowSeconds * rate), step = static_cast<size_t> (kStepSeconds * rate);
    const size_t n = channels.front()->size();
    std::vector<double> sums (n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
    {
        double s = 0.0;
        for (const auto* c : channels)
            s += static_cast<double> ((*c)[i]) * (*c)[i];
        sums[i + 1] = sums[i] + s;
    }
    std::vector<double> out;
    for (size_t start = 0; start + window <= n; start += step)
        out.push_back (decibels (std::sqrt ((sums[start + window] - sums[start]) / static_cast<double> (window))));
    return out;
}

inline size_t stepAt (double seconds) { return static_cast<size_t> (std::lround (seconds / kStepSeconds)); }

// The deepest fall between [from, to) seconds that comes back: at each step, how far the
// level lies below the lower of its loudest in the second before and the loudest in the
// second after (both within the span). Only falls from a level within `rangeDb` of the
// note's peak count.
inline double deepestDip (const std::vector<double>& level, double from, double to, double rangeDb)
{
    if (level.empty())
        return 0.0;
    const double peak = *std::max_element (level.begin(), level.end());
    const size_t first = stepAt (from), last = std::min (stepAt (to), level.size()), second = stepAt (1.0);
    double deepest = 0.0;
    for (size_t t = first + 1; t + 1 < last; ++t)
    {
        const double before = *std::max_element (level.begin() + static_cast<long> (std::max (first, t > second ? t - second : 0)),
                                                  level.begin() + static_cast<long> (t));
        const double after = *std::max_element (level.begin() + static_cast<long> (t + 1),
                                                 level.begin() + static_cast<long> (std::min (last, t + 1 + second)));
        if (before < peak - rangeDb)
            continue;
        deepest = std::max (deepest, std::min (before, after) - level[t]);
    }
    return deepest;
}

// A struck or plucked note: held, it never comes back within `withinDb` of its peak after
// `afterSeconds`.
inline bool diesAway (const std::vector<double>& level, double afterSeconds, double withinDb)
{
    if (level.empty())
        return true;
    const double peak = *std::max_element (level.begin(), level.end());
    const size_t from = std::min (stepAt (afterSeconds), level.size());
    return std::all_of (level.begin() + static_cast<long> (from), level.end(), [&] (double l) { return l < peak - withinDb; });
}

// How far (dB) the largest sample-to-sample change in the first `headSeconds` of sound
// stands above the largest in the `bodySeconds` after: a step at note-on stands far above
// what the waveform does once it runs. The sound starts at the first sample above -120 dBFS.
inline double onsetStep (const std::vector<float>& x, double rate, double headSeconds = 0.002, double bodySeconds = 0.048)
{
    size_t start = 0;
    while (start < x.size() && std::fabs (x[start]) <= 1e-6f)
        ++start;
    const size_t head = static_cast<size_t> (headSeconds * rate), body = static_cast<size_t> (bodySeconds * rate);
    auto largestChange = [&] (size_t from, size_t to) {
        double largest = 0.0;
        for (size_t i = std::max<size_t> (from, 1); i < std::min (to, x.size()); ++i)
            largest = std::max (largest, static_cast<double> (std::fabs (x[i] - x[i - 1])));
        return largest;
    };
    if (start >= x.size())
        return -200.0;
    return decibels (largestChange (start, start + head)) - decibels (largestChange (start + head, start + head + body));
}
} // namespace contour
