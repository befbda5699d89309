/*
 * Drives renderHostBlock with a counting renderer to check how 64-sample sub-blocks are fitted
 * into host blocks of other sizes. HostRun keeps the carry and the renderer from call to call and
 * appends each block's left channel to one stream. Since the renderer writes 0, 1, 2 and so on, a
 * lost, repeated or misplaced sample breaks the count. The recorded positions show when events
 * were dispatched relative to rendering.
 */
#include "processor/core/SubBlockLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Renders a running sample counter, so every output sample tells which rendered sample it is,
// and records where events were dispatched.
struct CountingRenderer
{
    int32_t next = 0;
    int32_t subBlocks = 0;
    std::vector<int32_t> subBlockStarts;   // host position at which each sub-block started
    std::vector<int32_t> dispatches;       // positions passed to dispatchEventsUpTo
    int32_t lastDispatch = -1;

    void dispatchEventsUpTo (int32_t position)
    {
        dispatches.push_back (position);
        lastDispatch = position;
    }

    int32_t renderSubBlock (int32_t* left, int32_t* right)
    {
        // renderSubBlock is not told its position, so the last dispatched one stands for it. This
        // relies on events being dispatched up to a sub-block's start before it is rendered.
        subBlockStarts.push_back (lastDispatch);
        for (int i = 0; i < 64; ++i)
        {
            left[i] = next;
            // The negated copy makes swapped or shifted channels visible.
            right[i] = -next;
            ++next;
        }
        // The running count takes the place of a voice count, so the result tells which sub-block
        // it came from.
        return ++subBlocks;
    }
};

struct HostRun
{
    BlockCarry carry;
    CountingRenderer renderer;
    std::vector<int32_t> out;

    int32_t block (int32_t n)
    {
        std::vector<int32_t> l (static_cast<size_t> (n) + 64), r (static_cast<size_t> (n) + 64);
        // Positions are relative to the current host block, so the records start afresh; the
        // sample and sub-block counters run on.
        renderer.subBlockStarts.clear();
        renderer.dispatches.clear();
        const int32_t rendered = renderHostBlock (carry, l.data(), r.data(), n, renderer);
        for (int32_t i = 0; i < n; ++i)
        {
            EXPECT_EQ (r[static_cast<size_t> (i)], -l[static_cast<size_t> (i)]);
            out.push_back (l[static_cast<size_t> (i)]);
        }
        return rendered;
    }
};
} // namespace

TEST (SubBlockLoop, HundredSampleBlocksCarry28Then56)
{
    HostRun run;
    // 100 = 64 + 36, so the second sub-block leaves 64 - 36 = 28 samples over. The next block
    // plays those first, starts sub-blocks at 28 and 92, uses 8 samples of the last one and
    // carries 56.
    run.block (100);
    EXPECT_EQ (run.carry.carrySamples, 28);
    EXPECT_EQ (run.renderer.subBlockStarts, (std::vector<int32_t> { 0, 64 }));
    EXPECT_EQ (run.renderer.dispatches, (std::vector<int32_t> { 0, 64, 100 }));

    run.block (100);
    EXPECT_EQ (run.carry.carrySamples, 56);
    EXPECT_EQ (run.renderer.subBlockStarts, (std::vector<int32_t> { 28, 92 }));
    // The last dispatch is at the block's end, so events after the last sub-block start are handed
    // over in this block too.
    EXPECT_EQ (run.renderer.dispatches, (std::vector<int32_t> { 28, 92, 100 }));
    for (size_t i = 0; i < run.out.size(); ++i)
        ASSERT_EQ (run.out[i], static_cast<int32_t> (i));
}

TEST (SubBlockLoop, ShortBlockPlaysOutTheCarryOnly)
{
    HostRun run;
    run.block (100);
    ASSERT_EQ (run.carry.carrySamples, 28);
    // The carry covers all 16 samples, so no sub-block runs and the result is 0; 28 - 16 = 12
    // stay. Events are still dispatched up to the end of the block.
    EXPECT_EQ (run.block (16), 0);
    EXPECT_EQ (run.carry.carrySamples, 12);
    EXPECT_TRUE (run.renderer.subBlockStarts.empty());
    EXPECT_EQ (run.renderer.dispatches, (std::vector<int32_t> { 16 }));

    // A block that exactly uses up the carry renders nothing and carries nothing.
    EXPECT_EQ (run.block (12), 0);
    EXPECT_EQ (run.carry.carrySamples, 0);
    EXPECT_TRUE (run.renderer.subBlockStarts.empty());
    for (size_t i = 0; i < run.out.size(); ++i)
        ASSERT_EQ (run.out[i], static_cast<int32_t> (i));
}

TEST (SubBlockLoop, EmptyBlockDispatchesAtZeroAndKeepsTheCarry)
{
    HostRun run;
    run.block (0);
    EXPECT_EQ (run.carry.carrySamples, 0);
    EXPECT_EQ (run.renderer.dispatches, (std::vector<int32_t> { 0 }));
    // One sub-block of 64 less 40 leaves 24, which the empty block must not touch.
    run.block (40);
    ASSERT_EQ (run.carry.carrySamples, 24);
    run.block (0);
    EXPECT_EQ (run.carry.carrySamples, 24);
    EXPECT_EQ (run.renderer.dispatches, (std::vector<int32_t> { 0 }));
}

TEST (SubBlockLoop, AnyBlockSizesGiveOneContinuousStream)
{
    // The sizes lie below, at and above 64, both multiples of it and others.
    for (int32_t size : { 1, 7, 16, 63, 64, 65, 100, 128, 512, 1000 })
    {
        HostRun run;
        int32_t last = 0;
        while (run.out.size() < 5000)
            last = run.block (size);
        for (size_t i = 0; i < run.out.size(); ++i)
            ASSERT_EQ (run.out[i], static_cast<int32_t> (i)) << "block size " << size;
        EXPECT_GE (last, 0);
    }
}

TEST (SubBlockLoop, ReturnsTheVoicesOfTheLastSubBlock)
{
    HostRun run;
    // 128 is exactly two sub-blocks, so nothing is carried and the second call runs two more.
    EXPECT_EQ (run.block (128), 2);   // two sub-blocks ran; the renderer counts them
    EXPECT_EQ (run.block (128), 4);
}
