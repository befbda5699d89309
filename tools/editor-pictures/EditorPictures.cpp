// Renders every page and overlay of the editor at zoom 1 and 2 into PNG files, the pictures a
// change to the editor is judged by. Headless: the editor paints into images. The library is
// built first, then each zoom's sound on a processor of its own; every page is checked, as it
// is shot, to show the values prepared for it, and the program fails when one does not.
//
// Usage: kovra_editor_pictures <output folder>

#include "processor/UserFolders.h"
#include "processor/GlobalControls.h"
#include "processor/VantuAudioProcessor.h"
#include "ui/DisplayMessages.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/VantuAudioProcessorEditor.h"
#include "ui/WheelsPanel.h"
#include "ui/framework/TabNames.h"
#include "ui/pages/FmPage.h"
#include "ui/pages/FmxView.h"
#include "ui/pages/OpRow.h"
#include "ui/pages/UserWaveEdits.h"
#include "ui/library/LibraryPage.h"

#include "patches/ExtendedParameterText.h"
#include "processor/core/UserWaveTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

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

// The user wave the pictures show: five harmonics, unlike any built-in wave.
void userWavePoints (int16_t (&points)[userwave::kPoints])
{
    const double amplitudes[kvui::wavetools::kHarmonics] = { 0.9, 0.0, 0.55, 0.35, 0.0, 0.25 };
    kvui::wavetools::applyTool (kvui::wavetools::harmonics, points, amplitudes);
}

// The sound the pictures show: something in every field of the display, tried from a file.
void prepareSound (VantuAudioProcessor& p)
{
    prepareFmSound (p);
    p.setExtendedParameter (xparam::W2, 7);   // saw
    p.setExtendedParameter (xparam::W3, 26);  // the user wave
    p.setExtendedParameter (xparam::W5, 15);  // formant
    int16_t points[userwave::kPoints] {};
    userWavePoints (points);
    p.storeUserWave (points);
    prepareSoundPages (p);
    p.activeVoiceCount = 3;
    p.setDspType (1);                           // SETUP describes the emulation engine
    p.setExtendedParameter (xparam::MWHL, 90);  // the mod wheel part way up
    const auto lock = p.lockSlotsForWriting();
    p.loadedPatchName = "GLASS KEYS";
    p.loadedPatchCategory = "Keys";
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

// What a page shot must show of the sound prepared for it: extended values, and checks of
// their own (the display, the voice, the FMX program). Read from the processor and the
// editor as the shot is taken; each difference is a line of the report.
struct Prepared
{
    const char* shot;  // the picture's name without its zoom prefix
    std::vector<std::pair<int, int>> values;
    std::function<juce::StringArray (VantuAudioProcessor&, VantuAudioProcessorEditor&)> check;
};

juce::String valueText (int row, int value)
{
    char text[64] {};
    formatExtendedParameterValue (row, value, text, static_cast<int> (sizeof text));
    return juce::String (getExtendedParameterInfo (row).name) + " " + juce::String (text);
}

// The DX sound on every page: its tried name in the display, algorithm 5.
juce::StringArray checkDxSound (VantuAudioProcessor& p, VantuAudioProcessorEditor& editor)
{
    juce::StringArray wrong;
    const auto line = editor.getHeader()->getDisplayLine1();
    if (! line.startsWith ("TRY GLASS KEYS") || ! line.endsWith ("KEYS"))
        wrong.add ("the display reads \"" + line + "\", prepared TRY GLASS KEYS ... KEYS");
    if (p.readVoiceByte (dx7::global::kAlgorithm) != 4)
        wrong.add ("algorithm " + juce::String (p.readVoiceByte (dx7::global::kAlgorithm) + 1) + ", prepared 5");
    return wrong;
}

juce::StringArray checkUserWave (VantuAudioProcessor& p, VantuAudioProcessorEditor& editor)
{
    auto wrong = checkDxSound (p, editor);
    int16_t prepared[userwave::kPoints] {}, live[userwave::kPoints] {};
    userWavePoints (prepared);
    userwave::loadPoints (p.liveUserWave, live);
    if (! std::equal (std::begin (prepared), std::end (prepared), std::begin (live)))
        wrong.add ("the user wave is not the one drawn");
    return wrong;
}

juce::StringArray checkGlobalFilter (VantuAudioProcessor& p, VantuAudioProcessorEditor& editor)
{
    auto wrong = checkDxSound (p, editor);
    const float cutoff = p.globalControls[globalctl::kCutoff]->getHostValue();
    if (std::abs (cutoff - 0.8f) > 1e-6f)
        wrong.add ("CUTOFF " + juce::String (cutoff) + ", prepared 0.8");
    return wrong;
}

// The 6-Op Stack template: only OP1 reaches the output, and only its row says CARRIER.
juce::StringArray checkOneCarrier (VantuAudioProcessor& p, VantuAudioProcessorEditor& editor)
{
    auto wrong = checkDxSound (p, editor);
    if (auto* fm = dynamic_cast<kvui::FmPage*> (editor.getPages()->getPage (0)))
        for (int n = 1; n <= 6; ++n)
            if (fm->getRow (n).showsCarrier() != (n == 1))
                wrong.add ("OP" + juce::String (n) + "'s row reads " + (n == 1 ? "MOD" : "CARRIER"));
    return wrong;
}

juce::StringArray checkFmxSound (VantuAudioProcessor& p, VantuAudioProcessorEditor&)
{
    juce::StringArray wrong;
    const auto lock = p.lockSlotsForWriting();
    const auto& program = p.editFmxProgram;
    if (p.liveFmxBytes.empty())
        wrong.add ("the sound has no FMX program");
    const uint8_t waves[] = { 1, 5, 34, 3, 20, 12 };
    for (int i = 0; i < 6; ++i)
        if (program.unitWave[i] != waves[i])
            wrong.add (juce::String ("operator ") + "ABCDEF"[i] + " wave " + juce::String (program.unitWave[i]) + ", prepared "
                       + juce::String (waves[i]));
    const auto& env = program.envelopes[0];
    if (env.lastPoint != 4 || env.loopStart != 1 || env.loopEnd != 3)
        wrong.add ("envelope A is not the looped one of five points");
    return wrong;
}

const std::vector<Prepared>& preparedShots()
{
    using namespace xparam;
    static const std::vector<Prepared> shots = {
        { "page-1-fm", { { W6, 6 }, { P3, -30 }, { P5, 30 }, { B1, 2 }, { MXON, 0 } }, checkDxSound },
        { "page-2-easy", { { MSUS, 30 }, { CHMX, 20 }, { DLMX, 15 }, { RVMX, 25 } }, checkDxSound },
        { "page-3-waves", { { W1, 0 }, { W2, 7 }, { W3, 26 }, { W5, 15 }, { W6, 6 } }, checkUserWave },
        { "page-4-filter",
          { { FMOD, 1 }, { FCUT, 70 }, { FRES, 45 }, { FENV, 40 }, { FEA, 10 }, { FED, 64 }, { FES, 40 }, { FER, 60 } },
          checkDxSound },
        { "page-5-analog", { { ALVL, 30 }, { AWAV, 1 }, { APW, 40 }, { AENM, 0 } }, checkDxSound },
        { "page-5-analog-own-adsr", { { ALVL, 30 }, { AWAV, 1 }, { APW, 40 }, { AENM, 1 } }, checkDxSound },
        { "page-6-mod", { { L2SH, 4 }, { L2TR, 20 } }, checkGlobalFilter },
        { "page-7-fx", {}, checkDxSound },
        { "page-1-fm-matrix", { { MXON, 1 }, { MO1, 99 }, { MO2, 0 }, { MO3, 99 }, { MO5, 99 } }, checkDxSound },
        { "page-1-fm-stack", { { MXON, 1 }, { MO1, 99 }, { MO2, 0 }, { MO3, 0 }, { MO4, 0 }, { MO5, 0 }, { MO6, 0 } },
          checkOneCarrier },
        { "page-3-waves-fmx", {}, checkFmxSound },
        { "page-1-fm-fmx-a", {}, checkFmxSound },
        { "page-1-fm-fmx-pitch", {}, checkFmxSound },
    };
    return shots;
}

// The shots taken right after an edit, whose display shows the edit's passing text (the
// matrix switched on, a template chosen); every other shows the sound's status line.
bool showsPassingText (const juce::String& shot)
{
    return shot == "page-1-fm-matrix" || shot == "page-1-fm-stack";
}

// What the shot shows other than what was prepared for it; nothing for a shot without.
juce::StringArray mismatches (const juce::String& shot, VantuAudioProcessor& p, VantuAudioProcessorEditor& editor)
{
    juce::StringArray wrong;
    const auto line2 = editor.getHeader()->getDisplayLine2();
    const auto passing = p.parameterStatusText.toUpperCase();
    if (showsPassingText (shot) && line2 != passing)
        wrong.add ("the display reads \"" + line2 + "\", not the edit's \"" + passing + "\"");
    if (! showsPassingText (shot) && passing.isNotEmpty() && line2 == passing)
        wrong.add ("the display still reads \"" + line2 + "\" from an earlier edit");
    for (const auto& prepared : preparedShots())
    {
        if (shot != prepared.shot)
            continue;
        for (const auto& [row, value] : prepared.values)
            if (p.getExtendedParameter (row) != value)
                wrong.add (valueText (row, p.getExtendedParameter (row)) + ", prepared " + valueText (row, value));
        if (prepared.check)
            wrong.addArray (prepared.check (p, editor));
    }
    return wrong;
}

// Time passes as a user moves on from an edit: its passing text in the display has had its
// time, and the display shows the sound's status line again.
void letPassingTextTimeOut (VantuAudioProcessor& p)
{
    p.parameterStatusTime -= kvui::DisplayMessages::parameterMs;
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
// SysEx bank, and two favorites. Built before the sounds, by a processor of its own: its
// program changes would replace a sound prepared before them.
void prepareLibrary()
{
    VantuAudioProcessor p;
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
        const auto wrong = mismatches (name, p, editor);
        for (const auto& w : wrong)
            std::cout << "MISMATCH " << prefix << name << ": " << w << "\n";
        ok = ok && written && wrong.isEmpty();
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
        fm->matrixButton.onClick();  // the matrix from the algorithm
        shoot ("page-1-fm-matrix");
        for (int i = 0; i < fm->templateBox.getNumItems(); ++i)  // a template of a single carrier
            if (fm->templateBox.getItemText (i) == "6-Op Stack")
                fm->templateBox.setSelectedId (fm->templateBox.getItemId (i), juce::sendNotificationSync);
        shoot ("page-1-fm-stack");
        fm->matrixButton.onClick();  // off again
        letPassingTextTimeOut (p);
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
            prepareLibrary();
            ok = true;
            for (float zoom : { 1.0f, 2.0f })
                for (bool fmxSound : { false, true })
                {
                    // Each zoom's pictures from the sound as prepared: the BANKS page tries
                    // a patch of its own.
                    VantuAudioProcessor p;
                    prepareSound (p);
                    if (fmxSound)
                        prepareFmxSound (p);
                    ok = renderAll (p, zoom, folder, fmxSound) && ok;
                }
        }
    }
    std::filesystem::remove_all (home);
    return ok ? 0 : 1;
}
