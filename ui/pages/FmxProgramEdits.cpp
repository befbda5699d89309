/*
 * Converts between the bytes of an FMX program and the numbers that the view's knobs, matrix cells
 * and operator table work with. knobValue and setKnobValue mirror each other's sign rules, and
 * tableValue supplies the start value from which dragTableValue later works. Nothing here locks or
 * commits; the caller does that around these functions.
 */
#include "FmxProgramEdits.h"

#include <algorithm>
#include <cmath>

namespace kvui::fmxedit
{
namespace G = xdsp::FmxGlobal;
namespace M = xdsp::FmxModRow;

// The view makes its knobs in this order and finds them again by index. Kind 0 ignores the column,
// and a minimum below 0 also makes knobValue read the byte as signed.
const FmxKnobSpec fmxKnobSpecs[kNumKnobs] = {
    { "Z CUT", 0, G::filterCutoff, 0, 0, 100, 14, 246 },
    { "Z RES", 0, G::filterResonance, 0, 0, 100, 67, 246 },
    { "SPREAD", 0, G::filterSpread, 0, 0, 100, 120, 246 },
    { "Z ENV", 0, G::filterEnvAmount, 0, -100, 100, 173, 246 },
    { "MODE 1", 0, G::filterMode1, 0, 0, 100, 226, 246 },
    { "MODE 2", 0, G::filterMode2, 0, 0, 100, 279, 246 },
    { "SERIAL", 0, G::filterSerial, 0, 0, 100, 14, 306 },
    { "Z MIX", 0, G::filterMix, 0, 0, 100, 67, 306 },
    { "NOISE", 0, G::noiseLevel, 0, 0, 100, 120, 306 },
    { "N. CUT", 0, G::noiseCutoff, 0, 0, 100, 173, 306 },
    { "SAT GAIN", 0, G::saturatorGain, 0, 0, 100, 226, 306 },
    { "SAT LIM", 0, G::saturatorLimit, 0, 0, 100, 279, 306 },
    { "RATE 1", 0, G::lfo1Rate, 0, 0, 100, 14, 430 },
    { "DELAY 1", 0, G::lfo1Delay, 0, 0, 100, 67, 430 },
    { "RATE 2", 0, G::lfo2Rate, 0, 0, 100, 120, 430 },
    { "DELAY 2", 0, G::lfo2Delay, 0, 0, 100, 173, 430 },
    { "LFO1>PIT", 1, M::lfo1Depth, M::pitchColumn, -100, 100, 226, 430 },
    { "WHL>LFO1", 1, M::lfo1Wheel, M::pitchColumn, -100, 100, 279, 430 },
    { "LFO2>PIT", 1, M::lfo2Depth, M::pitchColumn, -100, 100, 14, 500 },
    { "PB UP", 1, M::bendUp, M::pitchColumn, 0, 48, 67, 500 },
    { "PB DOWN", 1, M::bendDown, M::pitchColumn, 0, 48, 120, 500 },
    { "PITCH EG", 0, G::pitchEnvAmount, 0, 0, 100, 173, 500 },
    { "TRANSP", 0, G::transpose, 0, -48, 48, 226, 500 },
    { "PORTA", 0, G::portamento, 0, 0, 100, 279, 500 },
    { "ANALOG", 0, G::analogDrift, 0, 0, 100, 748, 34 },
    { "DIGITAL", 0, G::digitalQuality, 0, 0, 100, 802, 34 },
};

int knobValue (const xdsp::FmxProgram& p, const FmxKnobSpec& s) noexcept
{
    if (s.kind == 1)
    {
        const int v = p.modTable[s.row][s.column];
        // The table holds a downward bend as a negative amount: -12 there shows as 12.
        return s.row == M::bendDown ? -v : v;
    }
    return s.minimum < 0 ? p.signedGlobal (s.row) : p.global (s.row);
}

void setKnobValue (xdsp::FmxProgram& p, const FmxKnobSpec& s, int value) noexcept
{
    if (s.kind == 1)
    {
        // Mirror of knobValue: PB DOWN at 12 is stored as -12, so 0..48 becomes -48..0 and fits
        // the signed byte.
        p.modTable[s.row][s.column] = static_cast<int8_t> (s.row == M::bendDown ? -value : value);
        return;
    }
    // A negative value wraps into the unsigned byte, -30 becoming 226; knobValue gets the sign
    // back through signedGlobal.
    p.globals[s.row] = static_cast<uint8_t> (value);
    if (s.row == G::filterResonance)
        p.globals[G::filterResonance2] = static_cast<uint8_t> (value);
}

int nearest (double v) noexcept
{
    return static_cast<int> (std::round (v));
}

double tableValue (const xdsp::FmxProgram& p, int unit, int column) noexcept
{
    switch (column)
    {
        case onColumn: return p.unitOn[unit];
        case waveColumn: return p.unitWave[unit];
        case ratioColumn: return p.ratio[unit];
        case offsetColumn: return p.offsetHz[unit];
        case velocityColumn: return p.velocitySens[unit];
        case keyRateColumn: return p.keyRate[unit];
        default: return 0.0;
    }
}

int matrixDragValue (double start, double d, bool fine, bool panColumn) noexcept
{
    // Counted from the value at the press, not from the last step, so rounding does not pile up:
    // from 40, 30 pixels give 60, or 48 when fine (47.5 rounded).
    return std::clamp (nearest (d / (fine ? 4.0 : 1.5) + start), panColumn ? -100 : 0, 100);
}

void dragTableValue (xdsp::FmxProgram& p, int unit, int column, double start, double d, bool fine) noexcept
{
    // Velocity and key rate share this step and ignore fine.
    const auto signedByte = [&] { return static_cast<int8_t> (std::clamp (nearest (d / 1.5 + start), -100, 100)); };
    switch (column)
    {
        case waveColumn:
        {
            // 33 has no table of its own: the drag goes from 32 straight to the user wave.
            const int wave = std::clamp (nearest (d / 6.0 + start), 1, 34);
            // From 32, 6 pixels up make 33, stored as 34; from 34, 12 pixels down make 32.
            p.unitWave[unit] = static_cast<uint8_t> (wave >= 33 ? 34 : wave);
            break;
        }
        // 100 pixels change the ratio by 1, or by 0.1 when fine.
        case ratioColumn: p.ratio[unit] = static_cast<float> (std::clamp (start + d * (fine ? 0.001 : 0.01), 0.0, 64.0)); break;
        case offsetColumn: p.offsetHz[unit] = static_cast<float> (std::clamp (start + d * (fine ? 0.001 : 0.02), -100.0, 100.0)); break;
        case velocityColumn: p.velocitySens[unit] = signedByte(); break;
        case keyRateColumn: p.keyRate[unit] = signedByte(); break;
        default: break;
    }
}

void resetTableValue (xdsp::FmxProgram& p, int unit, int column) noexcept
{
    const bool operatorUnit = unit < xdsp::kFmxOperators;
    // Ratio and offset reset for operators alone. A ratio of 1.3 doubles to 2.6, rounds to 3 and
    // halves to 1.5; 0.2 rounds to 0 and is lifted to 0.5.
    if (column == ratioColumn && operatorUnit)
        p.ratio[unit] = static_cast<float> (std::max (0.5, std::round (p.ratio[unit] * 2.0) / 2.0));
    else if (column == offsetColumn && operatorUnit)
        p.offsetHz[unit] = 0.0f;
    else if (column == velocityColumn)
        p.velocitySens[unit] = 0;
    else if (column == keyRateColumn)
        p.keyRate[unit] = 0;
}
} // namespace kvui::fmxedit
