#pragma once

#include "processor/VantuAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

// What every factory sound must do, measured by playing it through the processor at 44.1 kHz:
// each test note at velocity 100 gets loud enough, nothing played hard clips, the sound dies
// away after its release, and its spectrum on middle C (third-octave bands) tells it apart
// from the others. Shared by the factory-bank test and the render tool.
namespace factorybar
{
constexpr double kRate = 44100.0;
constexpr int kBlock = 245;
constexpr int kWindow = 2205;  // 50 ms: nine blocks
constexpr int kTestNotes[] = { 36, 48, 60, 72, 84 };
constexpr int kBands = 30;     // 25 Hz .. 20 kHz
// Bands below this level count as silent in both sounds: what is 80 dB under a full-scale sine
// tells no sound apart.
constexpr double kFloorDb = -80.0;

inline double decibels (double amplitude) { return 20.0 * std::log10 (std::max (amplitude, 1e-10)); }

struct Measures
{
    std::array<double, 5> reachDb {};    // loudest 50 ms RMS of each test note at velocity 100
    double peakDb = -200.0;              // highest sample of velocity-127 notes and triads
    double tailDb = 0.0;                 // 50 ms RMS 10 s after the release of middle C
    std::array<double, kBands> bandsDb {};  // middle C, velocity 100, its first second
};

// Plays one processor (prepared at kRate, kBlock) block by block, keeping the output.
class Player
{
public:
    explicit Player (VantuAudioProcessor& p) : processor (p), buffer (2, kBlock) {}

    void play (int samples, std::vector<float>* keep, const std::vector<juce::MidiMessage>& atStart = {})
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
            if (keep != nullptr)
                for (int i = 0; i < kBlock; ++i)
                    keep->push_back (0.5f * (buffer.getSample (0, i) + buffer.getSample (1, i)));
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

// Third-octave band levels (dB, floored) of a mono signal: Hann frames of 4096, hop 2048.
inline std::array<double, kBands> thirdOctaveBands (const std::vector<float>& signal)
{
    constexpr int n = 4096;
    std::vector<double> power (n / 2, 0.0);
    int frames = 0;
    std::vector<std::complex<double>> x (n);
    for (size_t start = 0; start + n <= signal.size(); start += n / 2, ++frames)
    {
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t> (i)] = signal[start + static_cast<size_t> (i)] * (0.5 - 0.5 * std::cos (2.0 * M_PI * i / n));
        // Iterative radix-2 FFT.
        for (int i = 1, j = 0; i < n; ++i)
        {
            int bit = n >> 1;
            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (x[static_cast<size_t> (i)], x[static_cast<size_t> (j)]);
        }
        for (int len = 2; len <= n; len <<= 1)
        {
            const std::complex<double> w (std::cos (-2.0 * M_PI / len), std::sin (-2.0 * M_PI / len));
            for (int i = 0; i < n; i += len)
            {
                std::complex<double> wk (1.0, 0.0);
                for (int k = 0; k < len / 2; ++k, wk *= w)
                {
                    const auto a = x[static_cast<size_t> (i + k)];
                    const auto b = x[static_cast<size_t> (i + k + len / 2)] * wk;
                    x[static_cast<size_t> (i + k)] = a + b;
                    x[static_cast<size_t> (i + k + len / 2)] = a - b;
                }
            }
        }
        for (int k = 0; k < n / 2; ++k)
            power[static_cast<size_t> (k)] += std::norm (x[static_cast<size_t> (k)]);
    }
    std::array<double, kBands> bands {};
    for (int b = 0; b < kBands; ++b)
    {
        const double centre = 1000.0 * std::pow (2.0, (b - 16) / 3.0);  // band 16 = 1 kHz
        const double lo = centre * std::pow (2.0, -1.0 / 6.0), hi = centre * std::pow (2.0, 1.0 / 6.0);
        double sum = 0.0;
        for (int k = 1; k < n / 2; ++k)
        {
            const double f = k * kRate / n;
            if (f >= lo && f < hi)
                sum += power[static_cast<size_t> (k)];
        }
        // Scaled so that a full-scale sine reads 0 dB in its band.
        const double level = frames > 0 ? sum / frames * 32.0 / (3.0 * n * n) : 0.0;
        bands[static_cast<size_t> (b)] = std::max (kFloorDb, 10.0 * std::log10 (std::max (level, 1e-30)));
    }
    return bands;
}

// The largest difference of two sounds' band levels: 3 dB or less in every band means the
// two cannot be told apart on middle C.
inline double bandDistance (const Measures& a, const Measures& b)
{
    double d = 0.0;
    for (int i = 0; i < kBands; ++i)
        d = std::max (d, std::fabs (a.bandsDb[static_cast<size_t> (i)] - b.bandsDb[static_cast<size_t> (i)]));
    return d;
}

// Selects program `slot` of a processor prepared at kRate and kBlock and plays middle C at
// velocity 100 for a second, after a little silence (as a host plays before the first note);
// the note is still held at the end. Gives its band levels.
inline std::array<double, kBands> middleCBands (VantuAudioProcessor& p, int slot, Player& player)
{
    p.setCurrentProgram (slot);
    const int second = static_cast<int> (kRate);
    player.play (second / 10, nullptr);
    player.clear();
    std::vector<float> middleC;
    player.play (second, &middleC, { juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)) });
    return thirdOctaveBands (middleC);
}

// Measures program `slot` of a processor prepared at kRate and kBlock.
inline Measures measure (VantuAudioProcessor& p, int slot)
{
    Measures m;
    Player player (p);
    const int second = static_cast<int> (kRate);

    // Middle C: its spectrum, its loudness, and what is left 10 s after its release.
    m.bandsDb = middleCBands (p, slot, player);
    player.play (second / 2, nullptr);
    m.reachDb[2] = decibels (player.loudestWindow());
    player.play (10 * second, nullptr, { juce::MidiMessage::noteOff (1, 60) });
    player.clear();
    player.play (kWindow, nullptr);
    m.tailDb = decibels (player.loudestWindow());

    // The other notes, each until it is loud enough or 1.5 s have passed.
    for (size_t i = 0; i < 5; ++i)
    {
        if (kTestNotes[i] == 60)
            continue;
        p.resetAllVoices();
        player.clear();
        player.play (kBlock, nullptr, { juce::MidiMessage::noteOn (1, kTestNotes[i], static_cast<juce::uint8> (100)) });
        for (int t = kBlock; t < 3 * second / 2 && player.loudestWindow() < 0.01; t += kBlock)
            player.play (kBlock, nullptr);
        m.reachDb[i] = decibels (player.loudestWindow());
        player.play (kBlock, nullptr, { juce::MidiMessage::noteOff (1, kTestNotes[i]) });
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
        player.play (second, nullptr, on);
        player.play (kBlock, nullptr, off);
        m.peakDb = std::max (m.peakDb, decibels (player.peak()));
    }
    p.resetAllVoices();
    return m;
}
} // namespace factorybar
