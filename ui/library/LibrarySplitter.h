#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kvui
{
// A draggable bar between two columns of the BANKS page: it reports each horizontal move in
// its parent's coordinates, so it keeps up while the parent moves it. Message thread.
class LibrarySplitter : public juce::Component
{
public:
    LibrarySplitter();

    std::function<void (int dx)> onDrag;
    int lastX = 0;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int xInParent (const juce::MouseEvent&) const;
};

// The column widths the splitters move. Each splitter moves one border and keeps the sum of
// its two columns, so the three columns always take the same width.
struct LibraryColumns
{
    static constexpr int minLibrary = 150, minContents = 140, minBank = 170;

    int library = 250, contents = 210, bank = 228;

    // The border between the library and the contents, and between the contents and the bank.
    void moveLeftBorder (int dx);
    void moveRightBorder (int dx);
};
} // namespace kvui
