#pragma once

#include "processor/VantuAudioProcessor.h"
#include "LevelContour.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// What every factory sound must do, measured by playing it through the processor at 44.1 kHz:
// each test note at velocity 100 gets loud enough, nothing played hard clips and the sound
// dies away after its release. Shared by the factory-bank test and the render tool.
namespace factorybar
{
constexpr double kRate = 44100.0;
constexpr int kBlock = 245;
constexpr int kWindow = 2205;  // 50 ms: nine blocks
constexpr int kTestNotes[] = { 36, 48, 60, 72, 84 };

using contour::decibels;

struct Measures
{
    std::array<double, 5> reachDb {};    // loudest 50 ms RMS of each test note at velocity 100
    double peakDb = -200.0;              // highest sample of velocity-127 notes and triads
    double tailDb = 0.0;                 // 50 ms RMS 10 s after the release of middle C
};

// Plays one processor (prepared at kRate, kBlock) block by block, keeping its levels.
class Player
{
public:
    explicit Player (VantuAudioProcessor& p) : processor (p), buffer (2, kBlock) {}

    void play (int samples, const std::vector<juce::MidiMessage>& atStart = {})
    {
        for (int done = 0; done < samples; done += kBlock)
        {
            buffer.clear();
            midi.clear();
            if (done == 0)
                for (const auto& m : atStart)
                    midi.addEvent (m, 0);
            processor.processBlock (buffer, midi);
            lastPeak = std::max (lastPeak, static_cast<double> (buffer.getMagnitude (0, kBlock)));
            blockRms.push_back (blockEnergy());
        }
    }

    // The loudest 50 ms RMS of the blocks played since the last clear.
    double loudestWindow() const
    {
        const size_t n = static_cast<size_t> (kWindow / kBlock);
        double best = 0.0;
        for (size_t i = 0; i + n <= blockRms.size(); ++i)
        {
            double sum = 0.0;
            for (size_t k = i; k < i + n; ++k)
                sum += blockRms[k];
            best = std::max (best, std::sqrt (sum / static_cast<double> (n * kBlock * 2)));
        }
        return best;
    }

    void clear()
    {
        blockRms.clear();
        lastPeak = 0.0;
    }

    double peak() const { return lastPeak; }

private:
    double blockEnergy() const
    {
        double sum = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                sum += static_cast<double> (buffer.getSample (ch, i)) * buffer.getSample (ch, i);
        return sum;
    }

    VantuAudioProcessor& processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::vector<double> blockRms;
    double lastPeak = 0.0;
};

// Measures program `slot` of a processor prepared at kRate and kBlock.
inline Measures measure (VantuAudioProcessor& p, int slot)
{
    Measures m;
    Player player (p);
    const int second = static_cast<int> (kRate);

    // Middle C: its loudness, and what is left 10 s after its release. A little silence
    // first, as a host plays before the first note.
    p.setCurrentProgram (slot);
    player.play (second / 10);
    player.clear();
    player.play (3 * second / 2, { juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)) });
    m.reachDb[2] = decibels (player.loudestWindow());
    player.play (10 * second, { juce::MidiMessage::noteOff (1, 60) });
    player.clear();
    player.play (kWindow);
    m.tailDb = decibels (player.loudestWindow());

    // The other notes, each until it is loud enough or 1.5 s have passed.
    for (size_t i = 0; i < 5; ++i)
    {
        if (kTestNotes[i] == 60)
            continue;
        p.resetAllVoices();
        player.clear();
        player.play (kBlock, { juce::MidiMessage::noteOn (1, kTestNotes[i], static_cast<juce::uint8> (100)) });
        for (int t = kBlock; t < 3 * second / 2 && player.loudestWindow() < 0.01; t += kBlock)
            player.play (kBlock);
        m.reachDb[i] = decibels (player.loudestWindow());
        player.play (kBlock, { juce::MidiMessage::noteOff (1, kTestNotes[i]) });
    }

    // Played hard: single notes, then triads.
    const std::vector<std::vector<int>> hard = { { 36 }, { 48 }, { 60 }, { 72 }, { 84 }, { 48, 52, 55 }, { 60, 64, 67 }, { 72, 76, 79 } };
    for (const auto& keys : hard)
    {
        p.resetAllVoices();
        player.clear();
        std::vector<juce::MidiMessage> on, off;
        for (const int key : keys)
        {
            on.push_back (juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (127)));
            off.push_back (juce::MidiMessage::noteOff (1, key));
        }
        player.play (second, on);
        player.play (kBlock, off);
        m.peakDb = std::max (m.peakDb, decibels (player.peak()));
    }
    p.resetAllVoices();
    return m;
}
} // namespace factorybar
