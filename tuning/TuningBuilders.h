#pragma once

#include "TuningState.h"

#include <memory>
#include <string>

// Why a tuning could not be built: the title of the step that failed and the library's
// message, for the caller to show in its warning box.
struct TuningBuildError
{
    std::string title;
    std::string message;
};

// Builders of Scala tunings from scale and keyboard-mapping text. Each returns the new state,
// or an empty pointer after filling `error` (when given) from the first step that failed.
// Message thread, or the thread that restores the plug-in state.

// The scale under the default keyboard mapping.
std::shared_ptr<TuningState> makeScaleTuning (const std::string& scaleText, TuningBuildError* error = nullptr);

// The scale under the keyboard mapping.
std::shared_ptr<TuningState> makeScaleAndMappingTuning (const std::string& scaleText, const std::string& mappingText,
                                                        TuningBuildError* error = nullptr);

// The built-in 12-tone equal scale under the keyboard mapping.
std::shared_ptr<TuningState> makeMappingTuning (const std::string& mappingText, TuningBuildError* error = nullptr);
