#pragma once

#include "PowerSpectrum.h"

#include <algorithm>
#include <cmath>
#include <vector>

// How a sound unfolds, as an ear compares two: its level in third-octave bands from 25 Hz to
// 20 kHz in frames of 50 ms, each cell in dB below the sound's own loudest cell, floored. Two
// sounds differ by the mean absolute difference of their cells where either is within
// kHeardDb of its peak: a level change alone makes no difference, a changed spectrum or
// envelope does.
namespace cells
{
constexpr int kBands = 30;          // band 16 is 1 kHz
constexpr double kFrameSeconds = 0.05;
constexpr double kFloorDb = -60.0;
constexpr double kHeardDb = -50.0;

inline double bandCentre (int band) { return 1000.0 * std::pow (2.0, (band - 16) / 3.0); }

// The cells of a mono signal, frame by frame, band by band within a frame. Each frame is a
// Hann window of about 85 ms centred on it (long enough for the low bands); a bin counts
// towards a band by the part of its width that lies inside the band.
inline std::vector<double> bandCells (const std::vector<float>& signal, double rate)
{
    const size_t hop = static_cast<size_t> (kFrameSeconds * rate);
    const size_t n = spectrum::frameLength (rate);
    const double binHz = rate / static_cast<double> (n);
    const size_t frames = signal.size() / hop;
    std::vector<double> out;
    out.reserve (frames * kBands);
    for (size_t f = 0; f < frames; ++f)
    {
        const auto power = spectrum::framePower (signal, static_cast<long> (f * hop + hop / 2), n);
        for (int b = 0; b < kBands; ++b)
        {
            const double lo = bandCentre (b) * std::pow (2.0, -1.0 / 6.0) / binHz;
            const double hi = bandCentre (b) * std::pow (2.0, 1.0 / 6.0) / binHz;
            double sum = 0.0;
            for (size_t k = static_cast<size_t> (std::max (0.0, std::floor (lo - 0.5))); k < power.size() && static_cast<double> (k) - 0.5 < hi; ++k)
            {
                const double overlap = std::min (hi, static_cast<double> (k) + 0.5) - std::max (lo, static_cast<double> (k) - 0.5);
                if (overlap > 0.0)
                    sum += power[k] * overlap;
            }
            out.push_back (10.0 * std::log10 (std::max (sum, 1e-30)));
        }
    }
    const double peak = out.empty() ? 0.0 : *std::max_element (out.begin(), out.end());
    for (auto& c : out)
        c = std::max (kFloorDb, c - peak);
    return out;
}

inline double distance (const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    int count = 0;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        if (a[i] > kHeardDb || b[i] > kHeardDb)
        {
            sum += std::fabs (a[i] - b[i]);
            ++count;
        }
    return count > 0 ? sum / count : 0.0;
}
} // namespace cells
