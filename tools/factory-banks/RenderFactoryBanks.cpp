// Plays every sound of the given bank files through the processor and writes one WAV file
// per sound for listening: a low C, a C major triad, a high C and a short run of notes, each
// with its release. Prints what the factory-bank test measures of each sound, and how far its
// middle C lies from the nearest other sound's (the largest third-octave band difference).
//   kovra_render_factory_banks <output folder> <bank.kvb>...
#include "processor/UserFolders.h"
#include "processor/VantuAudioProcessor.h"
#include "tests/support/AudioRendering.h"
#include "tests/support/FactoryBar.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr double kRate = factorybar::kRate;
constexpr int kBlock = 512;

// Returns note-ons and note-offs stamped in samples. They are added note by note, so the triad's
// events are not in time order: the off of key 60 comes before the on of key 64.
std::vector<audiotest::TimedMidi> phrase()
{
    std::vector<audiotest::TimedMidi> events;
    auto note = [&events] (double start, double length, int key, int velocity) {
        events.push_back ({ static_cast<int> (start * kRate), juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (velocity)) });
        events.push_back ({ static_cast<int> ((start + length) * kRate), juce::MidiMessage::noteOff (1, key) });
    };
    // The gaps after the single notes and the triad, 1.2, 1.4 and 1.1 s, leave room to hear each
    // release.
    note (0.0, 1.2, 48, 100);
    for (const int key : { 60, 64, 67 })
        note (2.4, 1.6, key, 90);
    note (5.4, 0.7, 72, 115);
    // Notes start every 180 ms and last 160 ms, leaving 20 ms between them, while velocity climbs
    // from 70 to 105. The last one ends at 8.62 s.
    const int run[] = { 60, 62, 64, 65, 67, 69, 71, 72 };
    for (int i = 0; i < 8; ++i)
        note (7.2 + 0.18 * i, 0.16, run[i], 70 + 5 * i);
    return events;
}
} // namespace

// Works in two passes: the first measures and renders every slot, the second prints the table,
// because the nearest sound can be known only once all rows exist.
int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s <output folder> <bank.kvb>...\n", argv[0]);
        return 2;
    }
    // Must outlive every processor and file object below, so it stays in scope until main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    // The instance installs its factory content; keep it out of the user's own library.
    const juce::TemporaryFile home;
    // Has to come before the first processor is constructed, which is when the content is
    // installed.
    userfolders::setRootForTesting (home.getFile());

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    out.createDirectory();
    juce::WavAudioFormat wav;
    int failures = 0;
    struct Row
    {
        juce::String label;
        factorybar::Measures m;
    };
    std::vector<Row> rows;
    for (int arg = 2; arg < argc; ++arg)
    {
        const juce::File bankFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[arg]);
        for (int slot = 0; slot < 32; ++slot)
        {
            // A new processor for each slot, so nothing from the sound before rings into the
            // measurement.
            VantuAudioProcessor p;
            // Gives up on this file only; the remaining bank files are still rendered, and the
            // exit code tells of the failure.
            if (! p.loadBankFile (bankFile))
            {
                std::fprintf (stderr, "cannot load %s\n", bankFile.getFullPathName().toRawUTF8());
                ++failures;
                break;
            }
            p.setRateAndBufferSizeDetails (kRate, kBlock);
            p.prepareToPlay (kRate, kBlock);
            const juce::String name = p.getProgramName (slot).trim();
            // The label begins with the last character of the file name and the slot, such as "A01
            // ", so bank files that end in the same character look alike in the table.
            rows.push_back ({ bankFile.getFileNameWithoutExtension().getLastCharacters (1) + juce::String::formatted ("%02d ", slot + 1)
                                  + name.paddedRight (' ', 16) + " " + p.slotCategories[slot].paddedRight (' ', 8),
                              factorybar::measure (p, slot) });

            // The recording gets its own instance, because p has already been played by the
            // measurement.
            VantuAudioProcessor q;
            q.loadBankFile (bankFile);
            q.setRateAndBufferSizeDetails (kRate, kBlock);
            q.prepareToPlay (kRate, kBlock);
            q.setCurrentProgram (slot);
            // 10.5 s leaves almost two seconds after the last note-off for release and echoes.
            const auto audio = audiotest::renderInBlocks (q, 2, static_cast<int> (10.5 * kRate), kBlock, phrase());
            // The slot number keeps sounds with equal names in separate files.
            const auto file = out.getChildFile (bankFile.getFileNameWithoutExtension() + juce::String::formatted (" %02d ", slot + 1)
                                                + juce::File::createLegalFileName (name) + ".wav");
            // A FileOutputStream opens an existing file at its end, so an old recording would
            // otherwise stay in front of the new one.
            file.deleteFile();
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (new juce::FileOutputStream (file), kRate, 2, 24, {}, 0));
            if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
                ++failures;
        }
    }
    std::printf ("sound                              reach 36..84 (dB)              peak   tail  nearest\n");
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Compares against the rows of all given banks, so the nearest sound may come from another
        // file. The row itself is skipped, as its distance to itself would win.
        double nearest = 1e9;
        size_t other = i;
        for (size_t j = 0; j < rows.size(); ++j)
        {
            if (j == i)
                continue;
            const double distance = factorybar::bandDistance (rows[i].m, rows[j].m);
            if (distance < nearest)
            {
                nearest = distance;
                other = j;
            }
        }
        const auto& m = rows[i].m;
        // The first 20 characters of the other label are its letter, slot and padded name, without
        // the category.
        std::printf ("%s %6.1f %6.1f %6.1f %6.1f %6.1f  %6.1f %6.1f  %5.1f %s\n", rows[i].label.toRawUTF8(), m.reachDb[0],
                     m.reachDb[1], m.reachDb[2], m.reachDb[3], m.reachDb[4], m.peakDb, m.tailDb, nearest,
                     rows[other].label.substring (0, 20).toRawUTF8());
        // Only the variable's presence counts; setting it to 0 prints the bands as well.
        if (std::getenv ("KOVRA_PRINT_BANDS") != nullptr)
        {
            for (const double band : m.bandsDb)
                std::printf (" %4.0f", band);
            std::printf ("\n");
        }
    }
    return failures == 0 ? 0 : 1;
}
