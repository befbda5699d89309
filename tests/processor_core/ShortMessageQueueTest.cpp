/*
 * Checks a queue of fixed cells for short MIDI messages, filled by several threads and emptied by
 * one. A message is stored whole with its length or refused, and a pop gives that length back, or
 * 0 when the queue is empty. The tests cover a full queue, each allowed length and racing
 * producers.
 */
#include "processor/core/ShortMessageQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

TEST (ShortMessageQueue, KeepsOrderAndDropsWhenFull)
{
    auto q = std::make_unique<ShortMessageQueue>();
    uint8_t out[ShortMessageQueue::kMaxMessageSize];
    EXPECT_EQ (q->pop (out), 0);
    // All kCapacity cells must be usable, with none held back to tell full from empty.
    for (uint32_t i = 0; i < ShortMessageQueue::kCapacity; ++i)
    {
        // The low seven bits of the index serve as a tag that shows the order on the way out.
        const uint8_t m[7] = { 0xF0, 0x43, 0x10, 0x00, static_cast<uint8_t> (i & 127), 1, 0xF7 };
        ASSERT_TRUE (q->push (m, 7));
    }
    const uint8_t extra[7] = { 0xF0, 0x43, 0x10, 0x00, 0, 0, 0xF7 };
    EXPECT_FALSE (q->push (extra, 7));
    const uint8_t nine[9] = {};
    EXPECT_FALSE (q->push (nine, 9));
    // A refused push must leave the queue untouched: the messages already waiting come out in
    // order and the new one is the one lost.
    for (uint32_t i = 0; i < ShortMessageQueue::kCapacity; ++i)
    {
        ASSERT_EQ (q->pop (out), 7);
        EXPECT_EQ (out[4], i & 127);
    }
    EXPECT_EQ (q->pop (out), 0);
    // Once drained, the queue has to accept messages again.
    EXPECT_TRUE (q->push (extra, 7));
    EXPECT_EQ (q->pop (out), 7);
}

// Each message comes back at its own length, from a one-byte clock to a full cell, so the
// on-screen keyboard's three-byte notes share the queue with seven-byte parameter changes;
// nothing empty, missing or longer than a cell is taken.
TEST (ShortMessageQueue, KeepsEachMessageLength)
{
    auto q = std::make_unique<ShortMessageQueue>();
    // The array holds one byte because C++ has no arrays of length zero; the size of 0 passed
    // below is what makes the message empty.
    const uint8_t empty[1] = { 0xF8 };
    EXPECT_FALSE (q->push (empty, 0));
    EXPECT_FALSE (q->push (nullptr, 3));
    for (int size = 1; size <= ShortMessageQueue::kMaxMessageSize; ++size)
    {
        uint8_t m[ShortMessageQueue::kMaxMessageSize] = {};
        // The high half of the byte is the length and the low half the position: byte 2 of a
        // three-byte message is 3 * 16 + 2 = 50. Bytes left over from a neighbouring cell would
        // stand out.
        for (int i = 0; i < size; ++i)
            m[i] = static_cast<uint8_t> (size * 16 + i);
        ASSERT_TRUE (q->push (m, size));
    }
    uint8_t out[ShortMessageQueue::kMaxMessageSize];
    for (int size = 1; size <= ShortMessageQueue::kMaxMessageSize; ++size)
    {
        ASSERT_EQ (q->pop (out), size);
        for (int i = 0; i < size; ++i)
            EXPECT_EQ (out[i], static_cast<uint8_t> (size * 16 + i)) << size << " bytes, byte " << i;
    }
    EXPECT_EQ (q->pop (out), 0);
}

// Several threads edit voice bytes at once: every message arrives once, complete, and in
// each producer's own order.
TEST (ShortMessageQueue, ManyProducersOneConsumer)
{
    auto q = std::make_unique<ShortMessageQueue>();
    constexpr int kProducers = 4;
    constexpr int kEach = 50000;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back ([&q, p] {
            for (int i = 0; i < kEach;)
            {
                // The message number is split into three groups of seven bits, enough for 50000.
                // Number 300 becomes 44, 2 and 0, and the consumer gets it back as 44 + 2 * 128.
                const uint8_t m[7] = { 0xF0, 0x43, static_cast<uint8_t> (p), static_cast<uint8_t> (i & 127),
                                       static_cast<uint8_t> ((i >> 7) & 127), static_cast<uint8_t> ((i >> 14) & 127), 0xF7 };
                // A refused message is tried again with the same number, so the consumer can
                // expect a sequence without gaps.
                if (q->push (m, 7))
                    ++i;
                else
                    std::this_thread::yield();
            }
        });
    // The next number due from each producer. Messages of different producers may mix freely; only
    // the order within one producer is fixed.
    int next[kProducers] = {};
    uint8_t out[ShortMessageQueue::kMaxMessageSize];
    for (int received = 0; received < kProducers * kEach;)
    {
        if (q->pop (out) == 0)
            continue;
        ASSERT_EQ (out[0], 0xF0);
        ASSERT_EQ (out[6], 0xF7);
        const int p = out[2];
        ASSERT_LT (p, kProducers);
        // A number that is too high means a lost message, one that is too low a repeated or late
        // one.
        ASSERT_EQ (out[3] | (out[4] << 7) | (out[5] << 14), next[p]);
        ++next[p];
        ++received;
    }
    for (auto& t : producers)
        t.join();
}
