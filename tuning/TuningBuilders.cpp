/*
 * Builds shared tuning states in separately guarded steps: parse the texts, then combine scale and
 * mapping into a table. The steps are chained with ||, so a failure skips the rest and leaves its
 * own title and message in the error. Only a completed table is moved into a state, so the caller
 * gets a finished tuning or an empty pointer.
 */
#include "TuningBuilders.h"

#include "KeyMapText.h"
#include "SCLAndKBMTuningState.h"
#include "ScaleText.h"

#include <exception>
#include <optional>

namespace
{
// Runs one step of a builder; on any standard exception records the step's title and the
// message and answers false, so only the first failing step reports.
template <typename Step>
bool runStep (Step&& step, const char* title, TuningBuildError* error)
{
    try
    {
        step();
        return true;
    }
    catch (const std::exception& e)
    {
        // The message is copied into the error here, because the exception is gone once the
        // handler ends. On success the caller's error is left untouched.
        if (error != nullptr)
            *error = { title, e.what() };
        return false;
    }
}
} // namespace

std::shared_ptr<TuningState> makeScaleTuning (const std::string& scaleText, TuningBuildError* error)
{
    Tunings::ScaleDefinition scale;
    // The optional delays construction until the guarded step, so that exceptions from the table's
    // constructor are caught there. A plain local would also build a whole default table first.
    std::optional<Tunings::TuningTable> table;
    if (! runStep ([&] { scale = Tunings::scaleFromText (scaleText); },
                   "Error parsing SCL data for SCL tuning", error)
        || ! runStep ([&] { table.emplace (scale, Tunings::KeyMap()); },
                      "Error creating tuning for SCL tuning", error))
        return {};
    return std::make_shared<SCLAndKBMTuningState> (std::move (*table));
}

std::shared_ptr<TuningState> makeScaleAndMappingTuning (const std::string& scaleText, const std::string& mappingText,
                                                        TuningBuildError* error)
{
    Tunings::ScaleDefinition scale;
    Tunings::KeyMap mapping;
    std::optional<Tunings::TuningTable> table;
    if (! runStep ([&] { scale = Tunings::scaleFromText (scaleText); },
                   "Error parsing SCL data for SCL/KBM tuning", error)
        || ! runStep ([&] { mapping = Tunings::keyMapFromText (mappingText); },
                      "Error parsing KBM data for SCL/KBM tuning", error)
        || ! runStep ([&] { table.emplace (scale, mapping); },
                      "Error creating tuning for SCL/KBM tuning", error))
        return {};
    // Reached only when all three steps succeeded, so the optional holds a table.
    return std::make_shared<SCLAndKBMTuningState> (std::move (*table));
}

std::shared_ptr<TuningState> makeMappingTuning (const std::string& mappingText, TuningBuildError* error)
{
    Tunings::KeyMap mapping;
    std::optional<Tunings::TuningTable> table;
    // The mapping is parsed first, so a bad mapping is reported under the parsing title. The
    // built-in scale is parsed inside the second step and shares its title.
    if (! runStep ([&] { mapping = Tunings::keyMapFromText (mappingText); },
                   "Error parsing KBM data for KBM tuning", error)
        || ! runStep ([&] { table.emplace (Tunings::scaleFromText (Tunings::twelveToneEqualScaleText), mapping); },
                      "Error creating tuning for KBM tuning", error))
        return {};
    return std::make_shared<SCLAndKBMTuningState> (std::move (*table));
}
