#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How one row of each of the BANKS page's lists is drawn (w x h, the row's own
// coordinates). These highlights are the only ones: the lists draw no selection of their own.
// Message thread.
namespace kvui::LibraryRows
{
// A library file: its type tag and its path inside the library up to its last "."; the
// favorites row instead shows a gold star and "FAVORITES".
void paintLibraryRow (juce::Graphics& g, int w, int h, const juce::File& file, bool isFavorites, bool highlighted,
                      const juce::File& libraryFolder);

// A patch inside the listed file: "01 NAME" and its category.
void paintContentsRow (juce::Graphics& g, int w, int h, int row, const juce::String& name,
                       const juce::String& category, bool highlighted);

// A slot of the current bank; the current program red, bold and white.
void paintBankRow (juce::Graphics& g, int w, int h, int row, const juce::String& name, const juce::String& category,
                   bool current);

// "01 NAME": the row number from 1, two digits at least.
juce::String numberedName (int row, const juce::String& name);
} // namespace kvui::LibraryRows
