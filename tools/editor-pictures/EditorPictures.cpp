// Renders every page and overlay of the editor at zoom 1 and 2 into PNG files, the pictures a
// change to the editor is judged by. Headless: the editor paints into images.
//
// Usage: kovra_editor_pictures <output folder>

#include "processor/GlobalControls.h"
#include "processor/VantuAudioProcessor.h"
#include "ui/KovraHeader.h"
#include "ui/KovraPages.h"
#include "ui/VantuAudioProcessorEditor.h"
#include "ui/framework/TabNames.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <filesystem>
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

// A sound for the graphs of the sound pages: an electric piano on algorithm 5 (three
// carriers), its voice filter, analog layer, second LFO and sends set, and a chord played
// long enough to fill the scope.
void prepareSoundPages (VantuAudioProcessor& p)
{
    struct Operator
    {
        uint8_t rates[4], levels[4], output, coarse;
    };
    const Operator ops[6] = {  // OP1 .. OP6
        { { 96, 25, 25, 67 }, { 99, 75, 0, 0 }, 99, 1 }, { { 95, 50, 35, 78 }, { 99, 75, 0, 0 }, 58, 14 },
        { { 95, 20, 20, 50 }, { 99, 95, 0, 0 }, 99, 1 }, { { 95, 29, 20, 50 }, { 99, 95, 0, 0 }, 89, 1 },
        { { 95, 20, 20, 50 }, { 99, 95, 0, 0 }, 99, 1 }, { { 95, 29, 20, 50 }, { 99, 95, 0, 0 }, 79, 1 },
    };
    for (int n = 1; n <= 6; ++n)
    {
        const auto& op = ops[n - 1];
        const int base = dx7::operatorOffset (6 - n);
        for (int i = 0; i < 4; ++i)
        {
            p.writeVoiceByte (base + dx7::op::kEgRate1 + i, op.rates[i]);
            p.writeVoiceByte (base + dx7::op::kEgLevel1 + i, op.levels[i]);
        }
        p.writeVoiceByte (base + dx7::op::kOutputLevel, op.output);
        p.writeVoiceByte (base + dx7::op::kCoarse, op.coarse);
    }
    p.writeVoiceByte (dx7::global::kAlgorithm, 4);
    const std::pair<int, int> values[] = {
        { xparam::MSUS, 30 }, { xparam::FMOD, 1 }, { xparam::FCUT, 70 }, { xparam::FRES, 45 }, { xparam::FENV, 40 },
        { xparam::FEA, 10 },  { xparam::FED, 64 }, { xparam::FES, 40 },  { xparam::FER, 60 },  { xparam::ALVL, 30 },
        { xparam::AWAV, 1 },  { xparam::APW, 40 }, { xparam::L2SH, 4 },  { xparam::L2TR, 20 }, { xparam::CHMX, 20 },
        { xparam::DLMX, 15 }, { xparam::RVMX, 25 },
    };
    for (const auto& [row, value] : values)
        p.setExtendedParameter (row, value);
    p.setParameter (p.globalControls[globalctl::kCutoff]->index, 0.8f);

    constexpr int kBlock = 512;
    p.setRateAndBufferSizeDetails (48000.0, kBlock);
    p.prepareToPlay (48000.0, kBlock);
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
    prepareSoundPages (p);
    p.activeVoiceCount = 3;
    const auto lock = p.lockSlotsForWriting();
    p.slotCategories[0] = "Keys";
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
        if (tabs[i] == "ANALOG")  // its envelope controls in both modes
        {
            p.setExtendedParameter (xparam::AENM, 1);
            editor.getPages()->timerCallback();
            shoot ("page-" + juce::String (i + 1) + "-analog-own-adsr");
            p.setExtendedParameter (xparam::AENM, 0);
        }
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
            VantuAudioProcessor processor;
            prepareSound (processor);
            ok = renderAll (processor, 1.0f, folder) && renderAll (processor, 2.0f, folder);
        }
    }
    std::filesystem::remove_all (home);
    return ok ? 0 : 1;
}
