#include "SynthVoiceTestRig.h"

#include "engine/base/SharedHandover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Records on which thread it dies, so a test can prove the reader never frees one.
struct Tracked
{
    explicit Tracked (int v, std::atomic<int>* deaths, const std::thread::id* readerId,
                      std::atomic<int>* deathsOnReader)
        : value (v), deathCount (deaths), reader (readerId), readerDeaths (deathsOnReader)
    {
    }
    ~Tracked()
    {
        deathCount->fetch_add (1);
        if (reader != nullptr && std::this_thread::get_id() == *reader)
            readerDeaths->fetch_add (1);
    }
    int value;
    std::atomic<int>* deathCount;
    const std::thread::id* reader;
    std::atomic<int>* readerDeaths;
};
} // namespace

TEST (SharedHandover, ReaderSeesTheNewestAfterUpdateOnly)
{
    std::atomic<int> deaths { 0 }, readerDeaths { 0 };
    SharedHandover<Tracked> handover (std::make_shared<Tracked> (1, &deaths, nullptr, &readerDeaths));
    EXPECT_FALSE (handover.update());
    EXPECT_EQ (handover.current()->value, 1);

    handover.publish (std::make_shared<Tracked> (2, &deaths, nullptr, &readerDeaths));
    handover.publish (std::make_shared<Tracked> (3, &deaths, nullptr, &readerDeaths));
    EXPECT_EQ (handover.current()->value, 1) << "nothing changes before the reader's update";
    EXPECT_EQ (deaths.load(), 1) << "the object the reader never took is freed by the writer";

    EXPECT_TRUE (handover.update());
    EXPECT_EQ (handover.current()->value, 3);
    EXPECT_FALSE (handover.update());
    EXPECT_EQ (deaths.load(), 1) << "the replaced object waits for the writer";

    // Object 1 waits in the reader's front slot until the reader's next update passes it back.
    handover.publish (std::make_shared<Tracked> (4, &deaths, nullptr, &readerDeaths));
    EXPECT_EQ (deaths.load(), 1);
    EXPECT_TRUE (handover.update());
    handover.publish (std::make_shared<Tracked> (5, &deaths, nullptr, &readerDeaths));
    EXPECT_EQ (deaths.load(), 2) << "object 1 came back and nobody held it";
}

TEST (SharedHandover, RetiredObjectStaysWhileSomeoneHoldsIt)
{
    std::atomic<int> deaths { 0 }, readerDeaths { 0 };
    SharedHandover<Tracked> handover (std::make_shared<Tracked> (1, &deaths, nullptr, &readerDeaths));
    std::shared_ptr<Tracked> heldByANote = handover.current();

    handover.publish (std::make_shared<Tracked> (2, &deaths, nullptr, &readerDeaths));
    handover.update();
    handover.publish (std::make_shared<Tracked> (3, &deaths, nullptr, &readerDeaths));
    handover.update();
    handover.publish (std::make_shared<Tracked> (4, &deaths, nullptr, &readerDeaths));
    EXPECT_EQ (deaths.load(), 0);
    EXPECT_EQ (handover.retiredCount(), 1u);

    heldByANote.reset(); // not the last reference: the graveyard still has it
    EXPECT_EQ (deaths.load(), 0);
    handover.collect();
    EXPECT_EQ (deaths.load(), 1);
    EXPECT_EQ (handover.retiredCount(), 0u);
}

// An object published twice comes back twice; kept twice, each copy would keep the other
// above a count of one and the object would never be freed.
TEST (SharedHandover, ObjectRetiredTwiceIsFreedOnce)
{
    std::atomic<int> deaths { 0 }, readerDeaths { 0 };
    SharedHandover<Tracked> handover;
    auto twice = std::make_shared<Tracked> (1, &deaths, nullptr, &readerDeaths);
    handover.publish (twice);
    handover.publish (twice); // the first copy, never taken, is retired
    handover.update();
    handover.publish (std::make_shared<Tracked> (2, &deaths, nullptr, &readerDeaths));
    handover.update(); // the second copy waits in the reader's front slot
    handover.publish (std::make_shared<Tracked> (3, &deaths, nullptr, &readerDeaths));
    handover.update();
    handover.publish (std::make_shared<Tracked> (4, &deaths, nullptr, &readerDeaths)); // the second copy is back
    EXPECT_EQ (deaths.load(), 0);

    twice.reset();
    handover.collect();
    EXPECT_EQ (deaths.load(), 1);
    EXPECT_EQ (handover.retiredCount(), 0u);
}

// A writer publishes as fast as it can while a reader takes objects and hands them to
// copies of its own, as the voice does with its notes: no object may die on the reader.
TEST (SharedHandover, ReaderNeverFreesUnderContention)
{
    std::atomic<int> deaths { 0 }, readerDeaths { 0 };
    std::thread::id readerId {};
    std::atomic<bool> readerReady { false }, stop { false };
    SharedHandover<Tracked> handover (std::make_shared<Tracked> (0, &deaths, &readerId, &readerDeaths));

    std::thread reader ([&] {
        readerId = std::this_thread::get_id();
        readerReady = true;
        std::shared_ptr<Tracked> copies[8];
        int lastSeen = 0;
        while (! stop.load())
        {
            if (handover.update())
            {
                for (auto& c : copies)
                    c = handover.current();
                EXPECT_GE (handover.current()->value, lastSeen);
                lastSeen = handover.current()->value;
            }
        }
        for (auto& c : copies)
            c = handover.current();
    });
    while (! readerReady.load())
        std::this_thread::yield();

    constexpr int kObjects = 20000;
    for (int i = 1; i <= kObjects; ++i)
        handover.publish (std::make_shared<Tracked> (i, &deaths, &readerId, &readerDeaths));
    stop = true;
    reader.join();

    EXPECT_EQ (readerDeaths.load(), 0);
    handover.collect();
    EXPECT_LE (handover.retiredCount(), 2u);
}
