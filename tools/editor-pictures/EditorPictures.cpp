// Renders every page and overlay of the editor at zoom 1 and 2 into PNG files, the pictures a
// change to the editor is judged by. Headless: the editor paints into images.
//
// Usage: kovra_editor_pictures <output folder>

#include "processor/VantuAudioProcessor.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/VantuAudioProcessorEditor.h"
#include "ui/framework/TabNames.h"
#include "ui/pages/FmPage.h"
#include "ui/pages/FmxView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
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
    p.setExtendedParameter (1, 7);   // OP2: saw
    p.setExtendedParameter (2, 26);  // OP3: the user wave
    p.setExtendedParameter (4, 15);  // OP5: formant
    p.activeVoiceCount = 3;
    const auto lock = p.lockSlotsForWriting();
    p.slotCategories[0] = "Keys";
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
        const auto file = folder.getChildFile (prefix + name + ".png");
        const bool written = writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f), file);
        std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << "\n";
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
            pressAt (*fm->getFmxView(), 346.0f + 56.0f * 8 + 20.0f, 250.0f);  // the PITCH tab
            shoot ("page-1-fm-fmx-pitch");
        }
        return ok;
    }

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
            VantuAudioProcessor dx, fmx;
            prepareSound (dx);
            prepareSound (fmx);
            prepareFmxSound (fmx);
            ok = renderAll (dx, 1.0f, folder, false) && renderAll (dx, 2.0f, folder, false)
                 && renderAll (fmx, 1.0f, folder, true) && renderAll (fmx, 2.0f, folder, true);
        }
    }
    std::filesystem::remove_all (home);
    return ok ? 0 : 1;
}
