#pragma once

#include <juce_core/juce_core.h>

// Favorites: single-patch files in the library's "Favorites" folder, found by name alone.
// Any thread but the audio thread.

// The favorites folder (not created).
juce::File getFavoritesFolder();

// The favorite file of a name: the name trimmed and made a legal file name ("Untitled" when
// nothing is left), cut so that with ".kvq" it stays within 255 UTF-8 bytes, in that folder.
juce::File getFavoriteFile (const juce::String& name);
