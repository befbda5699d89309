#include "VantuAudioProcessor.h"

#include "Ctrl.h"
#include "RestoredState.h"
#include "TuningStateElement.h"

#include "patches/NameText.h"
#include "patches/PatchFile.h"
#include "processor/core/BlockControls.h"
#include "processor/core/ControllerAssignments.h"
#include "processor/core/ExtendedValues.h"
#include "processor/core/StateBlocks.h"
#include "processor/core/StateText.h"
#include "tuning/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

// The plug-in state: one XML document, framed by JUCE as the host's binary chunk. Reading
// builds a RestoredState aside, and only a document that parsed changes the instance; the
// sound then changes behind the sound gate, so no block renders from a half-restored sound.

namespace
{
// One semitone either way, the range of the MASTER TUNE ADJ parameter.
constexpr int32_t kMasterTuneLimit = 1398101;
// The widest per-note bend range an MPE controller asks for.
constexpr int32_t kMaxMpeBendRange = 96;
// A state nests three levels; a document nested deeper is not one.
constexpr int kMaxDocumentDepth = 16;
// A mapping for every controller code and the few elements around them.
constexpr int kMaxDocumentElements = 2048 + 16;

// The text inside JUCE's frame of a binary state (magic, length, UTF-8, zero), as
// juce::AudioProcessor::getXmlFromBinary finds it; none for bytes without that frame.
std::optional<std::string_view> frameText (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 kMagic = 0x21324356;
    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kMagic)
        return std::nullopt;
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4));
    if (length <= 0)
        return std::nullopt;
    return std::string_view (static_cast<const char*> (data) + 8, static_cast<size_t> (std::min (sizeInBytes - 8, length)));
}

std::string attributeText (const juce::XmlElement& e, const char* name)
{
    return e.getStringAttribute (name).toStdString();
}

int32_t readInt (const juce::XmlElement& e, const char* name, int32_t fallback)
{
    return e.hasAttribute (name) ? statetext::parseInt (attributeText (e, name)) : fallback;
}

bool readFlag (const juce::XmlElement& e, const char* name, bool fallback)
{
    return readInt (e, name, fallback ? 1 : 0) != 0;
}

// A host control 0..1; NaN, infinities and a missing attribute give the control's default.
float readControl (const juce::XmlElement& e, const char* name, float fallback)
{
    const double v = e.hasAttribute (name) ? statetext::parseDouble (attributeText (e, name), fallback) : fallback;
    if (! std::isfinite (v))
        return fallback;
    return static_cast<float> (juce::jlimit (0.0, 1.0, v));
}

bool decodeAttribute (const juce::XmlElement& e, const char* name, std::vector<uint8_t>& out)
{
    return e.hasAttribute (name) && statetext::decodeBase64Block (attributeText (e, name), out);
}

// A binary value as juce::NamedValueSet::setFromXmlAttributes finds it: the first attribute
// that is either "base64:<name>" with a text that decodes (binary) or plain "<name>" (text,
// so no block).
bool findBlobBlock (const juce::XmlElement& e, const juce::String& name, std::vector<uint8_t>& out)
{
    for (int i = 0; i < e.getNumAttributes(); ++i)
    {
        const juce::String attribute = e.getAttributeName (i);
        if (attribute == "base64:" + name)
        {
            if (statetext::decodeBase64Block (e.getAttributeValue (i).toStdString(), out))
                return true;
            continue;  // read as a text value named "base64:<name>"
        }
        if (attribute == name)
            return false;
    }
    return false;
}

juce::String blockText (const void* data, size_t size)
{
    return juce::MemoryBlock (data, size).toBase64Encoding();
}

// A project names the bank its slots were saved to; the next store writes into it. Only a
// real bank is taken: a ".kvb" file whose header is that of a bank file, or a DX7 ".syx"
// bank (which a store never writes).
bool namesBankFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;
    const juce::File file (path);
    if (! file.existsAsFile())
        return false;
    if (file.hasFileExtension ("syx"))
        return true;
    if (! file.hasFileExtension ("kvb"))
        return false;
    std::vector<uint8_t> header;
    if (! readRegularFilePrefix (file, 8, header) || header.size() != 8)
        return false;
    return header[0] == 'K' && header[1] == 'V' && header[2] == 'D' && header[3] == 'F' && header[6] == xdsp::bankFileKind
        && header[7] == 0;
}

void readSettings (const juce::XmlElement& root, RestoredState& r)
{
    r.cutoff = readControl (root, "cutoff", 1.0f);
    r.reso = readControl (root, "reso", 0.0f);
    r.gain = readControl (root, "gain", 1.0f);
    r.currentProgram = juce::jlimit (0, RestoredState::kSlots - 1, readInt (root, "currentProgram", 0));
    r.engineType = readInt (root, "engineType", 0);
    r.masterTune = juce::jlimit (-kMasterTuneLimit, kMasterTuneLimit, readInt (root, "masterTune", 0));

    const juce::String switches = root.getStringAttribute ("opSwitch");
    if (switches.length() == 6)
        for (int k = 0; k < 6; ++k)
            r.operatorSwitches[k] = switches[k] == '0' ? '0' : '1';

    r.transpose12AsScale = readFlag (root, "transpose12AsScale", true);
    r.mpeEnabled = readFlag (root, "mpeEnabled", false);
    r.mpePitchBendRange = juce::jlimit (0, kMaxMpeBendRange, readInt (root, "mpePitchBendRange", 24));
    r.monoMode = readFlag (root, "monoMode", false);
    r.portamentoTime = juce::jlimit (0, 127, readInt (root, "portamento", 0));
    r.glissando = readFlag (root, "glissando", false);
    r.wheelMod = statetext::parseControllerAssignment (attributeText (root, "wheelMod"));
    r.footMod = statetext::parseControllerAssignment (attributeText (root, "footMod"));
    r.breathMod = statetext::parseControllerAssignment (attributeText (root, "breathMod"));
    r.aftertouchMod = statetext::parseControllerAssignment (attributeText (root, "aftertouchMod"));

    const juce::String bankPath = root.getStringAttribute ("activeFileCartridge");
    if (namesBankFile (bankPath))
    {
        r.hasActiveBankFile = true;
        r.activeBankFile = juce::File (bankPath);
    }
}

void readExtensions (const juce::XmlElement& kovra, RestoredState& r)
{
    r.hasExtensions = true;
    std::vector<uint8_t> block;

    if (decodeAttribute (kovra, "bank", block))
    {
        r.bank.assign (RestoredState::kSlots, xdsp::PatchRecord());
        r.hasBank = xdsp::readBankFile (block.data(), block.size(), r.bank.data(), RestoredState::kSlots, r.bankName);
        if (r.hasBank)
            for (int slot = 0; slot < RestoredState::kSlots; ++slot)
                r.slotPrograms[slot] = VantuAudioProcessor::parseFmxBytes (r.bank[static_cast<size_t> (slot)].fmxBytes,
                                                                                   r.bank[static_cast<size_t> (slot)].fmxBigEndian);
        else
            r.bank.clear();
    }

    if (decodeAttribute (kovra, "live", block))
    {
        std::fill (r.live, r.live + xparam::kNumRows, RestoredState::kNotStored);
        r.hasLive = stateblocks::readLiveChunk (block.data(), block.size(), r.live);
    }

    if (decodeAttribute (kovra, "userwave", block))
        r.hasUserWave = stateblocks::userWaveFromBlock (block.data(), block.size(), r.userWave);

    if (decodeAttribute (kovra, "fmx", block))
    {
        r.fmxBytes = std::move (block);
        r.fmxBigEndian = readInt (kovra, "fmxbe", 0) != 0;
        r.fmxProgram = VantuAudioProcessor::parseFmxBytes (r.fmxBytes, r.fmxBigEndian);
    }
}

// Learned controllers: a mapping without a target or code is skipped; a code without a
// channel means channel 1.
void readControllerMappings (const juce::XmlElement& midiCC, RestoredState& r)
{
    for (const auto* mapping : midiCC.getChildIterator())
    {
        int32_t code = readInt (*mapping, "cc", -1);
        const juce::String target = mapping->getStringAttribute ("target");
        if (target.isEmpty() || code == -1)
            continue;
        if (code >= 0 && code < 256)
            code |= 256;
        r.controllerMappings.push_back ({ code, target });
    }
}

void readSound (const juce::XmlElement& root, RestoredState& r)
{
    const auto* blob = root.getChildByName ("vantuBlob");
    std::vector<uint8_t> sysex, program;
    if (blob == nullptr || ! findBlobBlock (*blob, "sysex", sysex) || ! findBlobBlock (*blob, "program", program)
        || sysex.size() < stateblocks::kMinSysexBlock || program.size() < stateblocks::kMinProgramBlock)
        return;
    r.hasSound = true;
    stateblocks::cartridgeFromSysexBlock (sysex.data(), sysex.size(), r.cartridge);
    stateblocks::currentVoiceFromProgramBlock (program.data(), r.currentVoice);
    if (const auto* kovra = root.getChildByName ("kovra"))
        readExtensions (*kovra, r);
    if (const auto* midiCC = root.getChildByName ("midiCC"))
        readControllerMappings (*midiCC, r);
}
} // namespace

//==============================================================================

void VantuAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root ("vantuState");
    auto* blob = root.createNewChildElement ("vantuBlob");

    root.setAttribute ("cutoff", static_cast<double> (cutoff.load()));
    root.setAttribute ("reso", static_cast<double> (reso.load()));
    root.setAttribute ("gain", static_cast<double> (gain.load()));
    root.setAttribute ("currentProgram", currentProgram.load());
    root.setAttribute ("engineType", engineType.load());
    root.setAttribute ("masterTune", synthControls.masterTune.load());
    char switches[7];
    synthControls.copyOperatorSwitches (switches);
    root.setAttribute ("opSwitch", juce::String (switches));
    root.setAttribute ("transpose12AsScale", synthControls.transpose12AsScale ? 1 : 0);
    root.setAttribute ("mpeEnabled", synthControls.mpeEnabled ? 1 : 0);
    root.setAttribute ("mpePitchBendRange", synthControls.mpePitchBendRange.load());
    root.setAttribute ("monoMode", monoMode.load() ? 1 : 0);
    root.setAttribute ("portamento", synthControls.portamentoTime.load());
    root.setAttribute ("glissando", synthControls.glissando ? 1 : 0);
    root.setAttribute ("wheelMod", juce::String (assignmentText (valuesOf (synthControls.wheelMod))));
    root.setAttribute ("footMod", juce::String (assignmentText (valuesOf (synthControls.footMod))));
    root.setAttribute ("breathMod", juce::String (assignmentText (valuesOf (synthControls.breathMod))));
    root.setAttribute ("aftertouchMod", juce::String (assignmentText (valuesOf (synthControls.aftertouchMod))));
    writeTuningElement (root, getTuningTexts());

    const auto lock = lockSlotsForWriting();
    if (activeBankFile.existsAsFile())
        root.setAttribute ("activeFileCartridge", activeBankFile.getFullPathName());

    // Sealed in a copy: the audio thread may be installing a cartridge from SysEx.
    CartridgeImage sealed = cartridge;
    sealCartridge (sealed);
    blob->setAttribute ("base64:sysex", blockText (sealed.bytes, dx7::kCartridgeSize));
    blob->setAttribute ("base64:program", blockText (currentVoice, dx7::kCurrentVoiceSize));

    auto* kovra = root.createNewChildElement ("kovra");
    int32_t live[xparam::kNumRows];
    for (int row = 0; row < xparam::kNumRows; ++row)
        live[row] = xvalue::get (liveExtendedParameters, row);
    std::vector<uint8_t> chunk;
    xdsp::writeXparChunk (chunk, live);
    kovra->setAttribute ("live", blockText (chunk.data(), chunk.size()));

    std::vector<xdsp::PatchRecord> records (kNumSlots);
    for (int slot = 0; slot < kNumSlots; ++slot)
    {
        auto& record = records[static_cast<size_t> (slot)];
        unpackVoice (cartridge, record.voice.data(), slot);
        record.operatorMask = 63;
        std::copy (slotExtendedParameters[slot], slotExtendedParameters[slot] + xparam::kNumRows,
                   record.extendedParameters.begin());
        std::copy (slotUserWaves[slot], slotUserWaves[slot] + userwave::kPoints, record.userWave.begin());
        record.fmxBytes = slotFmxBytes[slot];
        record.fmxBigEndian = slotFmxBigEndian[slot];
        // The long name where there is one: a reader keeps a name of more than ten
        // characters as the slot's long name, and a short name has exactly ten.
        record.name = (slotLongNames[slot].isNotEmpty() ? slotLongNames[slot] : slotShortNames[slot]).toStdString();
        record.category = slotCategories[slot].toStdString();
    }
    const std::vector<uint8_t> bank = xdsp::writeBankFile (records.data(), kNumSlots, bankName.toStdString());
    kovra->setAttribute ("bank", blockText (bank.data(), bank.size()));

    uint8_t wave[2 * userwave::kPoints];
    for (int i = 0; i < userwave::kPoints; ++i)
    {
        const auto point = static_cast<uint16_t> (__atomic_load_n (liveUserWave + i, __ATOMIC_RELAXED));
        wave[2 * i] = static_cast<uint8_t> (point & 0xFF);
        wave[2 * i + 1] = static_cast<uint8_t> (point >> 8);
    }
    kovra->setAttribute ("userwave", blockText (wave, sizeof (wave)));
    if (! liveFmxBytes.empty())
    {
        kovra->setAttribute ("fmx", blockText (liveFmxBytes.data(), liveFmxBytes.size()));
        kovra->setAttribute ("fmxbe", liveFmxBigEndian ? 1 : 0);
    }
    kovra->setAttribute ("version", 1);

    auto* midiCC = root.createNewChildElement ("midiCC");
    ccMap.forEach ([midiCC] (int code, const Ctrl* target) {
        auto* mapping = midiCC->createNewChildElement ("mapping");
        mapping->setAttribute ("cc", code);
        mapping->setAttribute ("target", target->name);
    });

    copyXmlToBinary (root, destData);
}

void VantuAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    // The frame's text is checked before it is parsed: a document nested deeper, or with more
    // elements, than any state could exhaust the parser's stack, one with a processing
    // instruction inside could hang it, and one cut short inside the root's tag would still
    // parse with half its settings.
    const auto text = frameText (data, sizeInBytes);
    if (! text.has_value() || ! statetext::elementDepthWithin (*text, kMaxDocumentDepth) || ! statetext::endsWithTag (*text)
        || ! statetext::elementStartsWithin (*text, kMaxDocumentElements) || statetext::hasInnerProcessingInstruction (*text))
        return;
    // Made well-formed UTF-8 first: JUCE's parser reads past the end of a text with a
    // sequence cut short.
    const std::string utf8 = Tunings::validUtf8 (*text);
    const auto root = juce::parseXML (textFromUtf8 (utf8));
    if (root == nullptr)
        return;
    auto restored = std::make_unique<RestoredState>();
    readSettings (*root, *restored);
    readSound (*root, *restored);
    readRestoredBankFile (*restored);
    // Exactly the tuning the state carries; a state without one plays the standard tuning.
    const auto tuning = readTuningElement (*root);
    restoreTuningTexts (tuning.scale, tuning.mapping);
    commitRestoredState (*restored);
}

// The restoring thread. The settings are single words the audio thread reads as they
// change; the sound changes with the sound gate closed, and the voices are reset and
// rebuilt from it at the first block after.
void VantuAudioProcessor::commitRestoredState (RestoredState& r)
{
    cutoff = r.cutoff;
    reso = r.reso;
    gain = r.gain;
    currentProgram = r.currentProgram;  // the live sound comes from the state, not the slot
    setDspType (r.engineType);
    synthControls.masterTune = r.masterTune;
    synthControls.setOperatorSwitches (r.operatorSwitches);
    synthControls.transpose12AsScale = r.transpose12AsScale;
    synthControls.mpeEnabled = r.mpeEnabled;
    synthControls.mpePitchBendRange = r.mpePitchBendRange;
    monoMode.store (r.monoMode);
    synthControls.portamentoTime = r.portamentoTime;
    synthControls.portamentoOn = r.portamentoTime > 1;
    synthControls.glissando = r.glissando;
    applyAssignment (synthControls.wheelMod, r.wheelMod);
    applyAssignment (synthControls.footMod, r.footMod);
    applyAssignment (synthControls.breathMod, r.breathMod);
    applyAssignment (synthControls.aftertouchMod, r.aftertouchMod);
    recomputeControllerModulation (synthControls);

    {
        const auto lock = lockSlotsForWriting();
        if (r.hasActiveBankFile)
            activeBankFile = r.activeBankFile;
        if (! r.hasSound)
        {
            adoptRestoredBankFileLocked (r);
            return;
        }

        // Inside a block (a host restoring from its audio callback) nothing else renders.
        const bool gated = ! insideProcessBlock();
        if (gated)
            soundGate.close();

        std::copy (r.cartridge.bytes, r.cartridge.bytes + dx7::kCartridgeSize, cartridge.bytes);
        rebuildSlotShortNamesLocked();
        clearSlotExtrasLocked();  // handed to the audio thread once, below
        storeVoiceBytes (r.currentVoice, dx7::kCurrentVoiceSize);

        if (r.hasExtensions)
        {
            if (r.hasBank)
            {
                for (int slot = 0; slot < kNumSlots; ++slot)
                {
                    const auto& record = r.bank[static_cast<size_t> (slot)];
                    std::copy (record.extendedParameters.begin(), record.extendedParameters.end(), slotExtendedParameters[slot]);
                    resetWheelRows (slotExtendedParameters[slot]);
                    slotCategories[slot] = textFromUtf8 (record.category);
                    std::copy (record.userWave.begin(), record.userWave.end(), slotUserWaves[slot]);
                    slotFmxBytes[slot] = record.fmxBytes;
                    slotFmxBigEndian[slot] = record.fmxBigEndian;
                    slotFmxPrograms[slot] = r.slotPrograms[slot];
                    const auto name = textFromUtf8 (record.name);
                    slotLongNames[slot] = name.length() > dx7::kNameLength ? name.substring (0, xdsp::kLongNameLength) : juce::String();
                }
                bankName = textFromUtf8 (r.bankName);
            }
            if (r.hasLive)
                for (int row = 0; row < xparam::kNumRows; ++row)
                    if (r.live[row] != RestoredState::kNotStored)
                        xvalue::set (liveExtendedParameters, row, r.live[row]);
            if (r.hasUserWave)
            {
                userwave::storePoints (liveUserWave, r.userWave);
                userWaveDirty.exchange (1);
            }
            installParsedFmxProgram (r.fmxBytes, r.fmxBigEndian, r.fmxProgram);
            changeCounter.fetch_add (1);
        }
        publishSlotSoundsLocked();
        adoptRestoredBankFileLocked (r);
        voiceDataChanged.store (true);

        // A target that names no parameter is dropped; a later mapping of a code wins.
        ccMap.clear();
        for (const auto& mapping : r.controllerMappings)
            for (Ctrl* control : controls)
                if (control->name == mapping.target)
                {
                    ccMap.set (mapping.code, control);
                    break;
                }

        programChangeGuardTime = clockSeconds();
        resetAllVoices();
        forgetKeysDown();  // blocks at the closed gate dropped their note-offs
        if (gated)
            soundGate.open();
    }

    // Outside the lock: the host's answer to the refresh may come back as a program change.
    if (onMessageThreadOutsideBlock())
        refreshHostAndEditor();
    else
        requestHostRefresh();
}
