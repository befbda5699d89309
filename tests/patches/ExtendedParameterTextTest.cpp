/*
 * Checks how parameter values are turned into display text. A table of row, value and expected
 * text covers the units, signs, name lists and fallbacks; further tests feed extreme values and
 * tiny buffers, since the formatter writes into memory and a size given by its caller. The last
 * test covers the lookups for names and arpeggio steps, including indexes outside their lists.
 */
#include "patches/ExtendedParameterText.h"
#include "engine/params/ExtendedParameters.h"
#include "engine/dx7/OperatorWaves.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string textOf (int index, int value)
{
    // Roomy enough that no expected text is cut; the returned string is a copy, so the local
    // buffer may go.
    char buffer[64];
    formatExtendedParameterValue (index, value, buffer, sizeof (buffer));
    return buffer;
}
} // namespace

TEST (ExtendedParameterText, ValueTexts)
{
    using namespace xparam;
    // Stored numbers often carry an offset or scale: CBAS 30 is (30 - 24) / 2 = +3.0 dB, COUT
    // counts tenths of a dB, O1 hundredths of a Hz, and PWHL is shown relative to 8192. Units
    // change with size, as between FCUT 71 and 72. A value outside a name list gives "?", while a
    // row outside the table is read as an operator wave.
    const struct { int row; int value; const char* text; } cases[] = {
        { FCUT, 127, "19.9 kHz" }, { FCUT, 0, "21 Hz" }, { AFCT, 104, "5.7 kHz" }, { FCUT, 71, "961 Hz" }, { FCUT, 72, "1.0 kHz" },
        { M11, 42, "42" },
        { FRES, 50, "50 %" },
        { MBRT, 5, "+5" }, { MBRT, -5, "-5" }, { MBRT, 0, "+0" },
        { ADET, 12, "12 ct" },
        { CBAS, 24, "+0.0 dB" }, { CBAS, 30, "+3.0 dB" }, { CBAS, 0, "-12.0 dB" },
        { FEA, 0, "0 ms" }, { FEA, 127, "20.00 s" }, { FEA, 1, "1 ms" }, { FED, 70, "172 ms" }, { FED, 91, "992 ms" }, { FED, 92, "1.08 s" },
        { VBRT, 0, "0.05 Hz" }, { VBRT, 127, "30.00 Hz" },
        { W1, 0, operatorWaveName (0) }, { W6, 26, operatorWaveName (26) },
        { FMOD, 0, "Off" }, { FMOD, 6, "HP 24" }, { FMOD, 7, "?" }, { AFMD, -1, "?" },
        { AWAV, 3, "Super Saw" }, { ASTY, 2, "-2 Oct Pls" }, { ASTY, 3, "?" }, { L2SH, 4, "S&H" },
        { MXON, 1, "On" }, { MXON, 0, "Off" }, { CLIM, -7, "On" },
        { DLTM, 375, "375 ms" },
        { AOCT, -1, "-1 oct" }, { AOCT, 2, "+2 oct" },
        { VPLY, 16, "16" },
        { COUT, -240, "-24.0 dB" }, { CLCL, -3, "-0.3 dB" }, { CLGN, 0, "+0.0 dB" },
        { FECA, 0, "Linear" }, { FECD, 5, "Exp 5" }, { FECR, -3, "Log 3" },
        { DLSY, 0, "Free" }, { DLSY, 9, "1/2" }, { DLSY, 10, "?" },
        { PWHL, 8192, "+0" }, { PWHL, 0, "-8192" }, { PWHL, 16383, "+8191" }, { MWHL, 64, "64" },
        { AENM, 0, "Follow FM" }, { AENM, 1, "Own ADSR" },
        { P1, -30, "L30" }, { P1, 0, "C" }, { P1, 100, "R100" },
        { O1, 1250, "+12.50 Hz" }, { O2, -5000, "-50.00 Hz" },
        { B1, 12, "+12 dB" },
        { ARMD, 0, "Up" }, { ARMD, 19, "Inside Out" }, { ARMD, 20, "?" },
        { ARRT, 5, "1/16" }, { ARRT, 9, "1/8 D" }, { ARVL, 2, "Accent" },
        { 200, 0, operatorWaveName (0) }, { -1, 3, operatorWaveName (3) },
    };
    // Rows 200 and -1 would index outside the table, so the failure message borrows the name of
    // row 0.
    for (const auto& c : cases)
        EXPECT_EQ (textOf (c.row, c.value), c.text) << extendedParameterTable[c.row >= 0 && c.row < 159 ? c.row : 0].name << " " << c.value;
}

TEST (ExtendedParameterText, ExtremeValuesStayInTheBuffer)
{
    // Values outside a row's range arrive from callers that have not clamped yet.
    for (int row = -1; row <= 159; ++row)
        for (int value : { INT32_MIN, -1, 0, 1, INT32_MAX })
        {
            // The longest text checked below, "Log 2147483648", takes 14 characters and a
            // terminator, so 16 bytes hold it.
            char buffer[16];
            formatExtendedParameterValue (row, value, buffer, sizeof (buffer));
            ASSERT_LT (std::string (buffer).size(), sizeof (buffer)) << row << " " << value;
        }
    // The magnitude of INT32_MIN does not fit in an int, so dropping the sign must not rely on
    // plain int negation.
    EXPECT_EQ (textOf (xparam::FECA, INT32_MIN), "Log 2147483648");
    EXPECT_EQ (textOf (xparam::P1, INT32_MIN), "L2147483648");
}

TEST (ExtendedParameterText, ShortBufferIsCut)
{
    // Filled without a terminator, so the string read back ends only if the formatter wrote a
    // zero: three characters of "19.9 kHz" and the terminator.
    char buffer[4] = { 'x', 'x', 'x', 'x' };
    formatExtendedParameterValue (xparam::FCUT, 127, buffer, 4);
    EXPECT_EQ (std::string (buffer), "19.");
    char one[1] = { 'x' };
    formatExtendedParameterValue (xparam::FCUT, 127, one, 1);
    EXPECT_EQ (one[0], '\0');
    // Size 0 leaves no room even for a terminator, so nothing may be written; a null buffer is
    // accepted whatever its size.
    char untouched[2] = { 'x', 'y' };
    formatExtendedParameterValue (xparam::FCUT, 127, untouched, 0);
    formatExtendedParameterValue (xparam::FCUT, 127, nullptr, 16);
    EXPECT_EQ (untouched[0], 'x');
}

TEST (ExtendedParameterText, LabelsAndArpSteps)
{
    // One index drives all four lookups. Outside the list, type and wave names give "?", while the
    // two control labels fall back to general words.
    const struct { int wave; const char* type; const char* wave_; const char* color; const char* ctrl2; } cases[] = {
        { 0, "Off", "Saw", "Saw+Pulse", "Pulse W." },
        { 1, "LP 24", "Pulse", "Pulse Width", "-" },
        { 3, "BP 12", "Super Saw", "Detune", "Side Mix" },
        { 5, "Notch", "X-Mod", "Mod Pitch", "Ring Mix" },
        { 6, "HP 24", "?", "Color", "Ctrl 2" },
        { -1, "?", "?", "Color", "Ctrl 2" },
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ (getFilterTypeName (c.wave), c.type) << c.wave;
        EXPECT_STREQ (getAnalogWaveName (c.wave), c.wave_) << c.wave;
        EXPECT_STREQ (getAnalogColorName (c.wave), c.color) << c.wave;
        EXPECT_STREQ (getAnalogCtrl2Name (c.wave), c.ctrl2) << c.wave;
    }
    const int steps[] = { 4000, 2000, 1000, 500, 333, 250, 167, 125, 1500, 750 };
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ (getArpRateMs (r), steps[r]) << r;
    // An unknown rate falls back to 250 ms, the same step as index 5.
    EXPECT_EQ (getArpRateMs (10), 250);
    EXPECT_EQ (getArpRateMs (-1), 250);
}
