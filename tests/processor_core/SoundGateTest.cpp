#include "processor/core/SoundGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST (SoundGate, ABlockFindsTheGateOpenOrClosed)
{
    SoundGate gate;
    EXPECT_TRUE (gate.enter());
    gate.leave();
    EXPECT_TRUE (gate.close());
    EXPECT_FALSE (gate.enter());
    gate.open();
    EXPECT_TRUE (gate.enter());
    gate.leave();
}

// A block that never leaves holds the writer no longer than the bound.
TEST (SoundGate, TheWriterWaitsForABlockInFlightWithinItsBound)
{
    SoundGate gate;
    ASSERT_TRUE (gate.enter());
    EXPECT_FALSE (gate.close (std::chrono::milliseconds (20)));
    gate.leave();
    EXPECT_TRUE (gate.close (std::chrono::milliseconds (20)));
    gate.open();
}

// A "block" thread reads eight words and checks they agree while a writer rewrites them all
// behind the gate: no block ever sees half of a rewrite.
TEST (SoundGate, NoBlockSeesAHalfWrittenSound)
{
    SoundGate gate;
    std::atomic<int> words[8] {};
    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 }, torn { 0 };

    std::thread audio ([&] {
        while (! stop.load())
        {
            if (! gate.enter())
                continue;
            const int first = words[0].load (std::memory_order_relaxed);
            for (const auto& w : words)
                if (w.load (std::memory_order_relaxed) != first)
                    ++torn;
            ++blocks;
            gate.leave();
        }
    });

    for (int round = 1; round <= 2000; ++round)
    {
        gate.close();
        for (auto& w : words)
        {
            w.store (round, std::memory_order_relaxed);
            std::this_thread::yield();
        }
        gate.open();
        // Now and then the gate stays open until a block got in, so that blocks run between
        // rewrites however the two threads are scheduled.
        if (round % 100 == 0)
        {
            const long seen = blocks.load();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);
            while (blocks.load() == seen && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
    }
    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (torn.load(), 0);
}
