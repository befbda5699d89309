#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kvui
{
// The text a patch dragged from the contents list carries: "kovra-patch:" and the decimal
// row. Parsed strictly: -1 for anything but that prefix followed by digits alone.
juce::String patchDragDescription (int row);
int parsePatchDragDescription (const juce::String& description);

// The model behind each of the BANKS page's three lists: the page sets the hooks it needs.
// Selection changes reach selectionChanged only for a real row and while the flag behind
// selectionMutedFlag is clear. Message thread.
class LibraryListModel : public juce::ListBoxModel
{
public:
    std::function<int()> numRows;
    std::function<void (int row, juce::Graphics&, int width, int height)> paintRow;
    std::function<void (int row, const juce::MouseEvent&)> clicked;
    std::function<void (int row)> doubleClicked;
    std::function<void (int row)> selectionChanged;
    std::function<void (int row, const juce::MouseEvent&)> rightClicked;
    std::function<juce::String (int row)> tooltipForRow;
    const bool* selectionMutedFlag = nullptr;
    bool dragEnabled = false;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    juce::String getTooltipForRow (int row) override;
};
} // namespace kvui
