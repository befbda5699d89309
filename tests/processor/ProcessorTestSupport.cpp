/*
 * Builds what the processor tests stand on: a prepared processor with a known sound, private user
 * folders, and ways to make file writes or links fail. The run folder is kept in one static, set
 * once by main and read back each time a test returns the user folders to it. The fixtures work by
 * scope, so a constructor changes process-wide state and the destructor puts it back, which means
 * they must end in the reverse order of their start. The slot queries at the end read the
 * processor's voices directly.
 */
#include "ProcessorTestSupport.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "patches/Dx7InitVoice.h"
#include "patches/PatchFile.h"
#include "processor/UserFolders.h"

#include "tests/support/TestEnvironment.h"

#include <csignal>
#include <cstdlib>
#include <string>
#if ! JUCE_WINDOWS
 #include <sys/resource.h>
#endif

namespace kovratest
{
void installInitVoiceBank (VantuAudioProcessor& p)
{
    std::vector<xdsp::PatchRecord> records (32);
    for (auto& record : records)
    {
        writeInitVoice (record.voice.data());
        // 63 is binary 111111, one bit set for each of the six operators.
        record.operatorMask = 63;
    }
    const auto bank = xdsp::writeBankFile (records.data(), 32, "Kovra Factory");
    p.loadBankData (bank.data(), bank.size(), "Kovra Factory", true);
}

PreparedProcessor::PreparedProcessor (double sampleRate, int blockSize, int outputChannels)
    : processor (std::make_unique<VantuAudioProcessor>()), channels (outputChannels)
{
    installInitVoiceBank (*processor);
    auto layout = processor->getBusesLayout();
    // Two channels give stereo and one gives mono. The layout and the rate are set before
    // prepareToPlay, so that it prepares for the final channel count.
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::canonicalChannelSet (outputChannels);
    processor->setBusesLayout (layout);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
}

juce::AudioBuffer<float> PreparedProcessor::render (int numSamples, int blockSize, const std::vector<TimedMidi>& events)
{
    return audiotest::renderInBlocks (*processor, channels, numSamples, blockSize, events);
}

juce::AudioBuffer<float> PreparedProcessor::block (int n, const std::vector<TimedMidi>& events)
{
    juce::AudioBuffer<float> buffer (channels, n);
    // A new AudioBuffer holds undefined samples, so it is cleared before the processor sees it.
    buffer.clear();
    juce::MidiBuffer midi;
    for (const auto& e : events)
        midi.addEvent (e.message, e.sample);
    processor->processBlock (buffer, midi);
    return buffer;
}

juce::MidiMessage noteOn (int channel, int key, int velocity)
{
    // The cast picks the 0 to 127 overload; a plain int would be ambiguous with the float one.
    return juce::MidiMessage::noteOn (channel, key, static_cast<juce::uint8> (velocity));
}

juce::MidiMessage noteOff (int channel, int key)
{
    return juce::MidiMessage::noteOff (channel, key);
}

juce::MidiMessage cc (int channel, int number, int value)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

namespace
{
juce::File fileOf (const std::filesystem::path& path)
{
    return path.empty() ? juce::File() : juce::File (juce::String (path.wstring().c_str()));
}

juce::File& runFolderStore()
{
    // Built at the first call, and returned by reference so that useRunFolder can assign to it.
    static juce::File folder;
    return folder;
}

bool userFoldersBelowRunFolder()
{
#if JUCE_WINDOWS
    return true;
#else
    return false;
#endif
}
} // namespace

void useRunFolder (const std::filesystem::path& folder)
{
    // Stored first, because the Windows branch below reads it back.
    runFolderStore() = fileOf (folder);
    if (userFoldersBelowRunFolder())
        userfolders::setRootForTesting (runFolderStore());
    else
        testenv::setEnvironmentVariable ("HOME", folder.string());
}

juce::File runFolder()
{
    return runFolderStore();
}

void restoreRunUserFolders()
{
    userfolders::setRootForTesting (userFoldersBelowRunFolder() ? runFolderStore() : juce::File());
}

TempFolder::TempFolder()
    : folder (fileOf (testenv::makeUniqueTempFolder ("kovra-test")))
{
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

juce::File TempFolder::write (const juce::String& name, const std::vector<uint8_t>& bytes) const
{
    const auto file = folder.getChildFile (name);
    // The name may contain subfolders, so they are made before the file is written.
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

std::vector<uint8_t> TempFolder::read (const juce::String& name) const
{
    juce::MemoryBlock block;
    // A missing file leaves the block empty, and the result is then an empty vector.
    folder.getChildFile (name).loadFileAsData (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return std::vector<uint8_t> (data, data + block.getSize());
}

FreshUser::FreshUser()
{
    userfolders::setRootForTesting (root.folder);
}

FreshUser::~FreshUser()
{
    // This runs before the member root is destroyed, so the user folders have moved away by the
    // time their folder is deleted.
    restoreRunUserFolders();
}

juce::File FreshUser::library() const
{
    return userfolders::libraryFolder();
}

#if JUCE_WINDOWS
// Windows has no limit of a process's file sizes: nothing to set.
FileSizeLimit::FileSizeLimit (unsigned long) {}
FileSizeLimit::~FileSizeLimit() {}
#else
FileSizeLimit::FileSizeLimit (unsigned long bytes)
{
    rlimit limit {};
    getrlimit (RLIMIT_FSIZE, &limit);
    previousLimit = limit.rlim_cur;
    // Past the limit a write fails with EFBIG instead of the process being stopped.
    previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    // Only the soft limit drops. The hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    limit.rlim_cur = bytes;
    setrlimit (RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit {};
    getrlimit (RLIMIT_FSIZE, &limit);
    limit.rlim_cur = previousLimit;
    // The limit goes back up before the signal handler returns, so no write meets the low limit
    // with SIGXFSZ active.
    setrlimit (RLIMIT_FSIZE, &limit);
    std::signal (SIGXFSZ, previousHandler);
}
#endif

bool makeSymbolicLink (const juce::File& link, const juce::String& target)
{
    return juce::File::createSymbolicLink (link, target, false) && link.isSymbolicLink();
}

bool symbolicLinksCanBeMade()
{
    // Tried once per process with a link whose target does not exist; later calls reuse the
    // answer.
    static const bool can = [] {
        const TempFolder probe;
        return makeSymbolicLink (probe.folder.getChildFile ("link"), "target");
    }();
    return can;
}

std::vector<uint8_t> fmxImage (const std::string& name)
{
    xdsp::FmxProgram program;
    program.name = name;
    return serializeFmxProgram (program);
}

std::vector<int> heldSlots (const VantuAudioProcessor& p)
{
    // Slot numbers come out ascending, so back() is the highest held slot, not the latest note. No
    // lock is taken, so call this between blocks.
    std::vector<int> slots;
    for (int s = 0; s < VantuAudioProcessor::kNumVoiceSlots; ++s)
        if (p.voiceSlots[s].keyHeld)
            slots.push_back (s);
    return slots;
}

std::vector<int> renderingSlots (const VantuAudioProcessor& p)
{
    std::vector<int> slots;
    for (int s = 0; s < VantuAudioProcessor::kNumVoiceSlots; ++s)
        if (p.voiceSlots[s].rendering)
            slots.push_back (s);
    return slots;
}

} // namespace kovratest
