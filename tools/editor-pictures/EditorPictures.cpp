// Renders every page and overlay of the editor at zoom 1 and 2 into PNG files, the pictures a
// change to the editor is judged by. Headless: the editor paints into images.
//
// Usage: kovra_editor_pictures <output folder>

#include "processor/UserFolders.h"
#include "processor/VantuAudioProcessor.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/VantuAudioProcessorEditor.h"
#include "ui/framework/TabNames.h"
#include "ui/library/LibraryPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
}

// The sound the pictures show: something in every field of the display.
void prepareSound (VantuAudioProcessor& p)
{
    p.writeVoiceByte (dx7::global::kAlgorithm, 4);
    p.activeVoiceCount = 3;
    const auto lock = p.lockSlotsForWriting();
    p.slotCategories[0] = "Keys";
}

// A library with something of every kind in it: banks and a patch of the user's, a DX7
// SysEx bank, and two favorites.
void prepareLibrary (VantuAudioProcessor& p)
{
    const auto library = userfolders::libraryFolder();
    library.getChildFile ("User").createDirectory();
    library.getChildFile ("DX7").createDirectory();
    p.saveBankFile (library.getChildFile ("User/My Pads.kvb"));
    p.exportCurrentPatch (library.getChildFile ("User/Bright Keys.kvq"), "Keys");
    library.getChildFile ("DX7/ROM1A.syx").replaceWithData (p.cartridge.bytes, sizeof (p.cartridge.bytes));
    for (int program : { 3, 7 })
    {
        p.setCurrentProgram (program);
        p.toggleFavorite();
    }
    p.setCurrentProgram (0);
    (void) p.takeStatusText();
}

// The BANKS page browsing factory bank A with a patch of it tried, a patch dragged over the
// bank, and the store dialog.
void shootLibrary (VantuAudioProcessorEditor& editor, const std::function<void (const juce::String&)>& shoot)
{
    editor.getHeader()->selectTab (7);
    auto& page = dynamic_cast<kvui::LibraryPage&> (*editor.getPages()->getPage (7));
    page.rescan();
    page.libraryList.selectRow (page.getLibraryFiles().indexOf (userfolders::libraryFolder().getChildFile ("Factory/Kovra Bank A.kvb")));
    page.contentsList.selectRow (4);
    shoot ("banks-library");

    const juce::DragAndDropTarget::SourceDetails drag ("kovra-patch:4", &page.contentsList,
                                                      page.bankList.getBounds().getTopLeft() + juce::Point<int> (40, 16 * 9 + 8));
    page.itemDragMove (drag);
    shoot ("banks-drag");
    page.itemDragExit (drag);

    page.storeDialog();
    shoot ("store");
    page.getDialog()->answer (0);
    editor.getHeader()->selectProgram (0);
    editor.getHeader()->selectTab (0);
}

bool renderAll (VantuAudioProcessor& p, float zoom, const juce::File& folder)
{
    p.zoomFactor = zoom;
    std::unique_ptr<juce::AudioProcessorEditor> window (p.createEditorIfNeeded());
    auto& editor = dynamic_cast<VantuAudioProcessorEditor&> (*window);
    auto& header = *editor.getHeader();
    const auto prefix = "zoom" + juce::String (juce::roundToInt (zoom)) + "-";
    bool ok = true;
    const auto shoot = [&] (const juce::String& name) {
        header.timerCallback();
        const auto file = folder.getChildFile (prefix + name + ".png");
        const bool written = writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), file);
        std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
        ok = ok && written;
    };

    const auto& tabs = kvui::getTabNames();
    for (int i = 0; i < tabs.size(); ++i)
    {
        header.selectTab (i);
        shoot ("page-" + juce::String (i + 1) + "-" + tabs[i].toLowerCase());
    }
    header.selectTab (0);
    editor.showSettingsBox();
    shoot ("setup");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &editor);
    editor.showAboutBox();
    shoot ("about");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &editor);
    shootLibrary (editor, shoot);
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: kovra_editor_pictures <output folder>\n";
        return 2;
    }
    // The processor reads and writes its user folders below HOME: a fresh one of its own.
    std::string home = (std::filesystem::temp_directory_path() / "kovra-pictures-XXXXXX").string();
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);

    bool ok = false;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        if (folder.createDirectory())
        {
            VantuAudioProcessor processor;
            prepareSound (processor);
            prepareLibrary (processor);
            ok = renderAll (processor, 1.0f, folder) && renderAll (processor, 2.0f, folder);
        }
    }
    std::filesystem::remove_all (home);
    return ok ? 0 : 1;
}
