/*
 * Forwards list box callbacks to whichever hooks are set, with a default where one is missing, and
 * writes and reads the text that carries a dragged row number.
 */
#include "LibraryListModel.h"

namespace kvui
{
namespace
{
const juce::String kPatchDragPrefix = "kovra-patch:";
constexpr int kMaxRowDigits = 9;  // any row of a list fits, and the number fits an int
} // namespace

juce::String patchDragDescription (int row)
{
    return kPatchDragPrefix + juce::String (row);
}

int parsePatchDragDescription (const juce::String& description)
{
    if (! description.startsWith (kPatchDragPrefix))
        return -1;
    const auto digits = description.substring (kPatchDragPrefix.length());
    // Digits alone also rule out a sign: "kovra-patch:12" gives 12, while "kovra-patch:-1" is
    // refused. Nine digits reach at most 999999999, below the int limit of 2147483647.
    if (digits.isEmpty() || digits.length() > kMaxRowDigits || ! digits.containsOnly ("0123456789"))
        return -1;
    return digits.getIntValue();
}

int LibraryListModel::getNumRows()
{
    return numRows ? numRows() : 0;
}

void LibraryListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    if (paintRow)
        paintRow (row, g, width, height);
}

void LibraryListModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    // Without a rightClicked hook, a right click is handled as a plain click.
    if (e.mods.isRightButtonDown() && rightClicked)
        rightClicked (row, e);
    else if (clicked)
        clicked (row, e);
}

void LibraryListModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (doubleClicked)
        doubleClicked (row);
}

void LibraryListModel::selectedRowsChanged (int lastRowSelected)
{
    // A row of -1 reports that nothing is selected. The flag is read through the pointer at each
    // change, so its owner can mute the hook without touching the model.
    if (selectionChanged && lastRowSelected >= 0 && (selectionMutedFlag == nullptr || ! *selectionMutedFlag))
        selectionChanged (lastRowSelected);
}

juce::var LibraryListModel::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    // An empty var tells the list box not to start a drag.
    if (! dragEnabled || rows.isEmpty())
        return {};
    return patchDragDescription (rows[0]);
}

juce::String LibraryListModel::getTooltipForRow (int row)
{
    return tooltipForRow ? tooltipForRow (row) : juce::String();
}
} // namespace kvui
