#pragma once

#include "Dx7TestVoice.h"

#include "engine/dx7/EngineRates.h"
#include "engine/dx7/FmCore.h"
#include "engine/dx7/FmNote.h"
#include "engine/dx7/SynthControls.h"

#include "tuning/TuningState.h"

#include <array>
#include <memory>
#include <vector>

// A microtuning: quarter tones from key 0, so the engine must not treat it as standard.
class QuarterToneTuning final : public TuningState
{
public:
    int32_t noteToLogFrequency (int key) const noexcept override { return 50857777 + key * 699050; }
    bool isDefaultTuning() const noexcept override { return false; }
    int notesPerPeriod() const noexcept override { return 24; }
};

// What a processor gives its FM notes, for one sample rate.
struct FmNoteTestRig
{
    explicit FmNoteTestRig (double sampleRate = 44100.0) { rates.prepare (sampleRate); }

    FmNote makeNote (const MtsEspClient* mts = nullptr) const { return FmNote (tuning, mts, rates); }

    // Renders `blocks` mono blocks at the LFO centre with no delay ramp; returns the samples.
    std::vector<int32_t> render (FmNote& note, int blocks, int32_t lfoValue = 1 << 23, int32_t lfoDelay = 0)
    {
        std::vector<int32_t> out;
        for (int b = 0; b < blocks; ++b)
        {
            std::array<int32_t, 64> block {};
            note.render (block.data(), lfoValue, lfoDelay, controls, nullptr);
            out.insert (out.end(), block.begin(), block.end());
        }
        return out;
    }

    int32_t increment (int32_t logFrequency) const { return rates.pitchIncrements.logFrequencyToIncrement (logFrequency); }

    EngineRates rates;
    FmCore plain;
    SynthControls controls { plain };
    std::shared_ptr<TuningState> tuning = makeStandardTuning();
};

// Log frequency of a key under the standard tuning.
constexpr int32_t standardPitch (int key) { return 50857777 + key * 1398101; }

// Frequency from the rising zero crossings of a signal (linear interpolation between samples).
inline double measuredFrequency (const std::vector<int32_t>& s, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t n = 1; n < s.size(); ++n)
    {
        if (s[n - 1] < 0 && s[n] >= 0)
        {
            const double t = static_cast<double> (n - 1) + static_cast<double> (-s[n - 1]) / (static_cast<double> (s[n]) - s[n - 1]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}
