/*
 * Turns raw parameter values into display text through constant name tables and snprintf formats.
 * formatExtendedParameterValue takes the row's formatId from extendedParameterTable, and its
 * switch picks a number format, a curve or a name table; the small name getters read their tables
 * through the same range-checked lookup. No state is kept between calls, and the text goes into
 * the caller's buffer. An entry's position in a table is the value it stands for, so reordering a
 * table changes what a value shows.
 */
#include "ExtendedParameterText.h"

#include "engine/params/ExtendedParameters.h"
#include "engine/dx7/OperatorWaves.h"

#include <cmath>
#include <cstdio>

namespace
{
// N is deduced from the array, so the range check follows a table when entries are added; negative
// and too large values both give the fallback.
template <int N>
const char* lookup (const char* const (&names)[N], int i, const char* fallback = "?") noexcept
{
    return i >= 0 && i < N ? names[i] : fallback;
}

const char* const filterTypeNames[] = { "Off", "LP 24", "LP 12", "BP 12", "HP 12", "Notch", "HP 24" };
const char* const analogWaveNames[] = { "Saw", "Pulse", "Triangle", "Super Saw", "Sync", "X-Mod" };
const char* const subTypeNames[] = { "-1 Oct Sqr", "-2 Oct Sqr", "-2 Oct Pls" };
const char* const lfo2ShapeNames[] = { "Sine", "Triangle", "Saw", "Square", "S&H" };
const char* const delaySyncNames[] = { "Free", "1/32", "1/16", "1/16 D", "1/8 T", "1/8", "1/8 D", "1/4 T", "1/4", "1/2" };
const char* const arpModeNames[] = { "Up", "Down", "Up/Down", "Down/Up", "Up/Down+", "Down/Up+", "Random",
                                     "As Played", "Chord", "Converge", "Diverge", "Pinky Up", "Thumb Up", "Alberti",
                                     "Stutter Up", "Stutter Down", "Up 3 Steps", "Random Walk", "Up + Chord", "Inside Out" };
const char* const arpRateNames[] = { "1/1", "1/2", "1/4", "1/8", "1/8 T", "1/16", "1/16 T", "1/32", "1/4 D", "1/8 D" };
const char* const arpVelocityNames[] = { "As Played", "Fixed", "Accent" };
const char* const analogColorNames[] = { "Saw+Pulse", "Pulse Width", "Tri Mod", "Detune", "Sync Pitch", "Mod Pitch" };
const char* const analogCtrl2Names[] = { "Pulse W.", "-", "-", "Side Mix", "-", "Ring Mix" };
// Runs parallel to arpRateNames, with a quarter note at 1000 ms: dotted is 1.5 times the plain
// length (1500), a triplet two thirds (500 becomes 333). A new rate needs an entry in both tables
// and a higher bound in getArpRateMs.
const int arpRateMs[] = { 4000, 2000, 1000, 500, 333, 250, 167, 125, 1500, 750 };
} // namespace

const char* getFilterTypeName (int type) noexcept { return lookup (filterTypeNames, type); }
const char* getAnalogWaveName (int wave) noexcept { return lookup (analogWaveNames, wave); }
const char* getAnalogColorName (int wave) noexcept { return lookup (analogColorNames, wave, "Color"); }
const char* getAnalogCtrl2Name (int wave) noexcept { return lookup (analogCtrl2Names, wave, "Ctrl 2"); }

int getArpRateMs (int rate) noexcept
{
    return rate >= 0 && rate < 10 ? arpRateMs[rate] : 250;
}

void formatExtendedParameterValue (int index, int value, char* buffer, int bufferSize)
{
    if (buffer == nullptr || bufferSize < 1)
        return;
    const auto size = static_cast<size_t> (bufferSize);
    // Goes through "%s" so that a percent sign in a name would not be read as a format, and a long
    // name is cut to the buffer.
    const auto text = [&] (const char* s) { std::snprintf (buffer, size, "%s", s); };

    // Must precede the switch, which indexes the table with this number.
    if (index < 0 || index >= xparam::kNumRows)
        return text (operatorWaveName (value));

    const double v = value;
    switch (extendedParameterTable[index].formatId)
    {
        case 0:
            if (index == xparam::FCUT || index == xparam::AFCT)
            {
                // Spreads 0..127 over note numbers 16..135, with note 69 at 440 Hz: value 0 shows
                // "21 Hz" and 127 shows "19.9 kHz".
                const double hz = 440.0 * std::pow (2.0, (v * 119.0 / 127.0 + 16.0 - 69.0) / 12.0);
                if (hz < 1000.0)
                    std::snprintf (buffer, size, "%.0f Hz", hz);
                else
                    std::snprintf (buffer, size, "%.1f kHz", hz / 1000.0);
            }
            else
                std::snprintf (buffer, size, "%d", value);
            break;
        case 1: std::snprintf (buffer, size, "%d %%", value); break;
        case 2: std::snprintf (buffer, size, "%+d", value); break;
        case 3: std::snprintf (buffer, size, "%d ct", value); break;
        // Half-decibel steps around 24: 0 shows "-12.0 dB", 24 "+0.0 dB" and 48 "+12.0 dB".
        case 4: std::snprintf (buffer, size, "%+.1f dB", (v - 24.0) * 0.5); break;
        case 5:
        {
            // An exponential curve that reaches 20000 ms at 127, shown as "20.00 s". It would
            // start at 0.5 ms, so value 0 is set apart to mean exactly no time.
            const double ms = value == 0 ? 0.0 : std::pow (40000.0, v / 127.0) * 0.5;
            if (ms < 1000.0)
                std::snprintf (buffer, size, "%.0f ms", ms);
            else
                std::snprintf (buffer, size, "%.2f s", ms / 1000.0);
            break;
        }
        // Exponential from 0.05 Hz at 0 to 30.00 Hz at 127.
        case 6: std::snprintf (buffer, size, "%.2f Hz", std::pow (600.0, v / 127.0) * 0.05); break;
        case 7: text (operatorWaveName (value)); break;
        case 8: text (getFilterTypeName (value)); break;
        case 9: text (getAnalogWaveName (value)); break;
        case 10: text (lookup (subTypeNames, value)); break;
        case 11: text (lookup (lfo2ShapeNames, value)); break;
        case 12: text (value != 0 ? "On" : "Off"); break;
        case 14: std::snprintf (buffer, size, "%d ms", value); break;
        case 15: std::snprintf (buffer, size, "%+d oct", value); break;
        case 17: std::snprintf (buffer, size, "%+.1f dB", v / 10.0); break;
        case 18:
            if (value == 0)
                text ("Linear");
            else if (value > 0)
                std::snprintf (buffer, size, "Exp %d", value);
            else
                std::snprintf (buffer, size, "Log %.0f", -v);  // -INT_MIN has no int
            break;
        case 19: text (lookup (delaySyncNames, value)); break;
        case 20:
            // This row is centred on 8192, which shows "+0". The subtraction is done in double, so
            // a very low value cannot overflow an int.
            if (index == xparam::PWHL)
                std::snprintf (buffer, size, "%+.0f", v - 8192.0);
            else
                std::snprintf (buffer, size, "%d", value);
            break;
        case 21: text (value != 0 ? "Own ADSR" : "Follow FM"); break;
        case 22:
            if (value == 0)
                text ("C");
            else
                std::snprintf (buffer, size, "%s%.0f", value < 0 ? "L" : "R", std::fabs (v));
            break;
        case 23: std::snprintf (buffer, size, "%+.2f Hz", v / 100.0); break;
        case 24: std::snprintf (buffer, size, "+%d dB", value); break;
        case 25: text (lookup (arpModeNames, value)); break;
        case 26: text (lookup (arpRateNames, value)); break;
        case 27: text (lookup (arpVelocityNames, value)); break;
        default: std::snprintf (buffer, size, "%d", value); break;  // 16, and 13 which no row uses
    }
}
