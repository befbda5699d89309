/*
 * Checks how a slot is picked for a new note. voiceSlotScore turns a slot's state into a number,
 * and chooseVoiceSlot compares candidates by score, then peak, then age, asking for each one
 * through a callback.
 */
#include "processor/core/VoiceChoice.h"

#include <gtest/gtest.h>

#include <vector>

TEST (VoiceChoice, ScoreRewardsSilenceReleaseAndTheSameKey)
{
    EXPECT_EQ (voiceSlotScore (true, true, false), 0);
    EXPECT_EQ (voiceSlotScore (true, true, true), 1);
    EXPECT_EQ (voiceSlotScore (true, false, false), 2);
    EXPECT_EQ (voiceSlotScore (true, false, true), 3);
    // Silence gives 6 and release 2, while the same key adds just 1, so it decides only between
    // slots in the same state.
    EXPECT_EQ (voiceSlotScore (false, false, false), 6);
    EXPECT_EQ (voiceSlotScore (false, false, true), 7);
}

TEST (VoiceChoice, ScoreThenPeakThenAge)
{
    struct Case
    {
        const char* what;
        // The values are score, peak and age, where a lower age number is older. In the first case
        // slot 1 wins with score 2 although its peak of 900 is the highest.
        std::vector<VoiceCandidate> slots;
        int32_t start;
        int32_t expected;
    };
    const Case cases[] = {
        { "highest score wins", { { 0, 10, 0 }, { 2, 900, 1 }, { 1, 0, 2 }, { 0, 0, 3 } }, 0, 1 },
        { "equal score: lowest peak", { { 0, 500, 0 }, { 0, 100, 1 }, { 0, 300, 2 }, { 0, 200, 3 } }, 0, 1 },
        { "equal score and peak: oldest", { { 0, 100, 7 }, { 0, 100, 5 }, { 0, 100, 2 }, { 0, 100, 9 } }, 0, 2 },
        { "ties keep the first from the start", { { 6, 0, -1 }, { 6, 0, -1 }, { 6, 0, -1 }, { 6, 0, -1 } }, 2, 2 },
        { "search wraps from the start", { { 6, 0, -1 }, { 0, 0, 1 }, { 0, 0, 2 }, { 0, 0, 3 } }, 1, 0 },
        { "start outside n begins at 0", { { 6, 0, -1 }, { 6, 0, -1 } }, 5, 0 },
    };
    for (const auto& c : cases)
    {
        const auto n = static_cast<int32_t> (c.slots.size());
        const int32_t got = chooseVoiceSlot (n, c.start, [&] (int32_t s) { return c.slots[static_cast<size_t> (s)]; });
        EXPECT_EQ (got, c.expected) << c.what;
    }
}
