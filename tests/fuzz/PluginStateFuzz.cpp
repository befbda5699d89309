// Fuzzes the plug-in state as a host hands it back: raw blobs, XML text in JUCE's frame, and
// a saved document with one of its values replaced by the input. After every restore the
// instance holds only values in range (voice bytes below 128, extended values within their
// rows, clamped settings) and still renders a block.
#include "engine/fmx/FmxProgramFormat.h"
#include "patches/Dx7InitVoice.h"
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchFile.h"
#include "processor/VantuAudioProcessor.h"
#include "tests/support/StateBlobs.h"
#include "tests/support/TestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// Aborts rather than asserts, so the check also holds in builds with NDEBUG; libFuzzer takes the
// abort as a crash and keeps the input.
void check (bool condition)
{
    if (! condition)
        std::abort();
}

xdsp::FmxProgram program4()
{
    xdsp::FmxProgram program;
    program.name = "Fuzz";
    program.globals[xdsp::FmxGlobal::unisonVoices] = 2;
    return program;
}

// One instance serves every input, so whatever a restore leaves behind is still there when the
// next input arrives.
struct Harness
{
    Harness()
    {
        // The instance's user folders go below a HOME of its own.
        const auto home = testenv::makeUniqueTempFolder ("kovra-state-fuzz");
        // Must come before the processor is created, so that any lookup through HOME during its
        // construction finds the new folder. An empty path leaves HOME as it was.
        if (! home.empty())
            testenv::setEnvironmentVariable ("HOME", home.string());
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        processor = std::make_unique<VantuAudioProcessor>();
        processor->setRateAndBufferSizeDetails (44100.0, 64);
        // The 64 samples match the buffers that render() hands over.
        processor->prepareToPlay (44100.0, 64);

        // A saved state with something in every part: FMX programs, long names, values.
        xdsp::FmxProgram live;
        processor->installFmxProgram (serializeFmxProgram (live), false);
        processor->setExtendedParameter (xparam::MBRT, 20);
        document = audiotest::documentOf (*processor);
        check (document != nullptr);

        // A bank of four patches keeps each input's restore short; the other slots come
        // back reset.
        std::vector<xdsp::PatchRecord> records (4);
        // Record 0 keeps its defaults, so the bank holds an untouched patch beside one with an FMX
        // program, one with a long name and one with an extended value.
        records[1].fmxBytes = serializeFmxProgram (program4());
        records[2].name = "A LONGER NAME";
        records[3].extendedParameters[xparam::VUNI] = 4;
        const auto bank = xdsp::writeBankFile (records.data(), 4, "Fuzz");
        document->getChildByName ("kovra")->setAttribute ("bank", audiotest::encoded (bank));
        // Taken after the bank is replaced, so the blob and the document describe the same
        // four-patch state.
        saved = audiotest::blockOf (*document);
    }

    // The namespace has to be spelled out in both overloads: inside the class, plain restore would
    // find only these members.
    void restore (const juce::MemoryBlock& m) { audiotest::restore (*processor, m); }
    void restore (const juce::XmlElement& doc) { audiotest::restore (*processor, doc); }

    void checkInstance()
    {
        auto& p = *processor;
        for (const uint8_t b : p.currentVoice)
            check (b < 128);
        for (int row = 0; row < xparam::kNumRows; ++row)
        {
            const auto& info = getExtendedParameterInfo (row);
            const int32_t v = p.getExtendedParameter (row);
            check (v >= info.minValue && v <= info.maxValue);
        }
        check (p.getCurrentProgram() >= 0 && p.getCurrentProgram() < 32);
        check (std::abs (p.synthControls.masterTune.load()) <= 1398101);
        check (p.synthControls.portamentoTime.load() >= 0 && p.synthControls.portamentoTime.load() <= 127);
        check (p.synthControls.mpePitchBendRange.load() >= 0 && p.synthControls.mpePitchBendRange.load() <= 96);
        for (const float control : { p.cutoff.load(), p.reso.load(), p.gain.load() })
            check (std::isfinite (control) && control >= 0.0f && control <= 1.0f);
        for (const auto* a : { &p.synthControls.wheelMod, &p.synthControls.footMod, &p.synthControls.breathMod,
                               &p.synthControls.aftertouchMod })
            check (a->range.load() >= 0 && a->range.load() <= 127);
        // Held to the end of the function, because the slot tables below are read directly and not
        // through the processor's getters.
        const std::lock_guard<std::mutex> lock (p.slotLock);
        for (int s = 0; s < 32; ++s)
        {
            for (int row = 0; row < xparam::kNumRows; ++row)
            {
                const auto& info = getExtendedParameterInfo (row);
                check (p.slotExtendedParameters[s][row] >= info.minValue && p.slotExtendedParameters[s][row] <= info.maxValue);
            }
            check (p.slotLongNames[s].length() <= 16);
        }
    }

    // Plays a note in one block and ends it at the start of the next, so no key stays down for the
    // following input. Both blocks share the buffer, so the samples checked are those of the
    // second.
    void render()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
        processor->processBlock (buffer, midi);
        midi.clear();
        midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        processor->processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                check (std::isfinite (buffer.getSample (ch, i)));
    }

    // Declared before the processor because members are destroyed in reverse order: the processor
    // has to go while JUCE is still initialised.
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    std::unique_ptr<VantuAudioProcessor> processor;
    juce::MemoryBlock saved;
    // A template after construction: each edited input works on a copy, so one input's change
    // never reaches the next document.
    std::unique_ptr<juce::XmlElement> document;
};

// Built on the first call and then kept, so the costly setup is paid once per process.
Harness& harness()
{
    static Harness h;
    return h;
}

// The size is passed along because the fuzzer's bytes carry no terminating zero.
juce::String bytesAsText (const uint8_t* data, size_t size)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));
}

// JUCE's own encoding, not standard Base64: the byte count and a dot come first, so 3 bytes give
// "3." and four characters. The input thus gets past the text decoding and reaches the reader of
// the block itself.
juce::String bytesAsBlock (const uint8_t* data, size_t size)
{
    return juce::MemoryBlock (data, size).toBase64Encoding();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = harness();
    // Without a first byte there is no mode to read. A single byte is enough: it leaves an empty
    // payload, which is a valid case for each mode.
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    // Raw blobs and texts start from the saved state; the other inputs are a whole document.
    if (mode % 8 < 2)
        h.restore (h.saved);

    switch (mode % 8)
    {
        case 0:
            h.restore (juce::MemoryBlock (data, size));
            break;
        case 1:
        {
            // XML text in the frame.
            juce::MemoryBlock m;
            juce::MemoryOutputStream out (m, false);
            out.writeInt (0x21324356);
            // The length counts the closing zero byte too: 5 bytes of text give 6, and an empty
            // text gives 1.
            out.writeInt (static_cast<int> (size + 1));
            out.write (data, size);
            out.writeByte (0);
            h.restore (m);
            break;
        }
        default:
        {
            // One value of a saved document.
            juce::XmlElement doc (*h.document);
            // These pointers lead into the copy and are used directly, so the names here must
            // follow those the processor writes in its state.
            auto* blob = doc.getChildByName ("vantuBlob");
            auto* kovra = doc.getChildByName ("kovra");
            static const char* const rootAttributes[] = { "cutoff", "reso", "gain", "currentProgram", "engineType",
                                                          "masterTune", "opSwitch", "portamento", "mpePitchBendRange",
                                                          "wheelMod", "activeFileCartridge" };
            // The low three bits of the mode choose the kind of edit and the upper five, 0 to 31,
            // the variant. Mode 30 gives case 6 with variant 3, which is "currentProgram"; mode 10
            // gives case 2 with variant 1, which is "base64:program".
            const uint8_t which = static_cast<uint8_t> (mode / 8);
            switch (mode % 8)
            {
                case 2: blob->setAttribute (which % 2 == 0 ? "base64:sysex" : "base64:program", bytesAsBlock (data, size)); break;
                case 3: kovra->setAttribute ("bank", bytesAsBlock (data, size)); break;
                case 4: kovra->setAttribute ("live", bytesAsBlock (data, size)); break;
                case 5: kovra->setAttribute (which % 2 == 0 ? "userwave" : "fmx", bytesAsBlock (data, size)); break;
                case 6: doc.setAttribute (rootAttributes[which % std::size (rootAttributes)], bytesAsText (data, size)); break;
                default:
                {
                    auto* mapping = doc.getChildByName ("midiCC")->createNewChildElement ("mapping");
                    // The payload is cut in half, the odd byte going to the target: 5 bytes give 2
                    // for "cc" and 3 for "target". The whole payload is then used again for "fmx".
                    mapping->setAttribute ("cc", bytesAsText (data, size / 2));
                    mapping->setAttribute ("target", bytesAsText (data + size / 2, size - size / 2));
                    // A base64 text as written, not a block: sizes and characters as they come.
                    kovra->setAttribute ("fmx", bytesAsText (data, size));
                    break;
                }
            }
            h.restore (doc);
            break;
        }
    }
    // Ranges are checked before rendering, so a bad value is reported as such and not as a failure
    // somewhere in the audio code.
    h.checkInstance();
    h.render();
    return 0;
}
