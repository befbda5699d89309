#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Loudness as broadcast meters read it (ITU-R BS.1770): each channel K-weighted (a high
// shelf of +4 dB above about 1.7 kHz, then a high-pass at 38 Hz), mean squares over 400 ms
// blocks summed over the channels, in LUFS = -0.691 + 10 log10 (sum).
namespace loudness
{
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting for a sample rate, from their analogue prototypes (at
// 48 kHz they are the coefficients the recommendation tabulates).
inline Biquad shelfStage (double rate)
{
    const double k = std::tan (M_PI * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow (10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow (vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

inline Biquad highPassStage (double rate)
{
    const double k = std::tan (M_PI * 38.13547087602444 / rate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    return { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

inline double lufs (double meanSquareSum) { return -0.691 + 10.0 * std::log10 (std::max (meanSquareSum, 1e-20)); }

// Running sums of the K-weighted squares of all channels: sums[i] covers samples 0..i-1.
class Meter
{
public:
    Meter (const std::vector<std::vector<float>>& channels, double rate) : sampleRate (rate)
    {
        const size_t n = channels.empty() ? 0 : channels[0].size();
        sums.assign (n + 1, 0.0);
        std::vector<double> squares (n, 0.0);
        for (const auto& channel : channels)
        {
            Biquad shelf = shelfStage (rate), highPass = highPassStage (rate);
            for (size_t i = 0; i < n; ++i)
            {
                const double y = highPass.process (shelf.process (channel[i]));
                squares[i] += y * y;
            }
        }
        for (size_t i = 0; i < n; ++i)
            sums[i + 1] = sums[i] + squares[i];
    }

    // Mean square (summed over channels) of the block of `length` samples from `start`.
    double block (size_t start, size_t length) const
    {
        return (sums[start + length] - sums[start]) / static_cast<double> (length);
    }

    // The loudest 400 ms, stepped by 10 ms.
    double maxMomentary() const
    {
        const size_t length = blockLength(), step = static_cast<size_t> (sampleRate / 100.0);
        double best = 0.0;
        for (size_t start = 0; start + length < sums.size(); start += step)
            best = std::max (best, block (start, length));
        return lufs (best);
    }

    // Integrated loudness: 400 ms blocks overlapping by 75 %, those below -70 LUFS left out,
    // then those more than 10 LU below the mean of the rest.
    double integrated() const
    {
        const size_t length = blockLength(), step = length / 4;
        std::vector<double> blocks;
        for (size_t start = 0; start + length < sums.size(); start += step)
            if (lufs (block (start, length)) > -70.0)
                blocks.push_back (block (start, length));
        if (blocks.empty())
            return lufs (0.0);
        double mean = 0.0;
        for (const double b : blocks)
            mean += b;
        const double gate = lufs (mean / static_cast<double> (blocks.size())) - 10.0;
        double sum = 0.0;
        int count = 0;
        for (const double b : blocks)
            if (lufs (b) > gate)
            {
                sum += b;
                ++count;
            }
        return lufs (count > 0 ? sum / count : 0.0);
    }

private:
    size_t blockLength() const { return static_cast<size_t> (0.4 * sampleRate); }

    double sampleRate;
    std::vector<double> sums;
};
} // namespace loudness
