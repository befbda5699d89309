#pragma once

#include "processor/VantuAudioProcessor.h"
#include "tests/support/AudioRendering.h"
#include "tests/support/StateBlobs.h"
#include "tests/support/SysexTestData.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kovratest
{
using audiotest::TimedMidi;

// Every slot the DX7 initial voice ("INIT VOICE", one sine carrier, default extended values)
// and program 0 live: the plain sound the tests of the engine and the processor measure,
// in place of the factory bank a fresh instance plays.
void installInitVoiceBank (VantuAudioProcessor& p);

// A processor built and prepared as a host would, with helpers to render it; its slots hold
// the initial voice (installInitVoiceBank).
struct PreparedProcessor
{
    explicit PreparedProcessor (double sampleRate = 48000.0, int blockSize = 512, int outputChannels = 2);

    // Renders numSamples in host blocks of blockSize; each event goes into the block that
    // holds its position. Returns the whole output.
    juce::AudioBuffer<float> render (int numSamples, int blockSize, const std::vector<TimedMidi>& events = {});

    // One block of n samples with the given events (positions within the block).
    juce::AudioBuffer<float> block (int n, const std::vector<TimedMidi>& events = {});

    std::unique_ptr<VantuAudioProcessor> processor;
    int channels;

    VantuAudioProcessor* operator->() { return processor.get(); }
};

juce::MidiMessage noteOn (int channel, int key, int velocity = 100);
juce::MidiMessage noteOff (int channel, int key);
juce::MidiMessage cc (int channel, int number, int value);

// Keeps the tuning errors the processor reports, and whether each came on the message thread.
struct ReportRecorder
{
    std::vector<TuningBuildError> errors;
    std::vector<bool> onMessageThread;

    TuningErrorReporter reporter()
    {
        return [this] (const TuningBuildError& e) {
            errors.push_back (e);
            onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
        };
    }
};

// A fresh folder of its own, removed with everything in it at the end of the test.
struct TempFolder
{
    TempFolder();
    ~TempFolder();
    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    // The file of that name in the folder, written with the bytes.
    juce::File write (const juce::String& name, const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> read (const juce::String& name) const;

    juce::File folder;
};

// The test run's own folder, made by main, in which the run's user folders lie: on Linux it is
// HOME; Windows' known folders cannot be moved for one process, so there the user folders'
// test root points into it instead.
void useRunFolder (const std::filesystem::path& folder);
juce::File runFolder();
// Where the user folders go back to after a test that moved them.
void restoreRunUserFolders();

// The user's library and settings folders below a fresh folder of the test's own, for as
// long as it lives.
struct FreshUser
{
    FreshUser();
    ~FreshUser();

    juce::File library() const;
    juce::File factory() const { return library().getChildFile ("Factory"); }
    juce::File bank (char letter) const { return factory().getChildFile (juce::String ("Kovra Bank ") + letter + ".kvb"); }

    TempFolder root;
};

// Files of more than `bytes` cannot be written while it lives: the one failure that stops a
// write even for root. Only POSIX has such a limit: on Windows `kAvailable` is false and
// writes go through.
struct FileSizeLimit
{
    explicit FileSizeLimit (unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

#if JUCE_WINDOWS
    static constexpr bool kAvailable = false;
#else
    static constexpr bool kAvailable = true;
#endif
    static constexpr const char* kMissing = "no limit of file sizes here to make a write fail part-way";
    unsigned long previousLimit = 0;
    void (*previousHandler) (int) = nullptr;
};

// A symbolic link at `link` to `target` (a path, absolute or relative to the link's folder).
// False where links cannot be made: on Windows they need a privilege that a user may lack.
bool makeSymbolicLink (const juce::File& link, const juce::String& target);
bool symbolicLinksCanBeMade();
inline constexpr const char* kNoSymbolicLinks = "symbolic links cannot be made here";

// The stored bytes of a fresh FMX program with the given name.
std::vector<uint8_t> fmxImage (const std::string& name);

// Slots whose key is held / that render.
std::vector<int> heldSlots (const VantuAudioProcessor& p);
std::vector<int> renderingSlots (const VantuAudioProcessor& p);

using audiotest::allFinite;
using audiotest::bitIdentical;
using audiotest::firstNonZeroSample;
using audiotest::rms;

using audiotest::blockOf;
using audiotest::documentOf;
using audiotest::encoded;
using audiotest::restore;
using audiotest::stateOf;

using audiotest::bulkDumpOf;
using audiotest::numberedCartridge;
using audiotest::singleVoiceDump;
using audiotest::sysex;
} // namespace kovratest
