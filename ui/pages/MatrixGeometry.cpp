/*
 * Maps mouse positions to matrix cells, cells to parameter numbers, and gestures to new values.
 * The functions keep no state, so the view holds what a drag needs.
 */
#include "MatrixGeometry.h"

#include "engine/params/ExtendedParameters.h"

namespace kvui
{
namespace
{
constexpr int kMaxAmount = 99;
constexpr int kFeedbackOn = 50;
} // namespace

MatrixCell matrixCellAt (const MatrixGeometry& g, juce::Point<float> p)
{
    const float cw = g.cellWidth(), rh = g.rowHeight();
    // The negated test also rejects NaN sizes.
    if (! (cw > 0.0f && rh > 0.0f) || p.x < MatrixGeometry::kLeft || p.y < MatrixGeometry::kTop)
        return {};
    const float columns = (p.x - MatrixGeometry::kLeft) / cw, rows = (p.y - MatrixGeometry::kTop) / rh;
    if (! (columns < static_cast<float> (MatrixGeometry::kColumns) && rows < static_cast<float> (MatrixGeometry::kRows)))
        return {};
    // Both quotients are within the grid here, so truncation is enough: with cells 28 wide, x = 54
    // gives 1.0 and so column 2.
    return { static_cast<int> (rows) + 1, static_cast<int> (columns) + 1 };
}

int matrixCellParameter (MatrixCell cell)
{
    // Needs a real cell; row 0 would give a number before MO1.
    return cell.column == MatrixGeometry::kOutputColumn ? xparam::MO1 + cell.row - 1 : xparam::matrix (cell.row, cell.column);
}

int matrixDragValue (int startValue, int startY, int y)
{
    return juce::jlimit (0, kMaxAmount, startValue + (startY - y) / 2);
}

int matrixDoubleClickValue (MatrixCell cell, int value)
{
    if (value != 0)
        return 0;
    return cell.row == cell.column ? kFeedbackOn : kMaxAmount;
}
} // namespace kvui
