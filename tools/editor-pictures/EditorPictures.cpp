// Renders every page and overlay of the editor at zoom 1 and 2 into PNG files, the pictures a
// change to the editor is judged by. Headless: the editor paints into images.
//
// Usage: kovra_editor_pictures <output folder>

#include "processor/UserFolders.h"
#include "processor/GlobalControls.h"
#include "processor/VantuAudioProcessor.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/VantuAudioProcessorEditor.h"
#include "ui/WheelsPanel.h"
#include "ui/framework/TabNames.h"
#include "ui/pages/FmPage.h"
#include "ui/pages/FmxView.h"
#include "ui/library/LibraryPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out) && (out.flush(), out.getStatus().wasOk());
}

// The area of the editor painted into the file, and a line that says whether it was written.
bool writeShot (juce::Component& editor, juce::Rectangle<int> area, const juce::File& file)
{
    const bool written = writePng (editor.createComponentSnapshot (area, true, 1.0f), file);
    std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
    return written;
}

// The FM page's sound: an electric piano of three operator pairs, each operator set apart
// (envelopes, ratios and a fixed tine, detunes, key scaling, waves, pans), with a key held
// so that the meters move.
void prepareFmSound (VantuAudioProcessor& p)
{
    struct Operator
    {
        uint8_t bytes[dx7::kOperatorBlockSize];
    };
    // R1-R4, L1-L4, break point, depths, curves, rate scaling, AMS, velocity, level, mode,
    // coarse, fine, detune (7 = none).
    const Operator operators[6] = {
        { { 95, 29, 20, 50, 99, 95, 0, 0, 39, 0, 10, 0, 0, 3, 0, 2, 99, 0, 1, 0, 10 } },   // OP1
        { { 95, 20, 20, 50, 99, 80, 0, 0, 39, 0, 20, 0, 0, 3, 0, 5, 78, 0, 14, 0, 7 } },   // OP2
        { { 95, 40, 25, 55, 99, 90, 0, 0, 39, 0, 0, 0, 0, 2, 0, 2, 95, 0, 1, 0, 4 } },     // OP3
        { { 98, 36, 25, 60, 99, 70, 0, 0, 39, 0, 30, 0, 3, 2, 1, 6, 72, 0, 1, 0, 7 } },    // OP4
        { { 80, 22, 18, 40, 99, 85, 60, 0, 39, 0, 0, 0, 0, 1, 0, 1, 80, 0, 2, 0, 9 } },    // OP5
        { { 99, 60, 30, 70, 99, 40, 0, 0, 45, 30, 60, 2, 1, 4, 0, 7, 65, 1, 3, 20, 7 } },  // OP6
    };
    for (int n = 1; n <= 6; ++n)
        for (int k = 0; k < dx7::kOperatorBlockSize; ++k)
            p.writeVoiceByte (dx7::operatorOffset (6 - n) + k, operators[n - 1].bytes[k]);
    const uint8_t globals[] = { 94, 67, 95, 60, 53, 50, 50, 48,  // pitch envelope
                                4, 5, 1,                         // algorithm 5, feedback, key sync
                                34, 20, 6, 0, 0, 4, 3, 24 };     // LFO, P MODE SENS., transpose
    for (int i = 0; i < static_cast<int> (sizeof globals); ++i)
        p.writeVoiceByte (dx7::global::kPitchEgRate1 + i, globals[i]);
    const char* name = "GLASS KEYS";
    for (int i = 0; i < dx7::kNameLength; ++i)
        p.writeVoiceByte (dx7::global::kName + i, name[i]);
    p.setExtendedParameter (xparam::W6, 6);
    p.setExtendedParameter (xparam::P3, -30);
    p.setExtendedParameter (xparam::P5, 30);
    p.setExtendedParameter (xparam::B1, 2);

    p.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    p.captureOperatorLevels();  // the blocks publish the levels from now on
    for (int block = 0; block < 12; ++block)
    {
        p.processBlock (audio, midi);
        midi.clear();
    }
    p.captureOperatorLevels();
}

// What the graphs of the sound pages need beside the FM page's electric piano (algorithm 5,
// three carriers): its voice filter, analog layer, second LFO and sends set, and a chord played
// long enough to fill the scope.
void prepareSoundPages (VantuAudioProcessor& p)
{
    const std::pair<int, int> values[] = {
        { xparam::MSUS, 30 }, { xparam::FMOD, 1 }, { xparam::FCUT, 70 }, { xparam::FRES, 45 }, { xparam::FENV, 40 },
        { xparam::FEA, 10 },  { xparam::FED, 64 }, { xparam::FES, 40 },  { xparam::FER, 60 },  { xparam::ALVL, 30 },
        { xparam::AWAV, 1 },  { xparam::APW, 40 }, { xparam::L2SH, 4 },  { xparam::L2TR, 20 }, { xparam::CHMX, 20 },
        { xparam::DLMX, 15 }, { xparam::RVMX, 25 },
    };
    for (const auto& [row, value] : values)
        p.setExtendedParameter (row, value);
    p.setParameter (p.globalControls[globalctl::kCutoff]->index, 0.8f);

    // The FM page's sound is prepared and playing already.
    constexpr int kBlock = 512;
    juce::AudioBuffer<float> audio (2, kBlock);
    for (int block = 0; block < 12; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            for (int key : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, key, 0.8f), 0);
        p.processBlock (audio, midi);
    }
}

// The sound the pictures show: something in every field of the display.
void prepareSound (VantuAudioProcessor& p)
{
    prepareFmSound (p);
    p.setExtendedParameter (1, 7);   // OP2: saw
    p.setExtendedParameter (2, 26);  // OP3: the user wave
    p.setExtendedParameter (4, 15);  // OP5: formant
    prepareSoundPages (p);
    p.activeVoiceCount = 3;
    p.setDspType (1);                           // SETUP describes the emulation engine
    p.setExtendedParameter (xparam::MWHL, 90);  // the mod wheel part way up
    const auto lock = p.lockSlotsForWriting();
    p.loadedPatchName = "GLASS KEYS";
    p.slotCategories[0] = "Keys";
}

// The FM page with its meters as the held key left them, and the sixth operator in detail.
void showFmPage (VantuAudioProcessorEditor& editor, const VantuAudioProcessor& p)
{
    if (auto* fm = dynamic_cast<kvui::FmPage*> (editor.getPages()->getPage (0)))
    {
        fm->selectOperator (6);
        fm->showOperatorLevels (p.liveOperatorLevels);
    }
}

// An FMX sound with something in every part of its views: a stack with feedback and pan,
// several waves, an envelope with a loop and shaped segments, a key curve.
void prepareFmxSound (VantuAudioProcessor& p)
{
    p.initFmxProgram();
    const auto lock = p.lockSlotsForWriting();
    auto& program = p.editFmxProgram;
    const int8_t cells[][3] = { { 1, 0, 62 }, { 2, 1, 45 }, { 2, 2, 30 }, { 0, 8, 100 }, { 3, 8, 80 }, { 3, 9, -40 }, { 4, 3, 55 } };
    for (const auto& c : cells)
        program.matrix[c[0]][c[1]] = c[2];
    const uint8_t waves[] = { 1, 5, 34, 3, 20, 12 };
    for (int i = 0; i < 6; ++i)
        program.unitWave[i] = waves[i];
    program.unitOn[5] = 0;
    program.unitOn[7] = 1;
    program.ratio[1] = 2.0f;
    program.ratio[2] = 3.5f;
    program.offsetHz[2] = 1.25f;
    program.velocitySens[0] = 40;
    auto& env = program.envelopes[0];
    const float times[] = { 12.0f, 180.0f, 240.0f, 320.0f, 600.0f };
    const float levels[] = { 1.0f, 0.55f, 0.8f, 0.45f, 0.0f };
    const float slopes[] = { 0.5f, 0.2f, 0.8f, 0.5f, 0.2f };
    env.lastPoint = 4;
    for (int i = 0; i < 5; ++i)
    {
        env.time[i] = times[i];
        env.level[i] = levels[i];
        env.slope[i] = slopes[i];
    }
    env.loopStart = 1;
    env.loopEnd = 3;
    auto& curve = program.curves[0];
    curve.lastPoint = 2;
    const float keys[] = { 24.0f, 60.0f, 108.0f }, values[] = { 6.0f, 0.0f, -9.0f };
    for (int i = 0; i < 3; ++i)
    {
        curve.key[i] = keys[i];
        curve.value[i] = values[i];
        curve.shape[i] = 0.5f;
    }
    p.commitFmxEditsLocked();
}

// A left press at (x, y) of the component, as the main mouse source gives it.
void pressAt (juce::Component& c, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (x, y);
    c.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                                   0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false));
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

    const juce::DragAndDropTarget::SourceDetails drag (kvui::patchDragDescription (4), &page.contentsList,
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

// Every page and overlay, or for an FMX sound the pages that show it differently.
bool renderAll (VantuAudioProcessor& p, float zoom, const juce::File& folder, bool fmxSound)
{
    p.zoomFactor = zoom;
    std::unique_ptr<juce::AudioProcessorEditor> window (p.createEditorIfNeeded());
    auto& editor = dynamic_cast<VantuAudioProcessorEditor&> (*window);
    auto& header = *editor.getHeader();
    const auto prefix = "zoom" + juce::String (juce::roundToInt (zoom)) + "-";
    bool ok = true;
    const auto shoot = [&] (const juce::String& name) {
        header.timerCallback();
        const bool written = writeShot (editor, editor.getLocalBounds(), folder.getChildFile (prefix + name + ".png"));
        ok = ok && written;
    };

    if (fmxSound)
    {
        // Its operators' waves and the FMX view, on operator A and on the pitch envelope.
        header.selectTab (2);
        shoot ("page-3-waves-fmx");
        header.selectTab (0);
        shoot ("page-1-fm-fmx-a");
        if (auto* fm = dynamic_cast<kvui::FmPage*> (editor.getPages()->getPage (0)))
        {
            pressAt (fm->getFmxView(), 346.0f + 56.0f * 8 + 20.0f, 250.0f);  // the PITCH tab
            shoot ("page-1-fm-fmx-pitch");
        }
        return ok;
    }

    showFmPage (editor, p);
    const auto& tabs = kvui::getTabNames();
    for (int i = 0; i < tabs.size(); ++i)
    {
        header.selectTab (i);
        shoot ("page-" + juce::String (i + 1) + "-" + tabs[i].toLowerCase());
        if (tabs[i] == "ANALOG")  // its envelope controls in both modes
        {
            p.setExtendedParameter (xparam::AENM, 1);
            editor.getPages()->timerCallback();
            shoot ("page-" + juce::String (i + 1) + "-analog-own-adsr");
            p.setExtendedParameter (xparam::AENM, 0);
        }
    }
    header.selectTab (0);
    if (auto* fm = dynamic_cast<kvui::FmPage*> (editor.getPages()->getPage (0)))
    {
        fm->matrixButton.onClick();  // the matrix from the algorithm, then off again
        shoot ("page-1-fm-matrix");
        fm->matrixButton.onClick();
    }
    editor.showSettingsBox();
    shoot ("setup");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &editor);
    editor.showAboutBox();
    shoot ("about");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &editor);
    // The editor's own dialogs: a warning (a tuning error) and the controller learning.
    editor.showWarning ("Error parsing SCL data for SCL tuning", "Invalid SCL note count.");
    shoot ("warning");
    editor.showMidiLearnDialog (p.controls[5]);
    shoot ("midi-learn");
    editor.getDialogSlot().dismiss();
    shootLibrary (editor, shoot);

    // The wheels close up, the pitch wheel held near the top.
    auto& wheels = *editor.getWheels();
    p.setExtendedParameter (xparam::PWHL, 14000);
    wheels.timerCallback();
    const auto area = editor.getLocalArea (&wheels, wheels.getLocalBounds()).expanded (4);
    const bool written = writeShot (editor, area, folder.getChildFile (prefix + "wheels.png"));
    p.setExtendedParameter (xparam::PWHL, 8192);
    return ok && written;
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
            VantuAudioProcessor dx, fmx;
            prepareSound (dx);
            prepareSound (fmx);
            prepareFmxSound (fmx);
            prepareLibrary (dx);
            ok = renderAll (dx, 1.0f, folder, false) && renderAll (dx, 2.0f, folder, false)
                 && renderAll (fmx, 1.0f, folder, true) && renderAll (fmx, 2.0f, folder, true);
        }
    }
    std::filesystem::remove_all (home);
    return ok ? 0 : 1;
}
