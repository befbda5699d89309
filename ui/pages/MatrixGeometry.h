#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kvui
{
// The operator matrix as a grid of a view of w x h: a header row of 16 pixels, a label column
// of 26, six rows (modulators 1..6) and seven columns (targets 1..6, then the note output).
struct MatrixGeometry
{
    static constexpr float kLeft = 26.0f, kTop = 16.0f;
    static constexpr int kColumns = 7, kRows = 6, kOutputColumn = 7;

    float w, h;

    float cellWidth() const noexcept { return (w - kLeft - 4.0f) / static_cast<float> (kColumns); }
    float rowHeight() const noexcept { return (h - kTop - 4.0f) / static_cast<float> (kRows); }
    float columnX (int c) const noexcept { return kLeft + static_cast<float> (c - 1) * cellWidth(); }
    float rowY (int r) const noexcept { return kTop + static_cast<float> (r - 1) * rowHeight(); }
    // The cell of row r, column c (both from 1).
    juce::Rectangle<float> cell (int r, int c) const noexcept
    {
        return { columnX (c) + 1.0f, rowY (r) + 1.0f, cellWidth() - 2.0f, rowHeight() - 2.0f };
    }
};

// A cell of the matrix: row and column from 1; row 0 is no cell.
struct MatrixCell
{
    int row = 0, column = 0;
    bool isCell() const noexcept { return row != 0; }
    bool operator== (const MatrixCell& o) const noexcept { return row == o.row && column == o.column; }
};

// The cell under a position; none outside the grid or when the view is too small to have
// cells.
MatrixCell matrixCellAt (const MatrixGeometry& geometry, juce::Point<float> position);
// The extended parameter of a cell: "Matrix r>c", or "Matrix Out r" in the output column.
int matrixCellParameter (MatrixCell cell);
// A drag that started on a cell holding startValue at startY, now at y: one step per 2
// pixels up, 0..99.
int matrixDragValue (int startValue, int startY, int y);
// What a double-click makes of a cell: off when on; on, at 50 on the diagonal (feedback) or
// 99 elsewhere, when off.
int matrixDoubleClickValue (MatrixCell cell, int value);
} // namespace kvui
