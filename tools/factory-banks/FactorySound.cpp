/*
 * Turns the sounds described in code into patch records, and supplies the small setters that FMX
 * programs are assembled with. A bank first collects its sounds, then setLevels moves their master
 * levels, and recordOf comes last because it copies the settings as they stand. Settings are an
 * append-only list of row and value pairs, so a later entry for a row overrides an earlier one. A
 * failed check prints to stderr and ends the process with status 2, so no caller has an error to
 * handle.
 */
#include "FactorySound.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"
#include "patches/Dx7InitVoice.h"
#include "patches/Dx7VoiceName.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace factory
{
namespace
{
// A value outside its range is a mistake in a sound's code: the generator stops.
uint8_t checked (int value, int maxValue, const char* what)
{
    // The test runs on the int, before the narrowing: a 256 cast first would wrap to 0 and pass.
    if (value < 0 || value > maxValue)
    {
        std::fprintf (stderr, "factory sound: %s = %d is outside 0..%d\n", what, value, maxValue);
        std::exit (2);
    }
    return static_cast<uint8_t> (value);
}

// Both pointers must lead to four consecutive bytes, since the rates and levels are written as two
// separate runs.
void writeEnvelope (const Envelope& e, uint8_t* rates, uint8_t* levels)
{
    const int r[] = { e.r1, e.r2, e.r3, e.r4 };
    const int l[] = { e.l1, e.l2, e.l3, e.l4 };
    for (int i = 0; i < 4; ++i)
    {
        rates[i] = checked (r[i], 99, "rate");
        levels[i] = checked (l[i], 99, "level");
    }
}
} // namespace

void writeVoiceBytes (const Voice& v, const std::string& name, uint8_t* bytes)
{
    using namespace dx7;
    for (int block = 0; block < kNumOperators; ++block)
    {
        // The blocks run from operator 6 down to operator 1: block 0 takes op[5] and block 5 takes
        // op[0].
        const Operator& o = v.op[kNumOperators - 1 - block];
        uint8_t* b = bytes + operatorOffset (block);
        writeEnvelope (o.eg, b + op::kEgRate1, b + op::kEgLevel1);
        b[op::kBreakPoint] = checked (o.breakPoint, 99, "break point");
        b[op::kLeftDepth] = checked (o.leftDepth, 99, "left depth");
        b[op::kRightDepth] = checked (o.rightDepth, 99, "right depth");
        b[op::kLeftCurve] = checked (o.leftCurve, 3, "left curve");
        b[op::kRightCurve] = checked (o.rightCurve, 3, "right curve");
        b[op::kRateScaling] = checked (o.rateScaling, 7, "rate scaling");
        b[op::kAmpModSensitivity] = checked (o.ampMod, 3, "amp mod sensitivity");
        b[op::kVelocitySensitivity] = checked (o.velocity, 7, "velocity sensitivity");
        b[op::kOutputLevel] = checked (o.level, 99, "output level");
        b[op::kOscillatorMode] = o.fixed ? 1 : 0;
        b[op::kCoarse] = checked (o.coarse, 31, "coarse");
        b[op::kFine] = checked (o.fine, 99, "fine");
        b[op::kDetune] = checked (o.detune, 14, "detune");
    }
    writeEnvelope (v.pitch, bytes + global::kPitchEgRate1, bytes + global::kPitchEgLevel1);
    // Algorithms count from 1 in the code and from 0 in the bytes: 32 is stored as 31, and a 0
    // becomes -1, which stops the generator.
    bytes[global::kAlgorithm] = checked (v.algorithm - 1, 31, "algorithm - 1");
    bytes[global::kFeedback] = checked (v.feedback, 7, "feedback");
    bytes[global::kOscillatorKeySync] = v.oscKeySync ? 1 : 0;
    bytes[global::kLfoSpeed] = checked (v.lfoSpeed, 99, "LFO speed");
    bytes[global::kLfoDelay] = checked (v.lfoDelay, 99, "LFO delay");
    bytes[global::kLfoPitchDepth] = checked (v.lfoPitchDepth, 99, "LFO pitch depth");
    bytes[global::kLfoAmpDepth] = checked (v.lfoAmpDepth, 99, "LFO amp depth");
    bytes[global::kLfoKeySync] = v.lfoKeySync ? 1 : 0;
    bytes[global::kLfoWave] = checked (v.lfoWave, 5, "LFO wave");
    bytes[global::kPitchModSensitivity] = checked (v.pitchModSens, 7, "pitch mod sensitivity");
    bytes[global::kTranspose] = checked (v.transpose, 48, "transpose");
    packVoiceName (name, bytes + global::kName);
}

// Entries are offsets from the level a sound already has, so a second call on the same bank would
// add them again.
void setLevels (std::vector<Sound>& bank, const std::vector<std::pair<const char*, int>>& levels)
{
    const auto& cout = getExtendedParameterInfo (xparam::COUT);
    for (auto& sound : bank)
    {
        const auto entry = std::find_if (levels.begin(), levels.end(), [&] (const auto& l) { return sound.name == l.first; });
        if (entry == levels.end())
        {
            std::fprintf (stderr, "factory sound %s has no level\n", sound.name.c_str());
            std::exit (2);
        }
        // The loop runs to the end without a break so that the last entry for a row counts, just
        // as it does in recordOf.
        int level = cout.defaultValue, gain = 0;
        for (const auto& [row, value] : sound.settings)
            if (row == xparam::COUT)
                level = value;
            else if (row == xparam::CLGN)
                gain = value;
        // For example, a level 5 below the maximum with an entry of 20 lands 15 above it: COUT is
        // clamped to its maximum and CLGN rises by 15. A level under the minimum is only clamped.
        level += entry->second;
        sound.set (xparam::COUT, std::clamp (level, cout.minValue, cout.maxValue));
        // Beyond the master level's top, the limiter's gain brings up the rest.
        if (level > cout.maxValue)
            sound.set (xparam::CLGN, std::min (gain + level - cout.maxValue, getExtendedParameterInfo (xparam::CLGN).maxValue));
    }
    // The opposite check to the one above: it catches an entry left behind when a sound is renamed
    // or removed.
    for (const auto& entry : levels)
        if (std::none_of (bank.begin(), bank.end(), [&] (const Sound& s) { return s.name == entry.first; }))
        {
            std::fprintf (stderr, "no factory sound %s to level\n", entry.first);
            std::exit (2);
        }
}

xdsp::PatchRecord recordOf (const Sound& sound)
{
    xdsp::PatchRecord record;
    if (sound.fmx)
    {
        // An FMX sound's own voice member is not used; its record carries the init voice under the
        // sound's name.
        writeInitVoice (record.voice.data());
        packVoiceName (sound.name, record.voice.data() + dx7::global::kName);
        record.fmxBytes = serializeFmxProgram (*sound.fmx);
    }
    else
    {
        writeVoiceBytes (sound.voice, sound.name, record.voice.data());
    }
    // Six set bits, one for each operator.
    record.operatorMask = 63;
    for (const auto& [row, value] : sound.settings)
    {
        const auto& info = getExtendedParameterInfo (row);
        if (row < 0 || row >= xparam::kNumPatchRows || value < info.minValue || value > info.maxValue)
        {
            std::fprintf (stderr, "factory sound %s: %s = %d is outside its row\n", sound.name.c_str(), info.code, value);
            std::exit (2);
        }
        // Rows are written in list order, which is what lets values appended by setLevels replace
        // the recipe's.
        record.extendedParameters[static_cast<size_t> (row)] = value;
    }
    record.name = sound.name;
    record.category = sound.category;
    return record;
}

//==============================================================================

xdsp::FmxProgram silentProgram (const std::string& name)
{
    xdsp::FmxProgram p;
    p.name = name;
    p.author = "Kovra";
    for (int u = 0; u < xdsp::kFmxUnits; ++u)
    {
        p.unitOn[u] = 0;
        // A single point that is also the sustain point: the envelope reaches full level in 1 ms
        // and stays there.
        setEnvelope (p, u, { { 1.0f, 1.0f } }, 0);
    }
    for (auto& row : p.matrix)
        for (auto& amount : row)
            amount = 0;
    return p;
}

// Points must hold at least one entry, as lastPoint is their count less one, and no more than the
// envelope's arrays have room for. Three points with sustain 1 give lastPoint 2 and both loop ends
// at 1, which leaves the third point for the release.
void setEnvelope (xdsp::FmxProgram& program, int unit, const std::vector<Point>& points, int sustain, int loopStart)
{
    auto& e = program.envelopes[unit];
    // Starting from a fresh envelope keeps points of an earlier, longer one from surviving behind
    // the new ones.
    e = xdsp::FmxEnvelope();
    e.lastPoint = static_cast<int32_t> (points.size()) - 1;
    for (size_t i = 0; i < points.size(); ++i)
    {
        e.time[i] = points[i].ms;
        e.level[i] = points[i].level;
        e.slope[i] = points[i].slope;
    }
    e.loopEnd = sustain;
    e.loopStart = loopStart < 0 ? sustain : loopStart;
}

// Only the unit's out and pan cells are written, so its routes to other units stay as they are. An
// outLevel of 0 suits modulators and units heard through the filter alone.
void setOperator (xdsp::FmxProgram& program, int unit, float ratio, int wave, int outLevel, int pan, float offsetHz)
{
    program.unitOn[unit] = 1;
    program.ratio[unit] = ratio;
    program.offsetHz[unit] = offsetHz;
    program.unitWave[unit] = checked (wave, 34, "FMX wave");
    program.matrix[unit][xdsp::FmxMatrix::out] = static_cast<int8_t> (checked (outLevel, 100, "FMX out level"));
    program.matrix[unit][xdsp::FmxMatrix::pan] = static_cast<int8_t> (pan);
}

void modulate (xdsp::FmxProgram& program, int from, int to, int amount)
{
    // The row is the source and the column the destination; neither unit is switched on here.
    program.matrix[from][to] = static_cast<int8_t> (checked (amount, 100, "FMX modulation"));
}

void setGlobal (xdsp::FmxProgram& program, int index, int value)
{
    // No range check, because signed globals pass through the same byte: a transpose of -12 is
    // stored as 244.
    program.globals[index] = static_cast<uint8_t> (value);
}

void vibrato (xdsp::FmxProgram& program, int depth, int rate, int delay)
{
    // LFO 1 has one rate and one delay, so these values also govern whatever else the program
    // routes from it, such as the filter cutoff.
    program.modTable[xdsp::FmxModRow::lfo1Depth][xdsp::FmxModRow::pitchColumn] = static_cast<int8_t> (depth);
    setGlobal (program, xdsp::FmxGlobal::lfo1Rate, rate);
    setGlobal (program, xdsp::FmxGlobal::lfo1Delay, delay);
}
} // namespace factory
