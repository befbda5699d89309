#pragma once

#include "engine/fmx/FmxProgram.h"
#include "patches/BankSlots.h"
#include "patches/Dx7Cartridge.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"
#include "patches/PatchRecord.h"
#include "processor/LibraryFiles.h"
#include "processor/core/StateText.h"
#include "processor/core/UserWaveTable.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// A stored plug-in state read into plain values: every field checked and clamped, every FMX
// program parsed. It is built on the restoring thread before anything of the instance
// changes, so a document that turns out to be damaged half-way costs nothing, and the
// instance then changes in one short step.
struct RestoredState
{
    static constexpr int kSlots = dx7::kCartridgeVoices;
    // Marks the live rows the stored chunk does not carry; they keep the instance's values.
    static constexpr int32_t kNotStored = std::numeric_limits<int32_t>::min();

    // The root's settings, each the attribute's value or, when it is missing, its default.
    float cutoff = 1.0f;
    float reso = 0.0f;
    float gain = 1.0f;
    int32_t currentProgram = 0;
    int32_t engineType = 0;
    int32_t masterTune = 0;
    char operatorSwitches[7] { '1', '1', '1', '1', '1', '1', 0 };
    bool transpose12AsScale = true;
    bool mpeEnabled = false;
    int32_t mpePitchBendRange = 24;
    bool monoMode = false;
    int32_t portamentoTime = 0;
    bool glissando = false;
    statetext::ControllerAssignmentValues wheelMod, footMod, breathMod, aftertouchMod;
    bool hasActiveBankFile = false;
    juce::File activeBankFile;

    // The sound, when the document has a usable cartridge and current voice.
    bool hasSound = false;
    CartridgeImage cartridge;
    uint8_t currentVoice[dx7::kCurrentVoiceSize] {};

    // The extensions, when the document has them.
    bool hasExtensions = false;
    bool hasBank = false;
    std::vector<xdsp::PatchRecord> bank;  // kSlots records
    std::string bankName;
    std::shared_ptr<xdsp::FmxProgram> slotPrograms[kSlots];
    bool hasLive = false;
    int32_t live[xparam::kNumRows] {};  // kNotStored where the chunk has no value
    bool hasUserWave = false;
    int16_t userWave[userwave::kPoints] {};
    std::vector<uint8_t> fmxBytes;  // empty: no FMX program
    bool fmxBigEndian = false;
    std::shared_ptr<xdsp::FmxProgram> fmxProgram;  // null also when the bytes do not parse

    // The learned controllers, code and the name of the parameter it drives, in document
    // order (with the sound only).
    struct ControllerMapping
    {
        int32_t code;
        juce::String target;
    };
    std::vector<ControllerMapping> controllerMappings;

    // The bank file the restored slots are saved to, as it is on disk: a store rewrites it
    // only when it holds the slots restored.
    juce::File bankFileRead;
    std::unique_ptr<xdsp::BankSlots> bankFileSlots;  // null: not a bank that reads
    BankFingerprint bankFileFingerprint;
};
