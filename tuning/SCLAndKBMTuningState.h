#pragma once

#include "TuningState.h"
#include "TuningTable.h"

#include <utility>

// A tuning answered from a table built from Scala scale and keyboard-mapping text. Made by
// the tuning builders and never changed once shared.
class SCLAndKBMTuningState final : public TuningState
{
public:
    SCLAndKBMTuningState() = default; // the default table
    explicit SCLAndKBMTuningState (Tunings::TuningTable builtTable) noexcept : table (std::move (builtTable)) {}

    // 2^24 * logFrequency + key 0's log frequency, truncated toward zero; keys outside
    // -256..255 answer as the nearest end. Any thread; no allocation, no lock.
    int32_t noteToLogFrequency (int key) const noexcept override;

    bool isDefaultTuning() const noexcept override { return false; }

    // The count the scale text declares; the keyboard mapping's size plays no part.
    int notesPerPeriod() const noexcept override { return table.scale.noteCount; }

    std::string displayText() const override { return "SCL KBM Tuning"; }

    const Tunings::TuningTable& tuningTable() const override { return table; }

    // What a key whose table entry is not a number answers: middle C of the default table.
    static constexpr int32_t notANumberLogFrequency = 134743857;

private:
    Tunings::TuningTable table;
};
