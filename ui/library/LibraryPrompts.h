#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kvui
{
// What the BANKS page asks of the desktop outside the editor: file choosers, pop-up menus and
// the system's file browser. Each page has its own; tests put a stand-in in its place
// (ScopedLibraryPrompts). Message thread.
class LibraryPrompts
{
public:
    struct FileRequest
    {
        juce::String title;
        juce::File initialLocation;
        juce::String patterns;
        bool save = false;      // save mode, warning about overwriting; else open mode
        bool multiple = false;  // open mode: several files may be chosen
    };
    using FilesAnswer = std::function<void (const juce::Array<juce::File>& chosen)>;
    using MenuAnswer = std::function<void (int result)>;

    virtual ~LibraryPrompts() = default;

    // Opens a chooser and returns; answer gets the chosen files later, none when cancelled.
    // A new request closes the open one, which then answers nothing, as does this object's end.
    virtual void chooseFiles (const FileRequest& request, FilesAnswer answer) = 0;
    // Shows the menu at a point of the target (its coordinates) and returns; answer gets the
    // chosen item's id, 0 when dismissed. The menu goes when the target goes.
    virtual void showMenu (const juce::PopupMenu& menu, juce::Component& target, juce::Point<int> at, MenuAnswer answer) = 0;
    // Shows the folder in the system's file browser.
    virtual void revealFolder (const juce::File& folder) = 0;

    // The desktop's own, or whatever a live ScopedLibraryPrompts puts in their place.
    static std::unique_ptr<LibraryPrompts> create();
};

// While one exists, pages built take its stand-in's prompts. For tests and the picture tool;
// one at a time, outliving the pages built meanwhile; message thread.
class ScopedLibraryPrompts
{
public:
    explicit ScopedLibraryPrompts (LibraryPrompts& standIn);
    ~ScopedLibraryPrompts();

    ScopedLibraryPrompts (const ScopedLibraryPrompts&) = delete;
    ScopedLibraryPrompts& operator= (const ScopedLibraryPrompts&) = delete;
};
} // namespace kvui
