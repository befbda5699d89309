#pragma once

#include "LibrarySplitter.h"

#include <juce_graphics/juce_graphics.h>

// Where everything of the BANKS page sits (page coordinates, 866 x 580), for given column
// widths: three list columns with a splitter on each inner border, and the Actions column
// of 170 at the right, which the splitters never move.
namespace kvui::LibraryLayout
{
struct Rects
{
    explicit Rects (const LibraryColumns& c)
        : L (c.library), C (c.contents), B (c.bank), a (4 + L + C), b (a + B), d ((L - 22) / 2), f (b + 8), g (846 - b)
    {
    }

    const int L, C, B, a, b, d, f, g;

    juce::Rectangle<int> librarySection() const { return { 4, 4, L, 572 }; }
    juce::Rectangle<int> contentsSection() const { return { 4 + L, 4, C, 572 }; }
    juce::Rectangle<int> bankSection() const { return { a, 4, B, 572 }; }
    juce::Rectangle<int> actionsSection() const { return { b, 4, 862 - b, 572 }; }

    juce::Rectangle<int> leftSplitter() const { return { L - 1, 30, 10, 540 }; }
    juce::Rectangle<int> rightSplitter() const { return { a - 5, 30, 10, 540 }; }

    juce::Rectangle<int> libraryList() const { return { 12, 28, L - 16, 470 }; }
    juce::Rectangle<int> rescan() const { return { 12, 504, d, 28 }; }
    juce::Rectangle<int> openFolder() const { return { d + 18, 504, d, 28 }; }
    juce::Rectangle<int> addFiles() const { return { 12, 538, d, 28 }; }
    juce::Rectangle<int> loadAsBank() const { return { d + 18, 538, d, 28 }; }

    juce::Rectangle<int> contentsList() const { return { L + 12, 28, C - 16, 514 }; }

    juce::Rectangle<int> bankLabel() const { return { a + 8, 26, B - 60, 18 }; }
    juce::Rectangle<int> previousPage() const { return { a + B - 50, 26, 20, 18 }; }
    juce::Rectangle<int> nextPage() const { return { a + B - 28, 26, 20, 18 }; }
    juce::Rectangle<int> bankList() const { return { a + 8, 46, B - 16, 514 }; }

    juce::Rectangle<int> openFile() const { return { f, 30, g, 28 }; }
    juce::Rectangle<int> saveBank() const { return { f, 64, g, 28 }; }
    juce::Rectangle<int> savePatch() const { return { f, 98, g, 28 }; }
    juce::Rectangle<int> restoreDefault() const { return { f, 132, g, 28 }; }
    juce::Rectangle<int> store() const { return { f, 174, g, 28 }; }
    juce::Rectangle<int> categoryBox() const { return { f, 208, g, 24 }; }
    juce::Rectangle<int> initVoice() const { return { f, 244, g, 28 }; }
    juce::Rectangle<int> randomize() const { return { f, 278, g, 28 }; }
    juce::Rectangle<int> mutate() const { return { f, 312, g, 28 }; }
    juce::Rectangle<int> mutateAmount() const { return { f, 344, g, 20 }; }
    juce::Rectangle<int> help() const { return { f, 370, g, 206 }; }
};

constexpr int libraryRowHeight = 17;
constexpr int listRowHeight = 16;  // contents and bank: 32 rows fill the 512 inside the outline
constexpr int mutateTextBoxWidth = 34, mutateTextBoxHeight = 18;

// The hint beside a patch dragged over the bank: never past x 858, above the row when it
// would pass y 570 below it.
constexpr int hintRight = 858, hintBottom = 570, hintHeight = 20, hintGap = 4, hintPadding = 8;
} // namespace kvui::LibraryLayout
