#pragma once

#include "processor/core/StateText.h"

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The per-user settings as the settings file holds them, one text per key, and what each
// text means. The file is the user's to edit by hand, so every number is read with the
// bounds the engine needs. Message thread.
namespace settings
{
// The keys, in the order a new file receives them.
inline constexpr const char* kKeys[] = { "normalizeDxVelocity", "pitchRange", "pitchRangeUp", "pitchRangeDn",
                                         "pitchStep", "sysexIn", "sysexOut", "sysexChl", "showKeyboard",
                                         "wheelMod", "footMod", "breathMod", "aftertouchMod", "dspType",
                                         "zoomFactor" };
inline constexpr int kNumKeys = static_cast<int> (std::size (kKeys));

// Bend ranges in semitones: the bend in cents overflows far above this.
constexpr int32_t kMaxBendRange = 48;
// A stepped bend moves in 12 / step steps of the range.
constexpr int32_t kMaxBendStep = 12;
constexpr int32_t kNumEngineTypes = 3;
constexpr float kMinZoom = 0.5f;
constexpr float kMaxZoom = 2.5f;

// A file's keys and texts in file order; of two entries of one key the later counts.
using Entries = std::vector<std::pair<std::string, std::string>>;

// What the keys set; the defaults are a new processor's.
struct Values
{
    bool normalizeDxVelocity = false;
    int32_t pitchBendRangeUp = 3;
    int32_t pitchBendRangeDown = 3;
    int32_t pitchBendStep = 0;
    std::optional<std::string> sysexIn, sysexOut;  // MIDI device names; none when the key is absent
    int32_t sysexChannel = 0;
    bool showKeyboard = true;
    statetext::ControllerAssignmentValues wheelMod, footMod, breathMod, aftertouchMod;
    int32_t engineType = 0;
    float zoomFactor = 1.0f;
};

// The text of the key's entry, or null.
const std::string* find (const Entries& entries, std::string_view key) noexcept;

// Every key the entries hold, in table order, into values; absent keys leave theirs.
// Integers read as "%d" does, saturated; booleans are integers other than 0. The bend ranges
// are kept within 0..48, the step within 0..12 and the channel within 0..15; an engine type
// outside 0..2 is 0; a zoom that is no finite number is 1.0, any other is kept within
// 0.5..2.5. Without "pitchRangeDn" the down range is the up range.
void read (const Entries& entries, Values& values);
} // namespace settings
