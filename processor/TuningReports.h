#pragma once

#include "TuningErrorReporter.h"

#include <juce_events/juce_events.h>

#include <mutex>
#include <vector>

// Carries tuning errors to the reporter on the message thread. An apply that fails on the
// host's state thread must not wait for the message thread (a host may hold it while it
// restores), so there the error is only queued and a wake-up posted; on the message thread
// it is shown at once. Never used on the audio thread.
class TuningReports : private juce::AsyncUpdater
{
public:
    TuningReports();
    ~TuningReports() override;

    // Message thread.
    void setReporter (TuningErrorReporter newReporter);

    // Any thread but the audio thread; never waits for the message thread.
    void report (TuningBuildError error);

    // Message thread: hands every queued error to the reporter, oldest first.
    void deliver();

    // Any thread: errors still waiting for the message thread.
    std::size_t pendingCount() const;

private:
    void handleAsyncUpdate() override { deliver(); }

    mutable std::mutex lock;
    std::vector<TuningBuildError> pending;  // guarded by lock
    TuningErrorReporter reporter;           // message thread only
};
