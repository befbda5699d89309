#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Tunings
{
struct TuningTable;
}

// The one answer to the question at which pitch a key sounds. A state is built complete,
// then shared (std::shared_ptr) and never changed, so any thread may read it without a lock;
// a new tuning is always a new state object.
class TuningState
{
public:
    virtual ~TuningState() = default;

    // Log frequency of a key: log2(Hz) * 2^24. Any int is accepted (transposed keys and the
    // neighbours of a bent note fall outside 0..127); out-of-range keys are clamped.
    // Audio thread (and any other): no lock, no allocation.
    virtual int32_t noteToLogFrequency (int key) const noexcept = 0;

    // True only for the standard 12-tone equal tuning. Audio thread (and any other).
    virtual bool isDefaultTuning() const noexcept { return true; }

    // Keys in one period of the scale: 12 for the standard tuning. Audio thread (and any other).
    virtual int notesPerPeriod() const noexcept { return 12; }

    virtual std::string displayText() const { return "Standard Tuning"; }

    // The key table behind the tuning. Here: the process-wide default table (12-tone equal,
    // default mapping), built on the first call from any thread and shared by every caller.
    virtual const Tunings::TuningTable& tuningTable() const;
};

// A new standard tuning (12-tone equal, A4 = key 69 = 440 Hz). Each call is a new object.
std::shared_ptr<TuningState> makeStandardTuning();
