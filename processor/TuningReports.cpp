#include "TuningReports.h"

#include <juce_gui_basics/juce_gui_basics.h>

void showTuningWarningBox (const TuningBuildError& error)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            juce::String::fromUTF8 (error.title.c_str()),
                                            juce::String::fromUTF8 (error.message.c_str()), "OK", nullptr, nullptr);
}

TuningReports::TuningReports() : reporter (showTuningWarningBox) {}

// Message thread: a wake-up still in the queue is cancelled; unshown errors go with it.
TuningReports::~TuningReports()
{
    cancelPendingUpdate();
}

void TuningReports::setReporter (TuningErrorReporter newReporter)
{
    reporter = newReporter != nullptr ? std::move (newReporter) : TuningErrorReporter (showTuningWarningBox);
}

void TuningReports::report (TuningBuildError error)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        pending.push_back (std::move (error));
    }
    if (juce::MessageManager::existsAndIsCurrentThread())
        deliver();
    else
        triggerAsyncUpdate();  // posts; does not wait
}

void TuningReports::deliver()
{
    std::vector<TuningBuildError> due;
    {
        const std::lock_guard<std::mutex> guard (lock);
        due.swap (pending);
    }
    // Outside the lock: a reporter may look at the processor, or fail again.
    for (const auto& error : due)
        reporter (error);
}

std::size_t TuningReports::pendingCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return pending.size();
}
