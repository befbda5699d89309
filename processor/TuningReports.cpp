#include "TuningReports.h"

// Message thread: a wake-up still in the queue is cancelled; an unshown error goes with it.
TuningReports::~TuningReports()
{
    cancelPendingUpdate();
}

void TuningReports::setReporter (TuningErrorReporter newReporter)
{
    reporter = std::move (newReporter);
    deliver();
}

void TuningReports::report (TuningBuildError error)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        waiting = std::move (error);
    }
    if (juce::MessageManager::existsAndIsCurrentThread())
        deliver();
    else
        triggerAsyncUpdate();  // posts; does not wait
}

void TuningReports::deliver()
{
    if (reporter == nullptr)
        return;
    std::optional<TuningBuildError> due;
    {
        const std::lock_guard<std::mutex> guard (lock);
        due.swap (waiting);
    }
    // Outside the lock: a reporter may look at the processor, or fail again.
    if (due.has_value())
        reporter (*due);
}

bool TuningReports::hasWaitingError() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return waiting.has_value();
}
