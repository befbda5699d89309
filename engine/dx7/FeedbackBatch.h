#pragma once

#include <cstdint>

// One note's feedback operator over one 64-sample block, taken out of the note's render: with
// the sine and a feedback shift of 0..15, sample n (0..63) is
//   y[n] = (int64) sineLookup (phase + n * increment + ((y[n-2] + y[n-1]) >> (shift + 1)))
//          * (gain1 + (n + 1) * dgain) >> 24, truncated to 32 bits,
// the feedback step of OperatorStep, with y[-2] and y[-1] from history. The run writes y into
// out[0..63] and leaves y[62] and y[63] in history.
struct FeedbackRun
{
    uint32_t phase;
    uint32_t increment;
    int32_t gain1;
    int32_t dgain;
    int32_t shift;
    int32_t* history;  // two samples, updated
    int32_t* out;      // 64 samples, overwritten
    bool* made;        // set by the note that adds the run; cleared when the run is handed back
};

// The feedback operators of every note that one block renders. Each sample of a feedback
// operator waits for the one before it, so one operator alone runs at the pace of its chain
// of dependent steps; the operators of different notes do not depend on each other, and
// made side by side they keep the processor busy. The voices add their notes' runs while
// they prepare the block, the engine makes them all at once (FmCore::renderFeedback), and
// each note then renders the rest of its operators reading its run's samples.
// Audio thread only.
class FeedbackBatch
{
public:
    static constexpr int kCapacity = 256;  // 32 voices of 8 unison notes

    // False when full: the note then makes its feedback operator itself.
    bool add (const FeedbackRun& run) noexcept
    {
        if (count == kCapacity)
            return false;
        entries[count++] = run;
        return true;
    }

    const FeedbackRun* runs() const noexcept { return entries; }
    int size() const noexcept { return count; }
    void clear() noexcept { count = 0; }

    // Hands every run back to its note, which then makes its feedback operator itself, and
    // empties the batch.
    void handBack() noexcept
    {
        for (int i = 0; i < count; ++i)
            *entries[i].made = false;
        count = 0;
    }

private:
    FeedbackRun entries[kCapacity];
    int count = 0;
};
