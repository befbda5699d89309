#pragma once

#include "tuning/TuningBuilders.h"

#include <functional>

// Shows the user why a scale or mapping text gave no tuning. Message thread only.
using TuningErrorReporter = std::function<void (const TuningBuildError&)>;

// The reporter a processor starts with: an asynchronous warning box (title, message, "OK")
// that returns at once. Message thread.
void showTuningWarningBox (const TuningBuildError& error);
