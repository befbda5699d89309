/*
 * Checks a byte ring that carries whole MIDI messages of varying length from one thread to
 * another. A push either stores the complete message or refuses it, and a pop returns the length
 * of the oldest message, or 0 when there is none. One test runs the ring on a single thread
 * through wrapping and overflow; the other lets a producer and a consumer race.
 */
#include "processor/core/MidiMessageQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
// Fills the body with 7-bit values that depend on position and seed, so shifted or mixed-up bytes
// show. The size must be at least 2 to hold both the F0 and the F7.
std::vector<uint8_t> dumpLike (int size, int seed)
{
    std::vector<uint8_t> m (static_cast<size_t> (size));
    for (int i = 0; i < size; ++i)
        m[static_cast<size_t> (i)] = static_cast<uint8_t> ((i * 7 + seed) & 0x7F);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}
} // namespace

// Whole 4104-byte dumps go through the ring, wrapping around its end, byte for byte; a
// message that does not fit is dropped whole, not cut.
TEST (MidiMessageQueue, WholeDumpsWrapAndOverflowDropsWholeMessages)
{
    auto q = std::make_unique<MidiMessageQueue>();
    std::vector<uint8_t> out (MidiMessageQueue::kMaxMessageSize);
    EXPECT_EQ (q->pop (out.data()), 0);

    for (int round = 0; round < 20; ++round)
    {
        const auto a = dumpLike (4104, round);
        // The short message behind each dump moves the start of the next one, so the wrap falls at
        // different places.
        const auto b = dumpLike (7, round + 1);
        ASSERT_TRUE (q->push (a.data(), 4104));
        ASSERT_TRUE (q->push (b.data(), 7));
        ASSERT_EQ (q->pop (out.data()), 4104);
        EXPECT_EQ (std::vector<uint8_t> (out.begin(), out.begin() + 4104), a);
        ASSERT_EQ (q->pop (out.data()), 7);
        EXPECT_EQ (std::vector<uint8_t> (out.begin(), out.begin() + 7), b);
    }

    int kept = 0;
    const auto dump = dumpLike (4104, 3);
    while (q->push (dump.data(), 4104))
        ++kept;
    // Each message takes two bytes more than its data, 4104 + 2 = 4106.
    EXPECT_EQ (kept, static_cast<int> (MidiMessageQueue::kCapacity / 4106));
    const uint8_t small[3] = { 0xF0, 0x43, 0xF7 };
    EXPECT_TRUE (q->push (small, 3));  // what still fits goes in after a dropped one
    for (int i = 0; i < kept; ++i)
        ASSERT_EQ (q->pop (out.data()), 4104);
    EXPECT_EQ (q->pop (out.data()), 3);
    EXPECT_EQ (q->pop (out.data()), 0);

    const auto huge = dumpLike (MidiMessageQueue::kMaxMessageSize + 1, 0);
    EXPECT_FALSE (q->push (huge.data(), static_cast<int> (huge.size())));
    EXPECT_FALSE (q->push (small, 0));
    EXPECT_EQ (q->pop (out.data()), 0);
}

TEST (MidiMessageQueue, OneProducerOneConsumer)
{
    auto q = std::make_unique<MidiMessageQueue>();
    constexpr int kMessages = 3000;
    std::thread producer ([&q] {
        for (int i = 0; i < kMessages;)
        {
            // Lengths run from 5 to 4204 bytes. The index advances only after a successful push,
            // so a full ring delays a message but does not lose it.
            const auto m = dumpLike (5 + (i * 37) % 4200, i);
            if (q->push (m.data(), static_cast<int> (m.size())))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    std::vector<uint8_t> out (MidiMessageQueue::kMaxMessageSize);
    for (int expected = 0; expected < kMessages;)
    {
        const int n = q->pop (out.data());
        if (n == 0)
            continue;
        // The consumer rebuilds the message from its number alone; a lost, repeated, reordered or
        // torn message no longer matches.
        const auto m = dumpLike (5 + (expected * 37) % 4200, expected);
        ASSERT_EQ (std::vector<uint8_t> (out.begin(), out.begin() + n), m) << expected;
        ++expected;
    }
    producer.join();
}
