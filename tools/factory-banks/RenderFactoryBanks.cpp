// Plays every sound of the given bank files through the processor, prints what the
// factory-bank test measures of each sound and of the library as a whole, and writes for
// listening and looking one WAV file per sound (a low C, a C major triad, a high C and a short
// run of notes, each with its release) and one spectrogram (middle C held at velocity 100,
// then at velocity 40).
//   kovra_render_factory_banks [--no-audio] [--only text,text...] [--table figures.tsv] <output folder> <bank.kvb>...
#include "Spectrogram.h"

#include "processor/UserFolders.h"
#include "processor/VantuAudioProcessor.h"
#include "tests/support/AudioRendering.h"
#include "tests/support/FactoryBar.h"
#include "tests/support/FactoryLibrary.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>

namespace
{
constexpr double kRate = factoryfigures::kRate;
constexpr int kBlock = factoryfigures::kBlock;

std::vector<audiotest::TimedMidi> phrase()
{
    std::vector<audiotest::TimedMidi> events;
    auto note = [&events] (double start, double length, int key, int velocity) {
        events.push_back ({ static_cast<int> (start * kRate), juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (velocity)) });
        events.push_back ({ static_cast<int> ((start + length) * kRate), juce::MidiMessage::noteOff (1, key) });
    };
    note (0.0, 1.2, 48, 100);
    for (const int key : { 60, 64, 67 })
        note (2.4, 1.6, key, 90);
    note (5.4, 0.7, 72, 115);
    const int run[] = { 60, 62, 64, 65, 67, 69, 71, 72 };
    // The run climbs in velocity from 70 to 105. A note starts every 0.18 s and lasts 0.16 s, so
    // 0.02 s separates neighbours and the last note-off falls at 8.62 s.
    for (int i = 0; i < 8; ++i)
        note (7.2 + 0.18 * i, 0.16, run[i], 70 + 5 * i);
    return events;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    juce::WavAudioFormat wav;
    // A juce::FileOutputStream opens an existing file at its end, so an old file left in place
    // would get the new data appended to it.
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), kRate, 2, 24, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// A render's last 10 ms faded out, so that where the picture cuts a ringing tail it shows no
// click the sound does not have.
std::vector<float> fadedOut (std::vector<float> x)
{
    const size_t n = std::min (x.size(), static_cast<size_t> (0.01 * kRate));
    // Counts back from the end: the last sample is multiplied by 0 and the first of the faded ones
    // by (n - 1) / n. A signal shorter than 10 ms fades over its whole length, and an empty one
    // passes through.
    for (size_t i = 0; i < n; ++i)
        x[x.size() - 1 - i] *= static_cast<float> (i) / static_cast<float> (n);
    return x;
}

// Joins both renders into one signal before drawing, so they share one loudest cell and the
// colours show how much quieter or duller velocity 40 is than velocity 100.
bool writeSpectrogram (const juce::File& file, const juce::MemoryBlock& bank, int slot)
{
    factoryfigures::SoundBench bench (bank.getData(), bank.getSize(), slot);
    auto signal = fadedOut (bench.play ({ 60 }, 100, 3.0, 3.5).mono());
    // At 5 ms per column, 0.1 s of silence puts about 20 columns between the two notes.
    signal.resize (signal.size() + static_cast<size_t> (0.1 * kRate), 0.0f);
    const auto soft = fadedOut (bench.play ({ 60 }, 40, 1.0, 1.5).mono());
    signal.insert (signal.end(), soft.begin(), soft.end());
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (spectrogram::draw (signal, kRate), out);
}

// One measured sound. The position in the vector of rows ties a sound to its library results, so
// rows must not be reordered or dropped between summarising and printing.
struct Row
{
    // Bank letter, two-digit slot counting from 1 and the name padded to 18 characters for the
    // console columns; other uses trim it.
    juce::String label;
    factoryfigures::Figures f;
    factorybar::Measures bar;
};

// The median and the nearest neighbours come from the rows passed in, so after --only they
// describe just the selected sounds. With no rows it prints nothing and writes no table.
void printRows (const std::vector<Row>& rows, const juce::File& table)
{
    if (rows.empty())
        return;
    std::vector<factoryfigures::Figures> figures;
    for (const auto& r : rows)
        figures.push_back (r.f);
    const auto library = factoryfigures::summarise (figures);
    std::printf ("sound                     category  LUFS  dev  body vshift centroid  dip  onset C2/C4/C7  alias  late  reach  peak  nearest\n");
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& f = rows[i].f;
        // The lowest reachDb value stands for the sound, so one weak entry is not hidden by
        // stronger ones.
        const double reach = *std::min_element (rows[i].bar.reachDb.begin(), rows[i].bar.reachDb.end());
        // The one-character marks print a space when they do not apply, which keeps the columns
        // aligned. A level of -18.0 against a median of -20.0 shows as +2.0, and a share of 0.42
        // as 42%.
        std::printf ("%s %-8s %5.1f%s %+4.1f %4.0f%%%s %+5.2f %6.0f %5.1f%s %5.1f %5.1f %5.1f %6.1f %4.0f%% %5.1f %5.1f %5.1f %s\n",
                     rows[i].label.toRawUTF8(), f.category.toRawUTF8(), f.levelLufs, f.percussive ? "p" : " ",
                     f.levelLufs - library.medianLufs, 100.0 * f.bodyShare, f.sineBody() ? "S" : " ", f.velocityShift, f.centroidHz,
                     f.deepestDipDb, f.deepestDipDb > factoryfigures::kDeepestDipDb ? "!" : " ", f.onsetStepDb[0], f.onsetStepDb[1],
                     f.onsetStepDb[2], f.aliasingDb, 100.0 * f.overtoneShare, reach, rows[i].bar.peakDb, library.nearestOf[i],
                     rows[library.nearestIndex[i]].label.trim().toRawUTF8());
    }
    if (table != juce::File())
    {
        // The header and the values below must keep the same order. Shares stay fractions here,
        // unlike the console's percentages, and lateDb and buildDb appear only in this table.
        juce::String tsv ("sound\tcategory\tlufs\tpercussive\tbody\tvshift\tcentroid\tdip\tonsetC2\tonsetC4\tonsetC7\taliasing\tlate\tlateDb\tbuild\tnearest\tnearestTo\n");
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto& f = rows[i].f;
            tsv << rows[i].label.trim() << "\t" << f.category << "\t" << f.levelLufs << "\t" << (f.percussive ? 1 : 0) << "\t" << f.bodyShare
                << "\t" << f.velocityShift << "\t" << f.centroidHz << "\t" << f.deepestDipDb << "\t" << f.onsetStepDb[0] << "\t"
                << f.onsetStepDb[1] << "\t" << f.onsetStepDb[2] << "\t" << f.aliasingDb << "\t" << f.overtoneShare << "\t" << f.lateDb << "\t" << f.buildDb
                << "\t" << library.nearestOf[i] << "\t" << rows[library.nearestIndex[i]].label.trim() << "\n";
        }
        table.replaceWithText (tsv);
    }
    std::vector<juce::String> names;
    for (const auto& row : rows)
        names.push_back (row.label.trim());
    // Takes the distance in either direction: with a median of -20, sounds at -23.5 and -18 give
    // 3.5.
    double widest = 0.0;
    for (const auto& f : figures)
        widest = std::max (widest, std::fabs (f.levelLufs - library.medianLufs));
    std::printf ("\nlibrary: %s; widest %.1f dB from the median\n", factoryfigures::describe (library, names).toRawUTF8(), widest);
}
} // namespace

// Returns 2 for a wrong command line, 1 when a bank or an output file failed, otherwise 0. A
// failure is counted and the remaining work goes on.
int main (int argc, char** argv)
{
    bool audio = true;
    juce::String only;
    juce::File table;
    int arg = 1;
    // Options must come before the output folder, since the first argument without "--" ends the
    // loop. With "--only bass,pad out a.kvb" the value is consumed too, and arg stops at 3, on
    // "out".
    for (; arg < argc && juce::String (argv[arg]).startsWith ("--"); ++arg)
    {
        if (juce::String (argv[arg]) == "--no-audio")
            audio = false;
        else if (juce::String (argv[arg]) == "--only" && arg + 1 < argc)
            only = argv[++arg];
        else if (juce::String (argv[arg]) == "--table" && arg + 1 < argc)
            table = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++arg]);
    }
    if (argc - arg < 2)
    {
        std::fprintf (stderr, "usage: %s [--no-audio] [--only text,text...] [--table figures.tsv] <output folder> <bank.kvb>...\n", argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    // The instance installs its factory content; keep it out of the user's own library.
    const juce::TemporaryFile home;
    // Has to happen before the first processor is constructed in the loop below.
    userfolders::setRootForTesting (home.getFile());

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[arg]);
    out.createDirectory();
    int failures = 0;
    std::vector<Row> rows;
    for (++arg; arg < argc; ++arg)
    {
        const juce::File bankFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[arg]);
        juce::MemoryBlock bank;
        if (! bankFile.loadFileAsData (bank))
        {
            std::fprintf (stderr, "cannot read %s\n", bankFile.getFullPathName().toRawUTF8());
            ++failures;
            continue;
        }
        for (int slot = 0; slot < 32; ++slot)
        {
            // A new processor for each slot, so nothing left sounding or set by one sound reaches
            // the next measurement.
            VantuAudioProcessor p;
            if (! p.loadBankData (bank.getData(), bank.getSize(), "", false))
            {
                std::fprintf (stderr, "cannot load %s\n", bankFile.getFullPathName().toRawUTF8());
                ++failures;
                // The same bytes are loaded for every slot, so leaving the loop counts a bad bank
                // once instead of up to 32 times.
                break;
            }
            const juce::String name = p.getProgramName (slot).trim();
            // The name is known only once the bank is loaded, so the filter comes after it. One
            // matching part is enough, and case is ignored.
            if (only.isNotEmpty() && ! [&] {
                    for (const auto& part : juce::StringArray::fromTokens (only, ",", ""))
                        if (name.containsIgnoreCase (part.trim()))
                            return true;
                    return false;
                }())
                continue;
            // In JUCE prepareToPlay does not itself store the rate and block size that
            // getSampleRate and getBlockSize report, so they are set first.
            p.setRateAndBufferSizeDetails (factorybar::kRate, factorybar::kBlock);
            p.prepareToPlay (factorybar::kRate, factorybar::kBlock);
            const auto label = bankFile.getFileNameWithoutExtension().getLastCharacters (1) + juce::String::formatted ("%02d ", slot + 1)
                               + name.paddedRight (' ', 18);
            rows.push_back ({ label, factoryfigures::measureAll (bank.getData(), bank.getSize(), slot), factorybar::measure (p, slot) });

            // The slot number keeps sounds of equal name in separate files, and characters not
            // allowed in file names are removed: "Pad/1" in slot 0 of Keys.kvb gives "Keys 01
            // Pad1".
            const auto stem = bankFile.getFileNameWithoutExtension() + juce::String::formatted (" %02d ", slot + 1)
                              + juce::File::createLegalFileName (name);
            if (! writeSpectrogram (out.getChildFile (stem + ".png"), bank, slot))
                ++failures;
            if (audio)
            {
                factoryfigures::SoundBench bench (bank.getData(), bank.getSize(), slot);
                bench.processor->prepareToPlay (kRate, kBlock);
                // 10.5 s leaves 1.88 s after the phrase's last note-off for the release to ring.
                if (! writeWav (out.getChildFile (stem + ".wav"), audiotest::renderInBlocks (*bench.processor, 2, static_cast<int> (10.5 * kRate), kBlock, phrase())))
                    ++failures;
            }
        }
    }
    printRows (rows, table);
    return failures == 0 ? 0 : 1;
}
