#pragma once

#include "TuningErrorReporter.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <optional>

// Carries tuning errors to the reporter (the open editor) on the message thread. An apply
// that fails on the host's state thread must not wait for the message thread (a host may hold
// it while it restores), so there the error is only kept and a wake-up posted; on the message
// thread it is shown at once. While no reporter is set (no editor open, a host restoring a
// project without a display) the newest unshown error waits for the next one, and older ones
// are dropped: at most one waits. Never used on the audio thread.
class TuningReports : private juce::AsyncUpdater
{
public:
    TuningReports() = default;
    ~TuningReports() override;

    // Message thread: who shows errors from now on (empty: nobody); an error that waits is
    // handed to a new reporter at once.
    void setReporter (TuningErrorReporter newReporter);

    // Any thread but the audio thread; never waits for the message thread.
    void report (TuningBuildError error);

    // Message thread: hands the waiting error to the reporter, when there is one.
    void deliver();

    // Any thread: whether an error waits to be shown.
    bool hasWaitingError() const;

private:
    void handleAsyncUpdate() override { deliver(); }

    mutable std::mutex lock;
    std::optional<TuningBuildError> waiting;  // guarded by lock
    TuningErrorReporter reporter;             // message thread only
};
