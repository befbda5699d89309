// Input: scale text, a 0x1E byte, mapping text. Without the separator the whole input is
// read both as a scale and as a mapping. Only TuningError may leave the library; its
// messages must stay valid UTF-8; every state built answers every key.
#include "tuning/KeyMapText.h"
#include "tuning/SCLAndKBMTuningState.h"
#include "tuning/ScaleText.h"
#include "tuning/TuningBuilders.h"
#include "tuning/TuningError.h"
#include "tuning/Utf8Text.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

using namespace Tunings;

namespace
{
// Aborting instead of using assert keeps the checks active in NDEBUG builds, and the fuzzer
// records the input as a crash.
void require (bool condition)
{
    if (! condition)
        std::abort();
}

// A message passes only if validUtf8 returns it unchanged.
void checkMessage (const char* message)
{
    const std::string text (message);
    require (validUtf8 (text) == text);
}

// An empty result means the text was refused with a TuningError. Any other exception escapes to
// the fuzzer and ends the run as a failure.
template <typename Read>
auto attempt (Read&& read) -> std::optional<decltype (read())>
{
    try
    {
        return read();
    }
    catch (const TuningError& e)
    {
        checkMessage (e.what());
        return std::nullopt;
    }
}

void play (const TuningState& state)
{
    // The frequencies are discarded: the calls only have to return, for keys far outside 0 to 127
    // and for the extremes, where key arithmetic could overflow.
    for (int key = -300; key <= 300; ++key)
        (void) state.noteToLogFrequency (key);
    (void) state.noteToLogFrequency (INT_MIN);
    (void) state.noteToLogFrequency (INT_MAX);
    require (state.notesPerPeriod() >= 1);
}

// A scale and a mapping that each read well may still be refused together, so a TuningError here
// is an accepted outcome.
void buildTable (const ScaleDefinition& scale, const KeyMap& mapping)
{
    if (auto table = attempt ([&] { return TuningTable (scale, mapping); }))
    {
        for (const int p : table->scalePosition)
            require (p >= -1);
        // The table is moved from here, so its positions have to be checked first.
        play (SCLAndKBMTuningState (std::move (*table)));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string input (reinterpret_cast<const char*> (data), size);
    // Only the first separator splits: "ab", 0x1E, "cd" gives split 2, scale text "ab" and mapping
    // text "cd".
    const auto split = input.find ('\x1e');
    const std::string scaleText = input.substr (0, split);
    const std::string mappingText = split == std::string::npos ? input : input.substr (split + 1);

    const auto scale = attempt ([&] { return scaleFromText (scaleText); });
    const auto mapping = attempt ([&] { return keyMapFromText (mappingText); });
    if (scale)
    {
        require (scale->steps.size() == static_cast<size_t> (scale->noteCount));
        require (! scale->sourceText.empty() && scale->sourceText.back() == '\n');
        buildTable (*scale, KeyMap());
    }
    if (mapping)
    {
        // The sign is tested first because the cast would turn a negative size into a huge one.
        require (mapping->mapSize >= 0 && mapping->entries.size() == static_cast<size_t> (mapping->mapSize));
        buildTable (TuningTable().scale, *mapping);
    }
    if (scale && mapping)
        buildTable (*scale, *mapping);

    // The builders as the processor calls them.
    TuningBuildError error;
    // These calls run outside attempt, so a builder has to report refusal by a null state; an
    // exception would end the run.
    for (const auto& state : { makeScaleTuning (scaleText, &error), makeMappingTuning (mappingText, &error),
                               makeScaleAndMappingTuning (scaleText, mappingText, &error) })
    {
        if (state)
            play (*state);
        else
            checkMessage (error.message.c_str());
    }
    return 0;
}
