/*
 * Pushes three-byte MIDI messages through a fixed-size queue and checks that they come out whole
 * and in order. One test fills and drains it on a single thread to reach the empty, full and
 * oversized cases. The other sets a producer thread against the test thread, which pops until it
 * has seen every message.
 */
#include "processor/core/ShortMidiQueue.h"

#include <gtest/gtest.h>

#include <thread>

TEST (ShortMidiQueue, KeepsOrderAndDropsWhenFull)
{
    ShortMidiQueue q;
    ShortMidiQueue::Message m;
    EXPECT_FALSE (q.pop (m));
    for (uint32_t i = 0; i < ShortMidiQueue::kCapacity; ++i)
    {
        const uint8_t bytes[3] = { 0x90, static_cast<uint8_t> (i & 127), 100 };
        ASSERT_TRUE (q.push (bytes, 3));
    }
    const uint8_t extra[3] = { 0x80, 1, 0 };
    EXPECT_FALSE (q.push (extra, 3));
    for (uint32_t i = 0; i < ShortMidiQueue::kCapacity; ++i)
    {
        ASSERT_TRUE (q.pop (m));
        EXPECT_EQ (m.size, 3);
        EXPECT_EQ (m.bytes[1], i & 127);
    }
    EXPECT_FALSE (q.pop (m));
    // Five bytes are accepted, yet the popped message has size 3: long input is cut, not refused.
    const uint8_t big[5] = { 0xB0, 7, 8, 9, 10 };
    EXPECT_TRUE (q.push (big, 5));
    ASSERT_TRUE (q.pop (m));
    EXPECT_EQ (m.size, 3);
}

TEST (ShortMidiQueue, OneProducerOneConsumer)
{
    ShortMidiQueue q;
    constexpr int kMessages = 200000;
    std::thread producer ([&q] {
        for (int i = 0; i < kMessages;)
        {
            // The index is spread over two 7-bit data bytes, so a lost or repeated message shows:
            // 300 gives 44 and 2.
            const uint8_t bytes[3] = { 0x90, static_cast<uint8_t> (i & 127), static_cast<uint8_t> ((i >> 7) & 127) };
            if (q.push (bytes, 3))
                ++i;
        }
    });
    int expected = 0;
    ShortMidiQueue::Message m;
    while (expected < kMessages)
        if (q.pop (m))
        {
            ASSERT_EQ (m.bytes[1], expected & 127);
            ASSERT_EQ (m.bytes[2], (expected >> 7) & 127);
            ++expected;
        }
    producer.join();
}
