/*
 * Turns the settings texts into typed, bounded values. Each small reader looks its key up through
 * find and writes its field only when the key is present, so what the caller put into the values
 * beforehand serves as the default.
 */
#include "SettingsValues.h"

#include <algorithm>
#include <cmath>

namespace settings
{
// Searches from the back so that the later of two equal keys wins. The pointer refers into entries
// and is valid only while they are unchanged.
const std::string* find (const Entries& entries, std::string_view key) noexcept
{
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
        if (e->first == key)
            return &e->second;
    return nullptr;
}

void read (const Entries& entries, Values& v)
{
    // A text without a number parses as 0 and is then clamped: for a range of 0 to 48, "60" gives
    // 48 and "abc" gives 0.
    const auto integer = [&entries] (const char* key, int32_t& out, int32_t lo, int32_t hi) {
        if (const std::string* text = find (entries, key))
            out = std::clamp (statetext::parseInt (*text), lo, hi);
    };
    const auto flag = [&entries] (const char* key, bool& out) {
        if (const std::string* text = find (entries, key))
            out = statetext::parseInt (*text) != 0;
    };
    const auto name = [&entries] (const char* key, std::optional<std::string>& out) {
        if (const std::string* text = find (entries, key))
            out = *text;
    };
    const auto assignment = [&entries] (const char* key, statetext::ControllerAssignmentValues& out) {
        if (const std::string* text = find (entries, key))
            out = statetext::parseControllerAssignment (*text);
    };

    flag ("normalizeDxVelocity", v.normalizeDxVelocity);
    integer ("pitchRange", v.pitchBendRangeUp, 0, kMaxBendRange);
    // This must follow the reading of "pitchRange", because the fallback copies the up range just
    // set.
    if (find (entries, "pitchRangeDn") != nullptr)
        integer ("pitchRangeDn", v.pitchBendRangeDown, 0, kMaxBendRange);
    else
        v.pitchBendRangeDown = v.pitchBendRangeUp;
    integer ("pitchStep", v.pitchBendStep, 0, kMaxBendStep);
    name ("sysexIn", v.sysexIn);
    name ("sysexOut", v.sysexOut);
    integer ("sysexChl", v.sysexChannel, 0, 15);
    flag ("showKeyboard", v.showKeyboard);
    assignment ("wheelMod", v.wheelMod);
    assignment ("footMod", v.footMod);
    assignment ("breathMod", v.breathMod);
    assignment ("aftertouchMod", v.aftertouchMod);
    if (const std::string* text = find (entries, "dspType"))
    {
        const int32_t type = statetext::parseInt (*text);
        // An unknown type falls back to 0 instead of the nearest bound: "7" gives 0, not 2.
        v.engineType = type >= 0 && type < kNumEngineTypes ? type : 0;
    }
    if (const std::string* text = find (entries, "zoomFactor"))
    {
        const double zoom = statetext::parseDouble (*text, 1.0);
        // Finiteness is tested first because clamping would let a NaN through and turn infinity
        // into the largest zoom.
        v.zoomFactor = std::isfinite (zoom) ? static_cast<float> (std::clamp (zoom, double { kMinZoom }, double { kMaxZoom })) : 1.0f;
    }
}
} // namespace settings
