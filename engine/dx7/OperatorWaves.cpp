/*
 * Turns a wave number into its constant sample table or its display names, with bounds checks so
 * that an unknown number gives null or "?" rather than a read outside an array.
 */
#include "OperatorWaves.h"

namespace
{
struct WaveName
{
    const char* longName;
    const char* shortName;
};

// Indexed by wave number, so row order must follow that numbering; a row left out would still
// compile and leave null names at the end.
constexpr WaveName kNames[opwave::kNumWaves] = {
    { "Sine", "SIN" },           { "Half Sine", "HALF" },     { "Abs Sine", "ABS" },
    { "Quarter Sine", "QRT" },   { "Alt Sine", "ALT" },       { "Camel Sine", "CAML" },
    { "Triangle", "TRI" },       { "Saw", "SAW" },            { "Square", "SQR" },
    { "Pulse 25%", "P25" },      { "Sine + Octave", "S+O" },  { "Sine + 3rd", "S+3" },
    { "Soft Saw", "SSAW" },      { "Soft Square", "SSQR" },   { "Pinched Sine", "PNCH" },
    { "Formant", "FORM" },       { "Pulse 12%", "P12" },      { "Organ 1+2+3", "ORG" },
    { "Odd Harmonics", "ODD" },  { "Even Harmonics", "EVEN" }, { "Sine Squared", "SIN2" },
    { "Trapezoid", "TRAP" },     { "Soft Pulse", "SPLS" },    { "Formant 2", "FRM2" },
    { "Formant 3", "FRM3" },     { "Harmonic Stack", "STCK" }, { "User", "USER" },
};
} // namespace

const int32_t* getOperatorWaveTable (int wave)
{
    if (wave < 1 || wave > opwave::kTableWaves)
        return nullptr;
    // Sine has no row in the data, so wave 1 reads row 0 and wave 25 row 24.
    return operatorWaveData[wave - 1];
}

const char* operatorWaveName (int wave) noexcept
{
    return wave >= 0 && wave < opwave::kNumWaves ? kNames[wave].longName : "?";
}

const char* operatorWaveShortName (int wave) noexcept
{
    return wave >= 0 && wave < opwave::kNumWaves ? kNames[wave].shortName : "?";
}
