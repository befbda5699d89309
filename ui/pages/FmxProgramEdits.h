#pragma once

#include "engine/fmx/FmxProgram.h"

// The FMX view's knobs, matrix cells and operator-table values as numbers: which program
// byte each knob shows, and what a drag or a double-click makes of a value. Plain functions,
// shared by the view and the tests.
namespace kvui::fmxedit
{
// One of the view's 26 knobs: a globals byte (kind 0, by parameter number) or a modTable
// byte (kind 1, row and column), its range and its place (44 x 40).
struct FmxKnobSpec
{
    const char* label;
    int kind, row, column, minimum, maximum;
    int x, y;
};

constexpr int kNumKnobs = 26;
extern const FmxKnobSpec fmxKnobSpecs[kNumKnobs];

// The knob's value as the program holds it: a globals byte signed when the knob goes below
// 0; "PB DOWN" shows the positive amount of the negative byte.
int knobValue (const xdsp::FmxProgram& program, const FmxKnobSpec& spec) noexcept;
// The value (already in the knob's range) into its bytes; "Z RES" writes both resonances.
void setKnobValue (xdsp::FmxProgram& program, const FmxKnobSpec& spec, int value) noexcept;

// v rounded to the nearest whole number, halves away from zero.
int nearest (double v) noexcept;

// The operator table's columns: 0 ON, 1 WAVE, 2 RATIO, 3 OFFSET Hz, 4 VELO, 5 KEY RATE.
enum TableColumn
{
    onColumn,
    waveColumn,
    ratioColumn,
    offsetColumn,
    velocityColumn,
    keyRateColumn
};
double tableValue (const xdsp::FmxProgram& program, int unit, int column) noexcept;

// A drag of d pixels upwards (fine: shift held) from the value at the press.
int matrixDragValue (double start, double d, bool fine, bool panColumn) noexcept;
void dragTableValue (xdsp::FmxProgram& program, int unit, int column, double start, double d, bool fine) noexcept;
// A double-click on a table value: ratio to the nearest 0.5 (at least 0.5), offset, velocity
// and key rate to 0; other columns stay.
void resetTableValue (xdsp::FmxProgram& program, int unit, int column) noexcept;
} // namespace kvui::fmxedit
