/*
 * Describes each extended parameter by one constant table row and gives the row numbers names, so
 * that a plain int32 array of 159 values can be indexed, clamped and reset by the same numbers.
 * The constants in xparam and the order of extendedParameterTable must agree, and the compiler
 * does not check this. Data from a file goes from code to row through findExtendedParameterRow,
 * then through clampExtendedParameter with that row. The two wheel rows stand last, so a loop up
 * to kNumPatchRows covers exactly what a patch stores.
 */
#pragma once

#include <cstdint>

// The 159 extended parameters: everything a sound has beyond the 155 DX7 voice bytes.
// Header-only constant data so the engine, the FMX layers and the effects can read live
// values by row number without linking the patches library.
//
// A row's code is four ASCII characters padded with blanks; files store it as one
// little-endian int32 (getParameterCode). Rows 157 and 158 are the live wheel positions and
// are never stored with a patch.
struct ExtendedParameterInfo
{
    // Must hold at least four characters before the terminator, since getParameterCode reads
    // code[0] to code[3] without looking for the end. The blanks are part of the code: "W1"
    // without them would be read past its end.
    const char* code;
    const char* name;
    // Both limits are inclusive. In each row the default lies between them, which lets the reset
    // functions write defaults without clamping.
    int32_t minValue;
    int32_t maxValue;
    int32_t defaultValue;
    // Rows with the same id share a way of printing, not a range: id 17 serves -240..60, 0..120
    // and -120..0.
    int32_t formatId;  // 0..27, selects the value text
    // Spelled exactly as in extendedParameterGroups. Compare the text, not the pointers, because
    // equal string literals need not share an address.
    const char* group;
};

// Row numbers, named after the row codes. Runs of six count OP1 (or matrix row 1) first.
namespace xparam
{
// These runs start at OP1, while the blocks of a DX7 voice start at OP6. Block k therefore belongs
// to row W1 + 5 - k: block 0 is OP6 and uses row 5, W6.
constexpr int W1 = 0;
constexpr int W2 = 1;
constexpr int W3 = 2;
constexpr int W4 = 3;
constexpr int W5 = 4;
constexpr int W6 = 5;
// -100..100 with 0 as the default, so the middle of the range is the neutral start.
constexpr int P1 = 6;
constexpr int P2 = 7;
constexpr int P3 = 8;
constexpr int P4 = 9;
constexpr int P5 = 10;
constexpr int P6 = 11;
// Whole numbers in -5000..5000; the sign is kept, so do not store these in an unsigned or 8-bit
// field.
constexpr int O1 = 12;
constexpr int O2 = 13;
constexpr int O3 = 14;
constexpr int O4 = 15;
constexpr int O5 = 16;
constexpr int O6 = 17;
// The boost only goes upwards, 0..12, unlike the signed pan and offset runs before it.
constexpr int B1 = 18;
constexpr int B2 = 19;
constexpr int B3 = 20;
constexpr int B4 = 21;
constexpr int B5 = 22;
constexpr int B6 = 23;
// A 0 or 1 switch, off by default; the 36 amounts and six outputs behind it also default to 0.
constexpr int MXON = 24;
// Start of 36 rows without a gap, six per matrix row. matrix() computes row numbers from this
// base, so the block must stay contiguous and in this order.
constexpr int M11 = 25;
constexpr int M12 = 26;
constexpr int M13 = 27;
constexpr int M14 = 28;
constexpr int M15 = 29;
constexpr int M16 = 30;
constexpr int M21 = 31;
constexpr int M22 = 32;
constexpr int M23 = 33;
constexpr int M24 = 34;
constexpr int M25 = 35;
constexpr int M26 = 36;
constexpr int M31 = 37;
constexpr int M32 = 38;
constexpr int M33 = 39;
constexpr int M34 = 40;
constexpr int M35 = 41;
constexpr int M36 = 42;
constexpr int M41 = 43;
constexpr int M42 = 44;
constexpr int M43 = 45;
constexpr int M44 = 46;
constexpr int M45 = 47;
constexpr int M46 = 48;
constexpr int M51 = 49;
constexpr int M52 = 50;
constexpr int M53 = 51;
constexpr int M54 = 52;
constexpr int M55 = 53;
constexpr int M56 = 54;
constexpr int M61 = 55;
constexpr int M62 = 56;
constexpr int M63 = 57;
constexpr int M64 = 58;
constexpr int M65 = 59;
constexpr int M66 = 60;
// Follows directly on M66. The output of operator n is row MO1 + n - 1, so operator 6 is row 66.
constexpr int MO1 = 61;
constexpr int MO2 = 62;
constexpr int MO3 = 63;
constexpr int MO4 = 64;
constexpr int MO5 = 65;
constexpr int MO6 = 66;
// The Easy rows are signed and default to 0. Their limits differ: 50 here, 99 for MATK to MREL and
// 7 for MFB. FmxRenderContext carries the live values of MBRT, MFB and MHRM.
constexpr int MBRT = 67;
constexpr int MTIM = 68;
constexpr int MATK = 69;
constexpr int MDEC = 70;
constexpr int MSUS = 71;
constexpr int MREL = 72;
constexpr int MFB = 73;
constexpr int MHRM = 74;
// Shares range 0..6 and format 8 with AFMD, but starts at 0 where AFMD starts at 1.
constexpr int FMOD = 75;
// The default is the top of the range, 127, not 0.
constexpr int FCUT = 76;
constexpr int FRES = 77;
constexpr int FDRV = 78;
constexpr int FKEY = 79;
constexpr int FENV = 80;
constexpr int FVEL = 81;
// Attack, decay and release run 0..127 in format 5, but the sustain between them is a level of
// 0..100 in format 1. A loop over the four rows must not assume one range.
constexpr int FEA = 82;
constexpr int FED = 83;
constexpr int FES = 84;
constexpr int FER = 85;
// Signed, -10..10. The attack curve defaults to 0, decay and release to 5.
constexpr int FECA = 86;
constexpr int FECD = 87;
constexpr int FECR = 88;
// Defaults to 0, although ASUB further down defaults to 30.
constexpr int ALVL = 89;
constexpr int AWAV = 90;
// Uneven range -3..2 with default -1, so neither zero nor the middle is the starting value.
constexpr int AOCT = 91;
constexpr int ADET = 92;
constexpr int APW = 93;
constexpr int ACT2 = 94;
constexpr int AMLF = 95;
constexpr int AMRT = 96;
constexpr int AMEN = 97;
constexpr int ASUB = 98;
constexpr int ASTY = 99;
constexpr int ANOI = 100;
constexpr int AENM = 101;
constexpr int AFMD = 102;
constexpr int AFCT = 103;
constexpr int AFRS = 104;
constexpr int AFEV = 105;
constexpr int AFKT = 106;
// Same ranges and order as FEA to FER, with defaults of its own: 4, 80, 70, 60.
constexpr int AEA = 107;
constexpr int AED = 108;
constexpr int AES = 109;
constexpr int AER = 110;
// At least 1, as is VUNI. A zero-filled value array is therefore not a valid set; use
// resetExtendedParameters. The other rows that exclude 0 are CLRL, DLTM, AROC and ARGT.
constexpr int VPLY = 111;
constexpr int VUNI = 112;
constexpr int VDET = 113;
constexpr int VWID = 114;
constexpr int VDRF = 115;
// Rate rows AMRT, VBRT, L2RT and CHRT all use 0..127 and format 6, with different defaults.
constexpr int VBRT = 116;
constexpr int VBDP = 117;
constexpr int VBDL = 118;
constexpr int VBWH = 119;
constexpr int L2RT = 120;
constexpr int L2SH = 121;
// Signed, while the tremolo and pan amounts after it start at 0.
constexpr int L2FL = 122;
constexpr int L2TR = 123;
constexpr int L2PN = 124;
constexpr int CBAS = 125;
constexpr int CTRB = 126;
constexpr int CDRV = 127;
constexpr int CTUB = 128;
// 0..200 with default 100, so a value above 100 is legal here.
constexpr int CWID = 129;
// COUT may go above 0, up to 60, while CLCL stops at 0.
constexpr int COUT = 130;
constexpr int CLIM = 131;
constexpr int CLGN = 132;
constexpr int CLCL = 133;
constexpr int CLRL = 134;
// The chorus, delay and reverb mixes all default to 0, although their other settings have nonzero
// defaults.
constexpr int CHMX = 135;
constexpr int CHRT = 136;
constexpr int CHDP = 137;
constexpr int DLMX = 138;
constexpr int DLTM = 139;
constexpr int DLSY = 140;
// Limited to 95, not 100 as the neighbouring percentages are.
constexpr int DLFB = 141;
constexpr int DLPP = 142;
constexpr int DLDP = 143;
constexpr int RVMX = 144;
constexpr int RVSZ = 145;
constexpr int RVDP = 146;
constexpr int RVWD = 147;
constexpr int RVPD = 148;
constexpr int ARON = 149;
constexpr int ARMD = 150;
// The range equals that of DLSY, 0..9, but the text format differs, so equal numbers may not print
// alike.
constexpr int ARRT = 151;
constexpr int AROC = 152;
constexpr int ARGT = 153;
constexpr int ARSW = 154;
constexpr int ARLT = 155;
constexpr int ARVL = 156;
// Unsigned, with 8192 as the centre of 0..16383. FmxRenderContext::pitchBend is centred on 0
// instead, so the two scales differ by 8192.
constexpr int PWHL = 157;
constexpr int MWHL = 158;

// Sizes the table. Too many rows fail to compile, but too few leave empty rows at the end whose
// null code getParameterCode would read through.
constexpr int kNumRows = 159;
// Works as a loop bound only while the wheels are the last two rows. A new patch row goes before
// PWHL, and both counts and the wheel numbers grow with it.
constexpr int kNumPatchRows = 157;  // rows stored with a patch: all but the two wheels
constexpr int kNumGroups = 13;

// Row of the matrix amount from operator column c into row r (both 1..6).
constexpr int matrix (int r, int c) noexcept { return M11 + 6 * (r - 1) + (c - 1); }
} // namespace xparam

// The position of a row is its number, so inserting or moving one means renumbering the constants
// above. Rows of one group stand together. Being inline constexpr, the table is one object for the
// whole program, and references to its rows stay valid throughout.
inline constexpr ExtendedParameterInfo extendedParameterTable[xparam::kNumRows] = {
    { "W1  ", "OP1 Wave", 0, 26, 0, 7, "Waves" },
    { "W2  ", "OP2 Wave", 0, 26, 0, 7, "Waves" },
    { "W3  ", "OP3 Wave", 0, 26, 0, 7, "Waves" },
    { "W4  ", "OP4 Wave", 0, 26, 0, 7, "Waves" },
    { "W5  ", "OP5 Wave", 0, 26, 0, 7, "Waves" },
    { "W6  ", "OP6 Wave", 0, 26, 0, 7, "Waves" },
    { "P1  ", "OP1 Pan", -100, 100, 0, 22, "Operators" },
    { "P2  ", "OP2 Pan", -100, 100, 0, 22, "Operators" },
    { "P3  ", "OP3 Pan", -100, 100, 0, 22, "Operators" },
    { "P4  ", "OP4 Pan", -100, 100, 0, 22, "Operators" },
    { "P5  ", "OP5 Pan", -100, 100, 0, 22, "Operators" },
    { "P6  ", "OP6 Pan", -100, 100, 0, 22, "Operators" },
    { "O1  ", "OP1 Offset Hz", -5000, 5000, 0, 23, "Operators" },
    { "O2  ", "OP2 Offset Hz", -5000, 5000, 0, 23, "Operators" },
    { "O3  ", "OP3 Offset Hz", -5000, 5000, 0, 23, "Operators" },
    { "O4  ", "OP4 Offset Hz", -5000, 5000, 0, 23, "Operators" },
    { "O5  ", "OP5 Offset Hz", -5000, 5000, 0, 23, "Operators" },
    { "O6  ", "OP6 Offset Hz", -5000, 5000, 0, 23, "Operators" },
    { "B1  ", "OP1 Boost", 0, 12, 0, 24, "Operators" },
    { "B2  ", "OP2 Boost", 0, 12, 0, 24, "Operators" },
    { "B3  ", "OP3 Boost", 0, 12, 0, 24, "Operators" },
    { "B4  ", "OP4 Boost", 0, 12, 0, 24, "Operators" },
    { "B5  ", "OP5 Boost", 0, 12, 0, 24, "Operators" },
    { "B6  ", "OP6 Boost", 0, 12, 0, 24, "Operators" },
    { "MXON", "Matrix Mode", 0, 1, 0, 12, "Matrix" },
    { "M11 ", "Matrix 1>1", 0, 99, 0, 0, "Matrix" },
    { "M12 ", "Matrix 1>2", 0, 99, 0, 0, "Matrix" },
    { "M13 ", "Matrix 1>3", 0, 99, 0, 0, "Matrix" },
    { "M14 ", "Matrix 1>4", 0, 99, 0, 0, "Matrix" },
    { "M15 ", "Matrix 1>5", 0, 99, 0, 0, "Matrix" },
    { "M16 ", "Matrix 1>6", 0, 99, 0, 0, "Matrix" },
    { "M21 ", "Matrix 2>1", 0, 99, 0, 0, "Matrix" },
    { "M22 ", "Matrix 2>2", 0, 99, 0, 0, "Matrix" },
    { "M23 ", "Matrix 2>3", 0, 99, 0, 0, "Matrix" },
    { "M24 ", "Matrix 2>4", 0, 99, 0, 0, "Matrix" },
    { "M25 ", "Matrix 2>5", 0, 99, 0, 0, "Matrix" },
    { "M26 ", "Matrix 2>6", 0, 99, 0, 0, "Matrix" },
    { "M31 ", "Matrix 3>1", 0, 99, 0, 0, "Matrix" },
    { "M32 ", "Matrix 3>2", 0, 99, 0, 0, "Matrix" },
    { "M33 ", "Matrix 3>3", 0, 99, 0, 0, "Matrix" },
    { "M34 ", "Matrix 3>4", 0, 99, 0, 0, "Matrix" },
    { "M35 ", "Matrix 3>5", 0, 99, 0, 0, "Matrix" },
    { "M36 ", "Matrix 3>6", 0, 99, 0, 0, "Matrix" },
    { "M41 ", "Matrix 4>1", 0, 99, 0, 0, "Matrix" },
    { "M42 ", "Matrix 4>2", 0, 99, 0, 0, "Matrix" },
    { "M43 ", "Matrix 4>3", 0, 99, 0, 0, "Matrix" },
    { "M44 ", "Matrix 4>4", 0, 99, 0, 0, "Matrix" },
    { "M45 ", "Matrix 4>5", 0, 99, 0, 0, "Matrix" },
    { "M46 ", "Matrix 4>6", 0, 99, 0, 0, "Matrix" },
    { "M51 ", "Matrix 5>1", 0, 99, 0, 0, "Matrix" },
    { "M52 ", "Matrix 5>2", 0, 99, 0, 0, "Matrix" },
    { "M53 ", "Matrix 5>3", 0, 99, 0, 0, "Matrix" },
    { "M54 ", "Matrix 5>4", 0, 99, 0, 0, "Matrix" },
    { "M55 ", "Matrix 5>5", 0, 99, 0, 0, "Matrix" },
    { "M56 ", "Matrix 5>6", 0, 99, 0, 0, "Matrix" },
    { "M61 ", "Matrix 6>1", 0, 99, 0, 0, "Matrix" },
    { "M62 ", "Matrix 6>2", 0, 99, 0, 0, "Matrix" },
    { "M63 ", "Matrix 6>3", 0, 99, 0, 0, "Matrix" },
    { "M64 ", "Matrix 6>4", 0, 99, 0, 0, "Matrix" },
    { "M65 ", "Matrix 6>5", 0, 99, 0, 0, "Matrix" },
    { "M66 ", "Matrix 6>6", 0, 99, 0, 0, "Matrix" },
    { "MO1 ", "Matrix Out 1", 0, 99, 0, 0, "Matrix" },
    { "MO2 ", "Matrix Out 2", 0, 99, 0, 0, "Matrix" },
    { "MO3 ", "Matrix Out 3", 0, 99, 0, 0, "Matrix" },
    { "MO4 ", "Matrix Out 4", 0, 99, 0, 0, "Matrix" },
    { "MO5 ", "Matrix Out 5", 0, 99, 0, 0, "Matrix" },
    { "MO6 ", "Matrix Out 6", 0, 99, 0, 0, "Matrix" },
    { "MBRT", "Brightness", -50, 50, 0, 2, "Easy" },
    { "MTIM", "Mod Env Time", -50, 50, 0, 2, "Easy" },
    { "MATK", "Amp Attack", -99, 99, 0, 2, "Easy" },
    { "MDEC", "Amp Decay", -99, 99, 0, 2, "Easy" },
    { "MSUS", "Amp Sustain", -99, 99, 0, 2, "Easy" },
    { "MREL", "Amp Release", -99, 99, 0, 2, "Easy" },
    { "MFB ", "Feedback Offset", -7, 7, 0, 2, "Easy" },
    { "MHRM", "Harmonic", -50, 50, 0, 2, "Easy" },
    { "FMOD", "Filter Mode", 0, 6, 0, 8, "Filter" },
    { "FCUT", "Filter Cutoff", 0, 127, 127, 0, "Filter" },
    { "FRES", "Filter Resonance", 0, 100, 10, 1, "Filter" },
    { "FDRV", "Filter Drive", 0, 100, 0, 1, "Filter" },
    { "FKEY", "Filter Key Track", 0, 100, 100, 1, "Filter" },
    { "FENV", "Filter Env Amount", -100, 100, 0, 2, "Filter" },
    { "FVEL", "Filter Velocity", 0, 100, 20, 1, "Filter" },
    { "FEA ", "Filter Attack", 0, 127, 0, 5, "Filter" },
    { "FED ", "Filter Decay", 0, 127, 70, 5, "Filter" },
    { "FES ", "Filter Sustain", 0, 100, 30, 1, "Filter" },
    { "FER ", "Filter Release", 0, 127, 60, 5, "Filter" },
    { "FECA", "Filter Attack Curve", -10, 10, 0, 18, "Filter" },
    { "FECD", "Filter Decay Curve", -10, 10, 5, 18, "Filter" },
    { "FECR", "Filter Release Curve", -10, 10, 5, 18, "Filter" },
    { "ALVL", "Analog Level", 0, 100, 0, 1, "Analog" },
    { "AWAV", "Analog Wave", 0, 5, 0, 9, "Analog" },
    { "AOCT", "Analog Octave", -3, 2, -1, 15, "Analog" },
    { "ADET", "Analog Detune", 0, 100, 12, 3, "Analog" },
    { "APW ", "Analog Color", 0, 100, 0, 1, "Analog" },
    { "ACT2", "Analog Ctrl 2", 0, 100, 50, 1, "Analog" },
    { "AMLF", "Color LFO (PWM)", 0, 100, 0, 1, "Analog" },
    { "AMRT", "Color LFO Rate", 0, 127, 70, 6, "Analog" },
    { "AMEN", "Color Env", -100, 100, 0, 2, "Analog" },
    { "ASUB", "Analog Sub", 0, 100, 30, 1, "Analog" },
    { "ASTY", "Sub Type", 0, 2, 0, 10, "Analog" },
    { "ANOI", "Analog Noise", 0, 100, 0, 1, "Analog" },
    { "AENM", "Analog Env Mode", 0, 1, 0, 21, "Analog" },
    { "AFMD", "Analog Filter", 0, 6, 1, 8, "Analog" },
    { "AFCT", "Analog Cutoff", 0, 127, 104, 0, "Analog" },
    { "AFRS", "Analog Resonance", 0, 100, 15, 1, "Analog" },
    { "AFEV", "Analog Filter Env", -100, 100, 25, 2, "Analog" },
    { "AFKT", "Analog Key Track", 0, 100, 100, 1, "Analog" },
    { "AEA ", "Analog Attack", 0, 127, 4, 5, "Analog" },
    { "AED ", "Analog Decay", 0, 127, 80, 5, "Analog" },
    { "AES ", "Analog Sustain", 0, 100, 70, 1, "Analog" },
    { "AER ", "Analog Release", 0, 127, 60, 5, "Analog" },
    { "VPLY", "Polyphony", 1, 32, 16, 16, "Voice" },
    { "VUNI", "Unison Voices", 1, 8, 1, 16, "Voice" },
    { "VDET", "Unison Detune", 0, 100, 15, 3, "Voice" },
    { "VWID", "Unison Width", 0, 100, 70, 1, "Voice" },
    { "VDRF", "Analog Drift", 0, 100, 10, 1, "Voice" },
    { "VBRT", "Vibrato Rate", 0, 127, 85, 6, "Vibrato" },
    { "VBDP", "Vibrato Depth", 0, 100, 0, 3, "Vibrato" },
    { "VBDL", "Vibrato Delay", 0, 127, 70, 5, "Vibrato" },
    { "VBWH", "Vibrato Mod Wheel", 0, 100, 30, 3, "Vibrato" },
    { "L2RT", "LFO2 Rate", 0, 127, 60, 6, "LFO2" },
    { "L2SH", "LFO2 Shape", 0, 4, 0, 11, "LFO2" },
    { "L2FL", "LFO2 > Filter", -100, 100, 0, 2, "LFO2" },
    { "L2TR", "LFO2 > Tremolo", 0, 100, 0, 1, "LFO2" },
    { "L2PN", "LFO2 > Auto Pan", 0, 100, 0, 1, "LFO2" },
    { "CBAS", "Body (Low Shelf)", 0, 48, 30, 4, "Character" },
    { "CTRB", "Air (High Shelf)", 0, 48, 23, 4, "Character" },
    { "CDRV", "Analog Drive", 0, 100, 10, 1, "Character" },
    { "CTUB", "Tube Warmth", 0, 100, 20, 1, "Character" },
    { "CWID", "Stereo Width", 0, 200, 100, 1, "Character" },
    { "COUT", "Master Level", -240, 60, 0, 17, "Character" },
    { "CLIM", "Limiter", 0, 1, 1, 12, "Character" },
    { "CLGN", "Limiter Gain", 0, 120, 0, 17, "Character" },
    { "CLCL", "Limiter Ceiling", -120, 0, -3, 17, "Character" },
    { "CLRL", "Limiter Release", 10, 500, 80, 14, "Character" },
    { "CHMX", "Chorus Mix", 0, 100, 0, 1, "FX" },
    { "CHRT", "Chorus Rate", 0, 127, 40, 6, "FX" },
    { "CHDP", "Chorus Depth", 0, 100, 50, 1, "FX" },
    { "DLMX", "Delay Mix", 0, 100, 0, 1, "FX" },
    { "DLTM", "Delay Time", 1, 2000, 375, 14, "FX" },
    { "DLSY", "Delay Sync", 0, 9, 0, 19, "FX" },
    { "DLFB", "Delay Feedback", 0, 95, 35, 1, "FX" },
    { "DLPP", "Delay Ping-Pong", 0, 1, 1, 12, "FX" },
    { "DLDP", "Delay Damping", 0, 100, 40, 1, "FX" },
    { "RVMX", "Reverb Mix", 0, 100, 0, 1, "FX" },
    { "RVSZ", "Reverb Size", 0, 100, 60, 1, "FX" },
    { "RVDP", "Reverb Damping", 0, 100, 45, 1, "FX" },
    { "RVWD", "Reverb Width", 0, 100, 100, 1, "FX" },
    { "RVPD", "Reverb Pre-delay", 0, 200, 15, 14, "FX" },
    { "ARON", "Arpeggiator", 0, 1, 0, 12, "Arp" },
    { "ARMD", "Arp Mode", 0, 19, 0, 25, "Arp" },
    { "ARRT", "Arp Rate", 0, 9, 5, 26, "Arp" },
    { "AROC", "Arp Octaves", 1, 4, 1, 16, "Arp" },
    { "ARGT", "Arp Gate", 5, 100, 60, 1, "Arp" },
    { "ARSW", "Arp Swing", 0, 75, 0, 1, "Arp" },
    { "ARLT", "Arp Latch", 0, 1, 0, 12, "Arp" },
    { "ARVL", "Arp Velocity", 0, 2, 0, 27, "Arp" },
    { "PWHL", "Pitch Wheel", 0, 16383, 8192, 20, "Wheels" },
    { "MWHL", "Mod Wheel", 0, 127, 0, 20, "Wheels" },
};

// The thirteen groups in table order.
inline constexpr const char* extendedParameterGroups[xparam::kNumGroups] = {
    "Waves", "Operators", "Matrix", "Easy", "Filter", "Analog", "Voice", "Vibrato", "LFO2", "Character", "FX", "Arp", "Wheels"
};

// The row of index 0..158; any other index, negative ones included, gives row 0.
constexpr const ExtendedParameterInfo& getExtendedParameterInfo (int index) noexcept
{
    // A -1 from findExtendedParameterRow would quietly select W1 here, so callers must test for it
    // first.
    return extendedParameterTable[index >= 0 && index < xparam::kNumRows ? index : 0];
}

// The four code characters as one little-endian int32, the first character in the lowest
// byte, as files store it.
constexpr int32_t getParameterCode (const ExtendedParameterInfo& info) noexcept
{
    // Works from the last character down, so the first ends in the lowest byte: "W1  " grows as
    // 0x20, 0x2020, 0x202031, 0x20203157. The cast to unsigned char prevents sign extension, and
    // the arithmetic gives the same number on a host of either byte order.
    uint32_t code = 0;
    for (int i = 3; i >= 0; --i)
        code = (code << 8) | (static_cast<uint32_t> (static_cast<unsigned char> (info.code[i])));
    // The codes in the table are ASCII, so the top bit is clear and the result is positive; it
    // cannot be mistaken for the -1 of a failed search.
    return static_cast<int32_t> (code);
}

// The row whose code is the given integer, or -1 when no row has it.
constexpr int findExtendedParameterRow (int32_t code) noexcept
{
    // A linear scan that rebuilds each code, better done once per stored item than per sample. The
    // first match wins, so a duplicate code would hide the later row. The wheels are found too: a
    // caller that wants patch rows only must also check against kNumPatchRows.
    for (int i = 0; i < xparam::kNumRows; ++i)
        if (getParameterCode (extendedParameterTable[i]) == code)
            return i;
    return -1;
}

// A value kept inside the range of row index (row 0 for an index outside 0..158).
constexpr int32_t clampExtendedParameter (int index, int32_t value) noexcept
{
    // An unknown index is not reported: index -1 with value 50 uses the range of W1 and gives 26.
    const auto& info = getExtendedParameterInfo (index);
    // For DLTM a value of 0 becomes 1 and 5000 becomes 2000.
    return value < info.minValue ? info.minValue : (value > info.maxValue ? info.maxValue : value);
}

// Every element to its row's default (so the pitch wheel becomes 8192, the mod wheel 0).
inline void resetExtendedParameters (int32_t values[xparam::kNumRows]) noexcept
{
    // The array parameter is really a pointer, so the size is not checked; the caller must supply
    // all 159 elements.
    for (int i = 0; i < xparam::kNumRows; ++i)
        values[i] = extendedParameterTable[i].defaultValue;
}

// The rows a patch does not store (the two wheels) to their defaults: a patch's parameters
// never carry wheel positions from one sound to the next.
inline void resetWheelRows (int32_t values[xparam::kNumRows]) noexcept
{
    // Writes elements 157 and 158 only, so patch values already loaded into 0..156 survive. The
    // array must still have its full length.
    for (int i = xparam::kNumPatchRows; i < xparam::kNumRows; ++i)
        values[i] = extendedParameterTable[i].defaultValue;
}
