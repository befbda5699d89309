#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// The message loop's own step (Linux), which JUCE declares only for its dispatch loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// For tests on JUCE's message thread: runs the message loop (timers, posted messages, value
// notices) until the condition holds or the time is up; returns the condition.
namespace messagepump
{
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// Delivers what is waiting now and what it posts in turn, for about `ms` milliseconds.
inline void pumpMessagesFor (int ms)
{
    pumpMessagesUntil ([] { return false; }, ms);
}
} // namespace messagepump
