#pragma once

#include "processor/VantuAudioProcessor.h"
#include "tests/support/AliasedShare.h"
#include "tests/support/LevelContour.h"
#include "tests/support/Loudness.h"
#include "tests/support/PowerSpectrum.h"
#include "tests/support/ThirdOctaveCells.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

// What a sound designer measures of a factory library, each sound played through the
// processor at 48 kHz from silence: how loud it is, whether a held note keeps a body above
// its fundamental, whether velocity changes its timbre, whether a held note collapses and
// returns, how it unfolds against every other sound, and whether it starts without a step and
// stays free of aliasing on a high key. Shared by the factory-bank test and the render tool.
namespace factoryfigures
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kMiddleCHz = 261.6255653;

// The figures' limits.
constexpr double kLevelToleranceDb = 3.0;   // from the library's median
constexpr double kFewestDb = 5.0;           // between any two sounds
constexpr double kDeepestDipDb = 10.0;
constexpr double kSineBodyShare = 0.9;
constexpr int kMostSineBodies = 30;
constexpr double kLeastVelocityShift = 0.1; // octaves, median of the struck, plucked and blown
constexpr double kLargestOnsetStepDb = 6.0;
constexpr double kMostAliasingDb = -30.0;
constexpr double kLeastOvertoneShare = 0.1; // of a bell's ring after 1.5 s
constexpr double kLeastBuildDb = 6.0;

inline bool isOneOf (const juce::String& category, std::initializer_list<const char*> list)
{
    return std::any_of (list.begin(), list.end(), [&] (const char* c) { return category == c; });
}
// Whose timbre follows the force of the strike, pluck or breath.
inline bool velocityShapesTimbre (const juce::String& c) { return isOneOf (c, { "Keys", "E.Piano", "Bass", "Pluck", "Bell", "Perc", "Brass" }); }
// Whose instruments are never a bare sine once the attack is over.
inline bool mustKeepOvertones (const juce::String& c) { return isOneOf (c, { "Keys", "E.Piano", "Pluck", "Brass", "Organ", "Bell" }); }

struct Stereo
{
    std::vector<float> left, right;

    // Power spectrum of [from, to) seconds, both channels' powers summed, frames of ~85 ms.
    std::vector<double> power (double rate, double from, double to) const
    {
        const size_t n = spectrum::frameLength (rate);
        auto a = spectrum::averagePower (left, static_cast<size_t> (from * rate), static_cast<size_t> (to * rate), n);
        const auto b = spectrum::averagePower (right, static_cast<size_t> (from * rate), static_cast<size_t> (to * rate), n);
        for (size_t k = 0; k < a.size(); ++k)
            a[k] += b[k];
        return a;
    }
    static double binHz (double rate) { return rate / static_cast<double> (spectrum::frameLength (rate)); }

    std::vector<float> mono() const
    {
        std::vector<float> m (left.size());
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = 0.5f * (left[i] + right[i]);
        return m;
    }
};

// One sound of a bank image in a processor of its own. Every note starts from silence: the
// processor is prepared again (voices and effects cleared) and plays a quarter of a second of
// silence, which flushes what the limiter still held of the note before.
class SoundBench
{
public:
    SoundBench (const void* bank, size_t size, int slot, double sampleRate = kRate)
        : processor (std::make_unique<VantuAudioProcessor>()), rate (sampleRate)
    {
        loaded = processor->loadBankData (bank, size, "", false);
        processor->setRateAndBufferSizeDetails (rate, kBlock);
        processor->prepareToPlay (rate, kBlock);
        processor->setCurrentProgram (slot);
        name = processor->getProgramName (slot).trim();
        category = processor->slotCategories[slot];
        // The limiter fades in once after construction: let it.
        play ({}, 0, 0.0, 1.0);
    }

    // The keys at `velocity` from the first sample, released after holdSeconds.
    Stereo play (const std::vector<int>& keys, int velocity, double holdSeconds, double seconds)
    {
        processor->prepareToPlay (rate, kBlock);
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        for (int done = 0; done < static_cast<int> (0.25 * rate); done += kBlock)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
        }
        Stereo out;
        const int total = static_cast<int> (seconds * rate), release = static_cast<int> (holdSeconds * rate);
        for (int done = 0; done < total; done += kBlock)
        {
            buffer.clear();
            midi.clear();
            for (const int key : keys)
            {
                if (done == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (velocity)), 0);
                if (release >= done && release < done + kBlock)
                    midi.addEvent (juce::MidiMessage::noteOff (1, key), release - done);
            }
            processor->processBlock (buffer, midi);
            const int n = std::min (kBlock, total - done);
            out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
            out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
        }
        return out;
    }

    std::unique_ptr<VantuAudioProcessor> processor;
    double rate;
    bool loaded = false;
    juce::String name, category;
};

struct Figures
{
    juce::String name, category;
    bool percussive = false;      // a held middle C never comes back within 20 dB of its peak after 1 s
    double levelLufs = -200.0;    // the C major chord: integrated, or the loudest 400 ms when percussive
    double bodyShare = 0.0;       // of a held middle C's power 0.25-1 s at or below the fundamental
    double velocityShift = 0.0;   // octaves the centroid of middle C's first second moves from velocity 40 to 100
    double centroidHz = 0.0;      // of that second at velocity 100
    double deepestDipDb = 0.0;    // of either channel of a held middle C, 0.4-3 s
    double onsetStepDb[3] { -200.0, -200.0, -200.0 };  // C2, C4, C7
    double aliasingDb = -200.0;   // C7: the 48 kHz render's power that stands 10 dB above the 96 kHz render's
    double overtoneShare = 0.0;   // of a held middle C's power 1.5-3 s away from the fundamental
    double lateDb = -200.0;       // its loudest 50 ms 1.5-3 s against its peak
    double buildDb = 0.0;         // the last half second held against the first 0.6 s
    std::vector<double> cells;    // middle C, 3 s held and 0.5 s of release

    bool sineBody() const { return bodyShare >= kSineBodyShare; }
    // Still ringing after 1.5 s, within 40 dB of its peak.
    bool ringsLate() const { return lateDb > -40.0; }
};

inline double worstOnset (const Stereo& s, double rate)
{
    return std::max (contour::onsetStep (s.left, rate), contour::onsetStep (s.right, rate));
}

// Middle C held at velocity 100: its envelope, its spectrum and how it unfolds.
inline Figures measureHeldNote (SoundBench& bench)
{
    Figures f;
    f.name = bench.name;
    f.category = bench.category;
    const double rate = bench.rate;

    const Stereo held = bench.play ({ 60 }, 100, 3.0, 3.5);
    const auto both = contour::levels ({ &held.left, &held.right }, rate);
    f.percussive = contour::diesAway (std::vector<double> (both.begin(), both.begin() + static_cast<long> (contour::stepAt (3.0))), 1.0, 20.0);
    f.deepestDipDb = std::max (contour::deepestDip (contour::levels ({ &held.left }, rate), 0.4, 3.0, 40.0),
                               contour::deepestDip (contour::levels ({ &held.right }, rate), 0.4, 3.0, 40.0));
    f.onsetStepDb[1] = worstOnset (held, rate);
    const double binHz = Stereo::binHz (rate);
    f.bodyShare = spectrum::share (held.power (rate, 0.25, 1.0), binHz, 0.0, kMiddleCHz * std::sqrt (2.0));
    f.overtoneShare = 1.0 - spectrum::share (held.power (rate, 1.5, 3.0), binHz, kMiddleCHz / std::sqrt (2.0), kMiddleCHz * std::sqrt (2.0));
    auto loudest = [&] (double from, double to) {
        return *std::max_element (both.begin() + static_cast<long> (contour::stepAt (from)), both.begin() + static_cast<long> (contour::stepAt (to)));
    };
    f.buildDb = loudest (2.5, 2.95) - loudest (0.0, 0.6);
    f.lateDb = loudest (1.5, 2.95) - loudest (0.0, 3.0);
    f.cells = cells::bandCells (held.mono(), rate);
    f.centroidHz = spectrum::centroid (held.power (rate, 0.0, 1.0), binHz);
    return f;
}

// Middle C at velocity 40 against the held note's first second, and the chord's loudness.
inline void measureDynamics (SoundBench& bench, Figures& f)
{
    const double rate = bench.rate, binHz = Stereo::binHz (rate);
    const Stereo soft = bench.play ({ 60 }, 40, 1.0, 1.0);
    f.velocityShift = std::log2 (std::max (f.centroidHz, 1.0) / std::max (spectrum::centroid (soft.power (rate, 0.0, 1.0), binHz), 1.0));

    const Stereo chord = bench.play ({ 60, 64, 67 }, 100, 3.0, 4.0);
    const loudness::Meter meter ({ chord.left, chord.right }, rate);
    f.levelLufs = f.percussive ? meter.maxMomentary() : meter.integrated();
}

constexpr int kHighKey = 96, kHighVelocity = 110;

// The edge keys: C2's and C7's note-on, and C7 at 48 kHz against the same note at 96 kHz.
inline void measureEdges (SoundBench& bench, SoundBench& doubleRate, Figures& f)
{
    const double rate = bench.rate;
    f.onsetStepDb[0] = worstOnset (bench.play ({ 36 }, 100, 0.1, 0.1), rate);
    const Stereo high = bench.play ({ kHighKey }, kHighVelocity, 1.0, 1.0);
    f.onsetStepDb[2] = worstOnset (high, rate);
    const Stereo reference = doubleRate.play ({ kHighKey }, kHighVelocity, 1.0, 1.0);
    f.aliasingDb = spectrum::aliasedShareDb (high.power (rate, 0.0, 1.0), reference.power (doubleRate.rate, 0.0, 1.0), Stereo::binHz (rate));
}

inline Figures measureAll (const void* bank, size_t size, int slot)
{
    SoundBench bench (bank, size, slot), doubleRate (bank, size, slot, 2.0 * kRate);
    Figures f = measureHeldNote (bench);
    measureDynamics (bench, f);
    measureEdges (bench, doubleRate, f);
    return f;
}

} // namespace factoryfigures
