#pragma once

#include <cmath>

namespace kovratest
{
// The frequency of a steady periodic signal from its upward zero crossings, each placed
// between two samples by linear interpolation, after the mean is removed. 0 when fewer than
// two crossings are found.
inline double measureFrequency (const float* x, int count, double sampleRate)
{
    double mean = 0.0;
    for (int i = 0; i < count; ++i)
        mean += x[i];
    mean /= count > 0 ? count : 1;

    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = 1; i < count; ++i)
    {
        const double a = x[i - 1] - mean, b = x[i] - mean;
        if (a < 0.0 && b >= 0.0)
        {
            last = (i - 1) + a / (a - b);
            if (crossings++ == 0)
                first = last;
        }
    }
    return crossings > 1 && last > first ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

// Cents from reference to frequency.
inline double centsBetween (double reference, double frequency)
{
    return 1200.0 * std::log2 (frequency / reference);
}
} // namespace kovratest
