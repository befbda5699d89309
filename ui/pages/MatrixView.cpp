/*
 * Shows the matrix amounts and edits them with the mouse. A press finds the cell and remembers its
 * value and height; drags then work from that remembered start, while right and double clicks set
 * a value at once. Changes pass through apply, which also repaints. Painting reads the amounts
 * afresh from the processor, which must not be null.
 */
#include "MatrixView.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
MatrixView::MatrixView (VantuAudioProcessor* p) : processor (p) {}

MatrixGeometry MatrixView::geometry() const noexcept
{
    return { static_cast<float> (getWidth()), static_cast<float> (getHeight()) };
}

void MatrixView::apply (MatrixCell cell, int value)
{
    // The cell must be a real one, since its parameter number is used directly as an index;
    // callers test isCell first.
    processor->extendedControls[matrixCellParameter (cell)]->applyUiValue (value);
    repaint();
}

void MatrixView::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so that a press outside the grid or with the right button leaves no cell for
    // the following drag to change.
    dragged = {};
    const auto cell = matrixCellAt (geometry(), e.position);
    if (! cell.isCell())
        return;
    if (e.mods.isRightButtonDown())
    {
        apply (cell, 0);
        return;
    }
    dragged = cell;
    // The value at the press is kept because matrixDragValue takes the whole distance from there.
    // Adding to the current value on each event would count the same movement repeatedly.
    dragStartValue = processor->getExtendedParameter (matrixCellParameter (cell));
    dragStartY = e.getPosition().y;
}

// Every drag event sends its value, changed or not: the host sees the cell held.
void MatrixView::mouseDrag (const juce::MouseEvent& e)
{
    // The cell stays the one pressed, even when the pointer moves over its neighbours.
    if (dragged.isCell())
        apply (dragged, matrixDragValue (dragStartValue, dragStartY, e.getPosition().y));
}

void MatrixView::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto cell = matrixCellAt (geometry(), e.position);
    if (cell.isCell())
        apply (cell, matrixDoubleClickValue (cell, processor->getExtendedParameter (matrixCellParameter (cell))));
}

void MatrixView::paint (juce::Graphics& g)
{
    const auto geo = geometry();
    const float cw = geo.cellWidth(), rh = geo.rowHeight();
    g.setColour (Palette::graphBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setFont (Fonts::graphLabel());

    for (int c = 1; c <= MatrixGeometry::kColumns; ++c)
    {
        const bool output = c == MatrixGeometry::kOutputColumn;
        g.setColour (output ? Palette::red.brighter (0.5f) : Palette::text);
        g.drawText (output ? juce::String ("OUT") : juce::String (c), static_cast<int> (geo.columnX (c)), 1,
                    static_cast<int> (cw), 16, juce::Justification::centred, true);
    }
    for (int r = 1; r <= MatrixGeometry::kRows; ++r)
    {
        g.setColour (Palette::text);
        g.drawText (juce::String (r), 0, static_cast<int> (geo.rowY (r)), 22, static_cast<int> (rh),
                    juce::Justification::centredRight, true);
        for (int c = 1; c <= MatrixGeometry::kColumns; ++c)
        {
            const MatrixCell cell { r, c };
            const int m = processor->getExtendedParameter (matrixCellParameter (cell));
            // The output column is tested first; gold then marks the diagonal, where an operator
            // feeds itself.
            const auto colour = c == MatrixGeometry::kOutputColumn ? Palette::red : r == c ? Palette::gold : Palette::teal;
            const auto box = geo.cell (r, c);
            if (m != 0)
            {
                // Even small amounts stay visible: 1 gives an alpha of about 0.26, 50 about 0.63
                // and 99 gives 1.
                g.setColour (colour.withAlpha (0.25f + 0.75f * static_cast<float> (m) / 99.0f));
                g.fillRoundedRectangle (box, 2.0f);
                g.setColour (juce::Colours::white);
                g.drawText (juce::String (m), box, juce::Justification::centred, true);
            }
            else
            {
                g.setColour (juce::Colours::white.withAlpha (0.04f));
                g.fillRoundedRectangle (box, 2.0f);
            }
        }
    }
}
} // namespace kvui
