#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

// Power spectra of rendered sound, for the measures that listen to it: an in-place radix-2
// FFT and Hann-windowed frames. A frame's power is scaled by the window's sum squared, so a
// sine of amplitude A reads A^2 / 4 in its bin at every frame length: two renders at different
// rates compare bin by bin when their frames last equally long.
namespace spectrum
{
inline void fft (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double turn = -2.0 * M_PI / static_cast<double> (len);
        const std::complex<double> w (std::cos (turn), std::sin (turn));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> wk (1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k, wk *= w)
            {
                const auto a = x[i + k];
                const auto b = x[i + k + len / 2] * wk;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
}

// The smallest power of two not below n.
inline size_t powerOfTwoAtLeast (size_t n)
{
    size_t size = 1;
    while (size < n)
        size <<= 1;
    return size;
}

// The analysis frame of the factory measures and pictures at a rate: about 85 ms, a power of
// two, so that a bin is narrower than the gap between low harmonics.
inline size_t frameLength (double rate)
{
    return powerOfTwoAtLeast (static_cast<size_t> (0.085 * rate));
}

// Hann for measuring; Blackman-Harris, whose side lobes lie 92 dB down, for pictures that
// show 90 dB.
enum class Window
{
    hann,
    blackmanHarris
};

inline double windowAt (Window window, size_t i, size_t n)
{
    const double t = 2.0 * M_PI * static_cast<double> (i) / static_cast<double> (n);
    if (window == Window::hann)
        return 0.5 - 0.5 * std::cos (t);
    return 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2.0 * t) - 0.01168 * std::cos (3.0 * t);
}

// Bins 0..n/2 of one frame of n samples (a power of two) centred on sample `centre`; samples
// outside the signal count as silence.
inline std::vector<double> framePower (const std::vector<float>& signal, long centre, size_t n, Window window = Window::hann)
{
    std::vector<std::complex<double>> x (n);
    double windowSum = 0.0;
    const long first = centre - static_cast<long> (n / 2);
    for (size_t i = 0; i < n; ++i)
    {
        const double w = windowAt (window, i, n);
        windowSum += w;
        const long at = first + static_cast<long> (i);
        if (at >= 0 && at < static_cast<long> (signal.size()))
            x[i] = w * signal[static_cast<size_t> (at)];
    }
    fft (x);
    std::vector<double> power (n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
        power[k] = std::norm (x[k]) / (windowSum * windowSum);
    return power;
}

// The mean power of half-overlapping frames of n samples that lie within [begin, end).
inline std::vector<double> averagePower (const std::vector<float>& signal, size_t begin, size_t end, size_t n)
{
    std::vector<double> sum (n / 2 + 1, 0.0);
    int frames = 0;
    end = std::min (end, signal.size());
    for (size_t start = begin; start + n <= end; start += n / 2, ++frames)
    {
        const auto p = framePower (signal, static_cast<long> (start + n / 2), n);
        for (size_t k = 0; k < sum.size(); ++k)
            sum[k] += p[k];
    }
    for (auto& s : sum)
        s /= std::max (frames, 1);
    return sum;
}

// The power-weighted mean frequency of the bins from 20 Hz up, in Hz.
inline double centroid (const std::vector<double>& power, double binHz)
{
    double weighted = 0.0, total = 0.0;
    for (size_t k = 0; k < power.size(); ++k)
    {
        const double f = static_cast<double> (k) * binHz;
        if (f < 20.0)
            continue;
        weighted += f * power[k];
        total += power[k];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

// The share of the power from 20 Hz up that lies in bins from `lowHz` to below `highHz`.
inline double share (const std::vector<double>& power, double binHz, double lowHz, double highHz)
{
    double inside = 0.0, total = 0.0;
    for (size_t k = 0; k < power.size(); ++k)
    {
        const double f = static_cast<double> (k) * binHz;
        if (f < 20.0)
            continue;
        total += power[k];
        if (f >= lowHz && f < highHz)
            inside += power[k];
    }
    return total > 0.0 ? inside / total : 0.0;
}
} // namespace spectrum
