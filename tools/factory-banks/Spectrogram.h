#pragma once

#include "tests/support/PowerSpectrum.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <vector>

// A picture of a rendered sound for looking at: time across (one column per 5 ms), frequency
// up on a log scale from 30 Hz to 20 kHz with a faint line at every octave of C, level as
// colour over 90 dB below the loudest cell.
namespace spectrogram
{
// Black through violet, red and orange to pale yellow: every 15 dB a step the eye can tell.
inline juce::Colour heat (float v)
{
    static const juce::Colour stops[] = { juce::Colour (0xff000004), juce::Colour (0xff320a5e), juce::Colour (0xff781c6d),
                                          juce::Colour (0xffbb3754), juce::Colour (0xffed6925), juce::Colour (0xfffbb61a),
                                          juce::Colour (0xfffcffa4) };
    const float at = v * 6.0f;
    const int i = juce::jlimit (0, 5, static_cast<int> (at));
    return stops[i].interpolatedWith (stops[i + 1], at - static_cast<float> (i));
}

inline juce::Image draw (const std::vector<float>& signal, double rate, int height = 360)
{
    const size_t n = spectrum::frameLength (rate);
    const size_t hop = static_cast<size_t> (0.005 * rate);
    const int width = static_cast<int> (signal.size() / hop);
    const double lowHz = 30.0, highHz = 20000.0, binHz = rate / static_cast<double> (n);
    std::vector<float> cell (static_cast<size_t> (width * height));
    for (int x = 0; x < width; ++x)
    {
        const auto p = spectrum::framePower (signal, static_cast<long> (static_cast<size_t> (x) * hop), n, spectrum::Window::blackmanHarris);
        for (int y = 0; y < height; ++y)
        {
            const double f0 = lowHz * std::pow (highHz / lowHz, static_cast<double> (height - 1 - y) / height);
            const double f1 = lowHz * std::pow (highHz / lowHz, static_cast<double> (height - y) / height);
            const size_t k0 = static_cast<size_t> (f0 / binHz), k1 = std::max (k0 + 1, static_cast<size_t> (f1 / binHz));
            double m = 0.0;
            for (size_t k = k0; k < std::min (k1, p.size()); ++k)
                m = std::max (m, p[k]);
            cell[static_cast<size_t> (y * width + x)] = static_cast<float> (10.0 * std::log10 (std::max (m, 1e-20)));
        }
    }
    const float peak = cell.empty() ? 0.0f : *std::max_element (cell.begin(), cell.end());
    juce::Image image (juce::Image::RGB, std::max (width, 1), height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float v = juce::jlimit (0.0f, 1.0f, (cell[static_cast<size_t> (y * width + x)] - peak + 90.0f) / 90.0f);
            image.setPixelAt (x, y, heat (v));
        }
    for (double c = 32.703; c < highHz; c *= 2.0)
    {
        const int y = height - 1 - static_cast<int> (height * std::log (c / lowHz) / std::log (highHz / lowHz));
        for (int x = 0; x < width; x += 4)
            image.setPixelAt (x, y, juce::Colours::grey);
    }
    return image;
}
} // namespace spectrogram
