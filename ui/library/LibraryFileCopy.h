#pragma once

#include <juce_core/juce_core.h>

// Adding chosen files to a library folder without losing any: a file that already is its
// target (the same file under another path) is left alone, a different file of the same name
// is replaced only when the user agrees, and every copy goes through a temporary file beside
// its target. Message thread.
namespace kvui
{
struct LibraryCopyPlan
{
    struct Copy
    {
        juce::File source, target;
    };
    juce::Array<Copy> copies;    // new names in the folder
    juce::Array<Copy> replaces;  // a different file of that name is there
};

// What copying the files into the folder under their own names takes. Files that are no
// regular files, that are their target or hold its bytes already, or whose name came earlier
// in the list are left out.
LibraryCopyPlan planLibraryCopies (const juce::Array<juce::File>& chosen, const juce::File& folder);

// One copy: the source whole (at most the library's largest file) into a temporary file
// beside the target, then over it. False, with the target as it was, on any failure.
bool copyLibraryFile (const juce::File& source, const juce::File& target);

// Whether two paths name one file: the same file identity and size.
bool isSameFile (const juce::File& a, const juce::File& b);
} // namespace kvui
