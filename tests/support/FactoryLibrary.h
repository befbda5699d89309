#pragma once

#include "tests/support/FactoryFigures.h"

#include <algorithm>
#include <utility>
#include <vector>

// The figures of the factory library as a whole: where its loudness sits and how far it
// spreads, its nearest pair of sounds, its deepest null, its sine bodies and how far velocity
// moves its struck, plucked and blown sounds.
namespace factoryfigures
{
inline double median (std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 == 1 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

inline double percentile (std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort (v.begin(), v.end());
    const double at = p * static_cast<double> (v.size() - 1);
    const size_t i = static_cast<size_t> (at);
    return i + 1 < v.size() ? v[i] + (at - static_cast<double> (i)) * (v[i + 1] - v[i]) : v[i];
}

struct Library
{
    double medianLufs = 0.0, spanDb = 0.0;  // span: 5 % to 95 %
    double nearestDb = 1e9;
    size_t nearestA = 0, nearestB = 0;
    std::vector<double> nearestOf;          // each sound's distance to its nearest other
    std::vector<size_t> nearestIndex;
    double deepestDipDb = 0.0;              // FX aside
    size_t deepestDipIndex = 0;
    int sineBodies = 0;
    double velocityShift = 0.0;             // median over the struck, plucked and blown
};

inline Library summarise (const std::vector<Figures>& sounds)
{
    Library l;
    std::vector<double> levels, shifts;
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        const auto& s = sounds[i];
        levels.push_back (s.levelLufs);
        if (velocityShapesTimbre (s.category))
            shifts.push_back (s.velocityShift);
        l.sineBodies += s.sineBody() ? 1 : 0;
        if (s.category != "FX" && s.deepestDipDb > l.deepestDipDb)
        {
            l.deepestDipDb = s.deepestDipDb;
            l.deepestDipIndex = i;
        }
    }
    l.medianLufs = median (levels);
    l.spanDb = percentile (levels, 0.95) - percentile (levels, 0.05);
    l.velocityShift = median (shifts);
    l.nearestOf.assign (sounds.size(), 1e9);
    l.nearestIndex.assign (sounds.size(), 0);
    for (size_t i = 0; i < sounds.size(); ++i)
        for (size_t j = i + 1; j < sounds.size(); ++j)
        {
            const double d = cells::distance (sounds[i].cells, sounds[j].cells);
            for (const auto& [a, b] : { std::pair (i, j), std::pair (j, i) })
                if (d < l.nearestOf[a])
                {
                    l.nearestOf[a] = d;
                    l.nearestIndex[a] = b;
                }
            if (d < l.nearestDb)
            {
                l.nearestDb = d;
                l.nearestA = i;
                l.nearestB = j;
            }
        }
    return l;
}

// The library's figures in one line, with the sounds named as names gives them (in the order
// of the figures summarised).
inline juce::String describe (const Library& library, const std::vector<juce::String>& names)
{
    return juce::String::formatted (
        "loudness median %.1f LUFS, span %.1f dB (5-95 %%); nearest pair %.1f dB (%s / %s); deepest dip %.1f dB (%s); "
        "sine bodies %d; velocity shift %.2f octave",
        library.medianLufs, library.spanDb, library.nearestDb, names[library.nearestA].toRawUTF8(),
        names[library.nearestB].toRawUTF8(), library.deepestDipDb, names[library.deepestDipIndex].toRawUTF8(),
        library.sineBodies, library.velocityShift);
}
} // namespace factoryfigures
