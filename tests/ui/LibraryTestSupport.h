#pragma once

#include "ProcessorTestSupport.h"
#include "UiTestSupport.h"

#include "tests/support/LibraryImages.h"
#include "ui/KovraPages.h"
#include "ui/library/LibraryPage.h"
#include "ui/library/LibraryPrompts.h"

#include <functional>
#include <memory>
#include <vector>

// The BANKS page on a real processor in a fresh user's library, with the choosers, menus and
// file browser in the test's hands.
namespace librarytest
{
// Keeps what the page asked for; the test answers when it likes, also after the page is gone.
struct PromptRecorder final : kvui::LibraryPrompts
{
    struct FilesCall
    {
        FileRequest request;
        FilesAnswer answer;
    };
    struct MenuCall
    {
        juce::PopupMenu menu;
        juce::Component* target;
        MenuAnswer answer;
    };

    void chooseFiles (const FileRequest& request, FilesAnswer answer) override { files.push_back ({ request, std::move (answer) }); }
    void showMenu (const juce::PopupMenu& menu, juce::Component& target, juce::Point<int>, MenuAnswer answer) override
    {
        menus.push_back ({ menu, &target, std::move (answer) });
    }
    void revealFolder (const juce::File& folder) override { revealed.add (folder); }

    // The newest chooser answered with these files.
    void answerFiles (const juce::Array<juce::File>& chosen) { files.back().answer (chosen); }
    void answerMenu (int result) { menus.back().answer (result); }

    // The texts and ids of a menu's items.
    static std::vector<std::pair<int, juce::String>> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<std::pair<int, juce::String>> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.emplace_back (it.getItem().itemID, it.getItem().text);
        return items;
    }

    std::vector<FilesCall> files;
    std::vector<MenuCall> menus;
    juce::Array<juce::File> revealed;
};

// The user's library (its factory banks installed by the processor), the prompts recorded,
// and the editor opened on it. Declared in this order, so the folders and the stand-in
// outlive the editor.
struct LibraryRig
{
    LibraryRig() : scopedPrompts (prompts) {}

    kvui::LibraryPage& page() { return *dynamic_cast<kvui::LibraryPage*> (rig.editor().getPages()->getPage (7)); }
    VantuAudioProcessor& processor() { return rig.processor; }
    juce::File library() const { return user.library(); }

    // A file of the library, written; then the page scans again.
    juce::File add (const juce::String& path, const std::vector<uint8_t>& bytes)
    {
        const auto file = library().getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.data(), bytes.size());
        page().rescan();
        return file;
    }

    // The library row of a file, -1 when it is not listed.
    int rowOf (const juce::File& file) { return page().getLibraryFiles().indexOf (file); }
    void select (const juce::File& file) { page().selectLibraryRow (rowOf (file)); }

    kovratest::FreshUser user;
    PromptRecorder prompts;
    kvui::ScopedLibraryPrompts scopedPrompts;
    uitest::EditorRig rig;
};

// A bank of records "P0" .. "P31" (category "Keys"), named "Test Bank".
inline std::vector<uint8_t> testBank()
{
    return bankImage (numberedRecords (32));
}

inline std::vector<uint8_t> patchImage (const std::string& name, const std::string& category = "Keys")
{
    return xdsp::writePatchFile (namedRecord (name, 0, category));
}
} // namespace librarytest
