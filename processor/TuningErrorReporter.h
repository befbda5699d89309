#pragma once

#include "tuning/TuningBuilders.h"

#include <functional>

// Shows the user why a scale or mapping text gave no tuning: the open editor's warning, or a
// test's record. Message thread only; never a window of its own.
using TuningErrorReporter = std::function<void (const TuningBuildError&)>;
