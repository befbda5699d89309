#include "processor/core/ReplySlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (ReplySlot, OneReplyAtATime)
{
    ReplySlot<16> slot;
    EXPECT_EQ (slot.take(), nullptr);
    uint8_t* buffer = slot.claim();
    ASSERT_NE (buffer, nullptr);
    EXPECT_EQ (slot.claim(), nullptr);  // being filled
    EXPECT_EQ (slot.take(), nullptr);   // not published yet
    buffer[0] = 42;
    slot.publish();
    EXPECT_EQ (slot.claim(), nullptr);  // waiting to be sent: a second request is not answered
    const uint8_t* reply = slot.take();
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply[0], 42);
    EXPECT_EQ (slot.claim(), nullptr);  // being sent
    slot.release();
    EXPECT_NE (slot.claim(), nullptr);
}

// A builder and a sender on two threads: every reply the sender takes is complete.
TEST (ReplySlot, BuilderAndSender)
{
    ReplySlot<4104> slot;
    std::atomic<bool> done { false };
    std::atomic<int> built { 0 };
    std::thread builder ([&] {
        for (int round = 1; round <= 2000; ++round)
            if (uint8_t* b = slot.claim())
            {
                for (int i = 0; i < 4104; ++i)
                    b[i] = static_cast<uint8_t> (round);
                slot.publish();
                built.fetch_add (1);
            }
        done.store (true);
    });
    int taken = 0;
    for (;;)
    {
        const bool finished = done.load();
        if (const uint8_t* r = slot.take())
        {
            for (int i = 1; i < 4104; ++i)
                ASSERT_EQ (r[i], r[0]);
            slot.release();
            ++taken;
        }
        else if (finished)
        {
            break;
        }
    }
    builder.join();
    EXPECT_EQ (taken, built.load());
    EXPECT_GT (taken, 0);
}
