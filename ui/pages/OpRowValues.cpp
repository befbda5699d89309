/*
 * Turns an operator's raw bytes, levels and drag distances into what its row shows, as plain
 * functions without state.
 */
#include "OpRowValues.h"

#include <cmath>

namespace kvui
{
namespace
{
constexpr int32_t kSilentLevel = 1036152;
constexpr double kLevelScale = 3.8759422e-9;  // a raw level above silence to 0..1
constexpr float kMeterFall = 0.8f;
constexpr int kLastWave = 26;
constexpr int kPixelsPerWave = 6;
} // namespace

juce::String operatorFrequencyText (int mode, int coarse, int fine)
{
    const double fineShare = static_cast<double> (fine) / 100.0;
    if (mode != 0)
    {
        // Coarse counts modulo 4, as 1, 10, 100 or 1000 Hz: coarse 5 with fine 50 is 10 * 3.162,
        // shown as "31.6 Hz".
        const double hz = std::pow (10.0, coarse % 4) * std::pow (10.0, fineShare);
        if (hz >= 1000.0)
            return juce::String (hz / 1000.0, 2) + " kHz";
        return juce::String (hz, hz < 10.0 ? 2 : 1) + " Hz";
    }
    const double ratio = (fineShare + 1.0) * (coarse == 0 ? 0.5 : static_cast<double> (coarse));
    return juce::String::formatted ("x %.2f", ratio);
}

float meterLevelAfter (float shown, int32_t rawLevel) noexcept
{
    // Widened to 64 bits first, so a very negative raw level cannot overflow the subtraction.
    const double v = static_cast<double> (juce::jmax<int64_t> (0, int64_t { rawLevel } - kSilentLevel)) * kLevelScale;
    return juce::jmax (kMeterFall * shown, static_cast<float> (std::sqrt (v)));
}

int waveAfterDrag (int startWave, int startY, int y) noexcept
{
    // The division truncates towards zero, so moves under 6 pixels either way keep the wave.
    return juce::jlimit (0, kLastWave, startWave + (startY - y) / kPixelsPerWave);
}
} // namespace kvui
