#pragma once

#include "EditorLink.h"
#include "HardwareMidiLink.h"
#include "HostProgramList.h"
#include "LibraryFiles.h"
#include "ParameterControls.h"
#include "SlotListing.h"
#include "TuningReports.h"
#include "TuningTexts.h"
#include "VoiceSlot.h"

#include "engine/voice/BlockModulation.h"
#include "engine/dsp/DspTables.h"
#include "engine/dx7/DxLfo.h"
#include "engine/variants/EngineMkI.h"
#include "engine/variants/EngineOpl.h"
#include "engine/dx7/EngineRates.h"
#include "engine/dx7/FeedbackBatch.h"
#include "engine/dx7/FmCore.h"
#include "engine/fmx/FmxProgram.h"
#include "engine/effects/MasterEffects.h"
#include "engine/dx7/MatrixRouting.h"
#include "engine/dx7/MtsEspClient.h"
#include "engine/base/RelaxedAtomic.h"
#include "engine/base/SharedHandover.h"
#include "engine/base/SharedKeeper.h"
#include "engine/dx7/SynthControls.h"
#include "patches/BankSlots.h"
#include "patches/Dx7Cartridge.h"
#include "engine/params/Dx7VoiceLayout.h"
#include "engine/params/ExtendedParameters.h"
#include "processor/core/Arpeggiator.h"
#include "processor/core/BlockModulators.h"
#include "processor/core/ControllerMap.h"
#include "processor/core/FmxProgramRef.h"
#include "processor/core/HostOutput.h"
#include "processor/core/PatchRandom.h"
#include "processor/core/KeyCounts.h"
#include "processor/core/ShapeRowsSeen.h"
#include "processor/core/ShortMessageQueue.h"
#include "processor/core/SlotSounds.h"
#include "processor/core/SoundGate.h"
#include "processor/core/SubBlockLoop.h"
#include "processor/core/UserWaveTable.h"
#include "tuning/TuningState.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct RestoredState;

// The one object per plug-in instance. JUCE's client obtains it from createPluginFilter and
// owns it. The host's audio thread runs processBlock and everything below it (MIDI, voice
// allocation, per-block controls, program changes from MIDI); state and parameter calls come
// on the host's chosen threads; construction, the editor and library actions run on the
// message thread. The audio thread allocates nothing, takes no lock and frees nothing another
// thread may use: requests from other threads reach it as atomic flags or lock-free
// hand-overs taken at a block start.
class VantuAudioProcessor : public juce::AudioProcessor,
                            public juce::AsyncUpdater,
                            public juce::MidiInputCallback,
                            public juce::VST3ClientExtensions,
                            private juce::MidiKeyboardState::Listener,
                            private juce::Timer
{
    // Engines and sample-rate state, first: the control record and the voices refer to them.
    FmCore fmCore;
    EngineMkI engineMkI;
    EngineOpl engineOpl;
    RelaxedAtomic<int32_t> engineType { 0 };
    EngineRates engineRates;
    xdsp::DspTables dspTables;

public:
    static constexpr int kNumVoiceSlots = 32;
    static constexpr int kNumPrograms = dx7::kCartridgeVoices;
    static constexpr int kLatencySamples = 32;

    VantuAudioProcessor();
    ~VantuAudioProcessor() override;

    //==============================================================================
    // Identity and buses (any thread).
    const juce::String getName() const override { return "Kovra"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    const juce::String getInputChannelName (int index) const override { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override { return juce::String (index + 1); }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool silenceInProducesSilenceOut() const override { return false; }

    // Message thread.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    //==============================================================================
    // Preparation (a non-audio thread, no block in progress) and the block loop (audio thread).
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    //==============================================================================
    // Programs: the 32 patch slots (host thread, the audio thread for MIDI program changes,
    // the message thread for the editor and the library).
    int getNumPrograms() override { return kNumPrograms; }
    int getCurrentProgram() override { return currentProgram; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    // The plug-in state: one XML document in JUCE's binary frame. The host's state thread
    // (any thread but the audio thread).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Message thread: tells the host and the editor that the sound changed.
    void refreshHostAndEditor();
    void handleAsyncUpdate() override;
    // Message thread: work the audio thread asked for (the on-screen keyboard's reset, the
    // slot names after a cartridge arrived) and freeing what the voices handed back. The
    // asynchronous update and the processor's timer run it.
    void serviceMessageThreadRequests();

    // MIDI input thread (an open hardware input): SysEx is kept for the audio thread.
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;

    //==============================================================================
    // Voice allocation and note handling (audio thread, from the MIDI dispatch).
    void startNote (int channel, int note, int velocity);
    void releaseNote (int channel, int note);
    int allocateVoice (int key);

    // Any thread. Inside processBlock the reset happens at once; from any other thread it is
    // a request that the audio thread carries out at its next block start, so no other thread
    // ever writes a slot or a voice while the audio thread renders.
    void resetAllVoices();

    // Any thread: mono (legato) or poly play; resets the voices first.
    void setVoiceMode (bool mono);
    bool isMonoMode() const noexcept { return monoMode.load(); }

    // Message thread (FM page): the newest note's operator levels, as the audio thread last
    // published them (it publishes while the page asks). Always true.
    bool captureOperatorLevels();
    OperatorLevelsRecord liveOperatorLevels;
    // Message thread (the FM page when hidden, the editor when it closes): the audio thread
    // stops publishing levels until the next capture asks again.
    void stopOperatorLevels() noexcept { operatorLevelsWanted.store (false, std::memory_order_relaxed); }
    bool operatorLevelsRequested() const noexcept { return operatorLevelsWanted.load (std::memory_order_relaxed); }

    //==============================================================================
    // Where keys go and the arpeggiator (NoteRouting.cpp).
    // Any thread: every key down now is forgotten, plain and arpeggiated, so that no later
    // note-off acts on it (a state restore, whose blocks dropped the note-offs). Inside
    // processBlock at once, from any other thread at the next block start.
    void forgetKeysDown();
    // Audio thread (tests: between blocks): the arpeggiator as the block loop left it.
    const Arpeggiator& getArpeggiator() const noexcept { return arpeggiator; }

    //==============================================================================
    // Per-block controls.
    // Any thread: writes one live extended value, clamped to its row; other rows are refused.
    void setExtendedParameter (int row, int value);
    int getExtendedParameter (int row) const;
    // Message thread: the engine variant (0 plain, 1 MkI, 2 OPL); any other type plays and is
    // kept as 0.
    void setDspType (int type);
    int getDspType() const noexcept { return engineType; }

    //==============================================================================
    // The live sound.
    // Any thread that writes voice bytes, after writing them: the next block rebuilds the
    // effective voice and refreshes the sounding notes.
    void markVoiceDataChanged() noexcept { voiceDataChanged.store (true); }

    // Message thread (library, SysEx through the audio thread): the DX7 initial voice.
    void initCurrentVoice();
    // Makes the image the cartridge of the 32 slots (header and checksum as they arrive).
    void installCartridge (const CartridgeImage& image);

    //==============================================================================
    // Microtuning. Scale (.scl) and keyboard-mapping (.kbm) texts come from the plug-in state
    // (the host's state thread) or a dropped file (message thread); the operations run one
    // at a time under the processor's tuning lock, never on the audio thread, and never wait
    // for the message thread. A text that gives no tuning is reported, and the tuning in
    // force is installed once more with both texts unchanged.

    // Message thread or the host's state thread: makes a tuning current in the processor
    // and every voice (the voices take it at their next block). Null is ignored.
    void installTuningState (std::shared_ptr<TuningState> tuning);
    // Message thread or the host's state thread: a tuning from scale text and the mapping
    // text in force (the scale alone while there is none).
    void applyScaleText (std::string text);
    // Message thread or the host's state thread: a tuning from mapping text and the scale
    // text in force (the built-in 12-tone equal scale while there is none).
    void applyMappingText (std::string text);
    // Message thread: the whole file's text (empty when it cannot be read) to the above.
    void applyScaleFile (const juce::File& file);
    void applyMappingFile (const juce::File& file);
    // The host's state thread (state restore): makes exactly this pair the tuning in force;
    // a text of one character or less counts as none, and no text at all is the standard
    // tuning. A pair that gives no tuning is reported and changes nothing.
    void restoreTuningTexts (std::string scale, std::string mapping);
    // Any thread but the audio thread (the state writer): the two texts, read together.
    TuningTexts getTuningTexts() const;
    // Any thread but the audio thread: the tuning in force as the processor holds it.
    std::shared_ptr<TuningState> getCurrentTuning() const;
    // Message thread: who shows tuning errors; the open editor sets itself (setEditorLink),
    // tests record. While nobody does, the newest error waits for the next one.
    void setTuningErrorReporter (TuningErrorReporter reporter);
    // Message thread: shows the error that an apply on another thread left. Its posted
    // wake-up does this by itself; tests without a message loop call it.
    void deliverTuningReports();
    // Any thread but the audio thread: whether a tuning error waits to be shown.
    bool hasWaitingTuningError() const { return tuningReports.hasWaitingError(); }
    // A non-audio thread while no voice exists (before prepareToPlay or after
    // releaseResources): the MTS-ESP client that the voices created later and the MIDI
    // dispatch ask; tests put a stand-in master here. False, and nothing changes, while
    // voices exist.
    bool useMtsEspClient (std::unique_ptr<MtsEspClient> client);

    //==============================================================================
    // Patch slots and the live sound beyond the DX7 voice (PatchSlots.cpp, PluginState.cpp).
    static constexpr int kNumSlots = dx7::kCartridgeVoices;

    // Any thread: makes the serialized program the live FMX program (no bytes: a DX sound;
    // unparsable bytes play as a DX sound but are kept for a later store). On the audio
    // thread only the removal is possible: parsing allocates.
    void installFmxProgram (const std::vector<uint8_t>& bytes, bool bigEndian);
    // Any thread but the audio thread: every slot's extended values, long name, category,
    // user wave and FMX program to their defaults; the cartridge and short names stay.
    void resetSlotExtras();
    // Any thread but the audio thread: what the host and the library show for a slot, its
    // long name when it has one, else its short name; slots above 31 read slot 31, negative
    // ones give an empty text.
    juce::String getSlotName (int slot) const;
    // Any thread but the audio thread: slotLock, taken by every writer of the slots and the
    // live sound (the library's stores and loads too) for as long as it writes. What the
    // audio thread left for the slots (the reset after a cartridge it installed, the live FMX
    // program after its program changes) is applied first, so it never undoes the writer's
    // changes later.
    [[nodiscard]] std::unique_lock<std::mutex> lockSlotsForWriting();
    // Any thread but the audio thread, under lockSlotsForWriting, after writing slot members
    // directly: parses the slots' changed FMX bytes and hands the slots to the audio thread's
    // program changes.
    void slotsChangedLocked();
    // Any thread but the audio thread: the FMX programs still held for the voices and the
    // slots (what replaced programs cost until nothing plays them any more).
    std::size_t retainedFmxPrograms() const;
    // Any thread but the audio thread: a shared program parsed from its bytes, or null when
    // there are none or they do not parse.
    static std::shared_ptr<xdsp::FmxProgram> parseFmxBytes (const std::vector<uint8_t>& bytes, bool bigEndian);

    // Guards the slot members below and slotShortNames, and the live sound's members that
    // are not plain values (its FMX bytes, editFmxProgram, the loaded patch's name), between
    // the threads that are not the audio thread; readers off the message thread take it too.
    // Writers take it through lockSlotsForWriting.
    // The audio thread never takes it: it reads the slots from a snapshot of its own and
    // leaves what it cannot change to the message thread.
    mutable std::mutex slotLock;
    juce::String slotLongNames[kNumSlots];    // 11 to 16 characters, else empty
    juce::String slotCategories[kNumSlots];
    int32_t slotExtendedParameters[kNumSlots][xparam::kNumRows] {};
    int16_t slotUserWaves[kNumSlots][userwave::kPoints] {};
    std::vector<uint8_t> slotFmxBytes[kNumSlots];  // empty: a DX sound
    bool slotFmxBigEndian[kNumSlots] {};
    std::vector<uint8_t> liveFmxBytes;
    bool liveFmxBigEndian = false;
    xdsp::FmxProgram editFmxProgram;  // read and change only under lockSlotsForWriting, then commit
    juce::String loadedPatchName, loadedPatchCategory;  // a patch loaded without a slot
    // Under lockSlotsForWriting: the category of the sound that plays, to read or to set: a
    // tried patch's own, else the current slot's.
    juce::String& liveCategoryLocked() noexcept;
    juce::String bankName { "Kovra Factory" };
    juce::File activeBankFile;
    juce::File fmxListFile;
    int32_t fmxListPage = 0, fmxListPageCount = 0;
    juce::String statusText;

    // The clock of the program-change guard in whole seconds; tests replace it before use.
    static int32_t systemClockSeconds() noexcept { return static_cast<int32_t> (std::time (nullptr)); }
    int32_t (*clockSeconds)() noexcept = &systemClockSeconds;

    //==============================================================================
    // The patch library (Library*.cpp): banks, patches, FMX program files and DX7 SysEx files
    // into the slots or the live sound. Message thread. Each reports by its result (and, where
    // it says so, statusText); a failure changes nothing.

    // Replaces all 32 slots with a bank image; the slots are no longer those of a file. With
    // notify, program 0 becomes the live sound and the host and the editor are told.
    bool loadBankData (const void* data, size_t size, const juce::String& fallbackName, bool notify);
    // A bank file (at most 32 MiB) into the slots, as the bank they are saved back to.
    bool loadBankFile (const juce::File& file);
    // Entry number `entry` of any library file into the live sound; the slots stay.
    bool loadPatchFromFile (const juce::File& file, int entry);

    // The live sound, or entry `entry` of a file, into a slot under a name (trimmed, at most
    // 16 characters, the first ten the voice name) and a category. The store always happens;
    // statusText tells whether the active bank file was rewritten.
    void storeCurrentPatch (int slot, const juce::String& name, const juce::String& category);
    bool copyFileEntryToSlot (const juce::File& file, int entry, int slot, const juce::String& name,
                              const juce::String& category);
    // Rewrites the active bank file after a store, while it still holds what this instance
    // last read or wrote there; sets statusText. True when the file was written.
    bool saveBankAfterStore();
    // The 32 slots as a bank file; an empty bankName becomes the file's name. False, with the
    // file as it was, when it cannot be written.
    bool saveBankFile (const juce::File& file);
    // The live sound as a single-patch file; the sound takes the category (a tried patch its
    // own, else the current slot).
    bool exportCurrentPatch (const juce::File& file, const juce::String& category);

    // Favorites (LibraryFavorites.h): the live sound's name (the loaded patch's, else the
    // current program's), whether a name is a favorite, adding or removing the live sound
    // (true when it is a favorite afterwards), and adding any file entry. Each sets statusText.
    juce::String getCurrentPatchName();
    bool isFavorite (const juce::String& name) const;
    bool toggleFavorite();
    bool addFileEntryToFavorites (const juce::File& file, int entry);

    //==============================================================================
    // FMX mode (FmxProgramOperations.cpp). Message thread. The live sound is an FMX sound
    // while liveFmxBytes is not empty; editFmxProgram is the copy of its program that the FMX
    // views edit. A MIDI program change and the host's threads (state restore, host program
    // change) replace the live program too, so a view reads and changes editFmxProgram only
    // while it holds lockSlotsForWriting() and commits in the same hold with
    // commitFmxEditsLocked (the mutex is not recursive; each other operation here takes it
    // itself).

    // The edited program becomes the one new notes play: serialized (little-endian), parsed
    // back into a new shared program and installed. Nothing on a DX sound.
    void commitFmxEdits();
    // The same for a caller that holds lockSlotsForWriting() itself, so that its edit and the
    // commit are one hold of the lock and no restore or program change comes between them.
    // False, and nothing installed, on a DX sound.
    bool commitFmxEditsLocked();
    // The default program "INIT FMX" into the live sound, with matrix mode, arpeggiator,
    // analog layer and voice filter off and the character shelves flat; the sound is named
    // "INIT FMX" (category "FMX"). The host is told of the values.
    void initFmxProgram();
    // The live sound becomes a DX sound; its DX voice, extended values and name stay, and
    // editFmxProgram keeps the removed program.
    void clearFmxProgram();
    // Page `page` (clamped) of an FMX program file as the 32 slots, program 0 selected; the
    // slots belong to no bank file. False, and nothing changes, when the file cannot be read
    // or holds no program.
    bool loadFmxListPage (const juce::File& file, int page);

    //==============================================================================
    // Matrix templates (RoutingPresetOperations.cpp). Message thread.
    static int getRoutingPresetCount() noexcept;
    // The name of template 0..17, else an empty text.
    static const char* getRoutingPresetName (int index) noexcept;
    // Template min(index, 17), or for a negative index the current DX7 algorithm in matrix
    // form, into the matrix and the six outputs with matrix mode on. Every value that
    // changes goes through its parameter object as one host gesture.
    void applyRoutingPreset (int index);
    // Matrix amount row>column (both 1..6) through its parameter object, unless it already
    // holds the value; other rows and columns are refused.
    void setMatrixAmount (int row, int column, int value);

    //==============================================================================
    // The MIDI dispatch (audio thread): one message of the host's buffer. SysEx goes to
    // handleSysexMessage in place, never copied.
    void dispatchMidiMessage (const uint8_t* data, int size);
    // Audio thread: one received SysEx message (F0 .. F7), read where it lies.
    void handleSysexMessage (const uint8_t* data, int size);

    //==============================================================================
    // Host parameters: the 315 parameter objects in host order. Any thread, as the host
    // calls; an index outside the list reads as empty or 0 and changes nothing.
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    using juce::AudioProcessor::getParameterName;
    juce::String getParameterID (int index) override;
    float getParameter (int index) override;
    void setParameter (int index, float value) override;
    const juce::String getParameterText (int index) override;
    using juce::AudioProcessor::getParameterText;
    const Ctrl* getControl (int index) const noexcept { return juce::isPositiveAndBelow (index, controls.size()) ? controls.getUnchecked (index) : nullptr; }

    // Any thread: the one path by which a parameter object changes a voice byte (0..154) or,
    // for offset 155, rebuilds the operator mask; mirrored to a hardware DX7 when an output
    // is open. readVoiceByte is the matching read.
    void writeVoiceByte (int offset, int value);
    int readVoiceByte (int offset) const noexcept;
    // Any thread: the operator mask from the switches (stored in byte 155), and back.
    uint8_t packOperatorSwitches() noexcept;
    void unpackOperatorSwitches (int mask) noexcept;
    // Message thread: tells the host of the values that changed inside the plug-in.
    void publishParameterValues();
    // Message thread (the editor's destructor): every parameter object lets go of its widgets.
    void detachAllControls();
    // Any thread: "name = value" in the status line, while an editor is open unless
    // evenWithoutEditor; from another thread it is shown by the message thread's timer.
    void showParameterStatus (const Ctrl& control, bool evenWithoutEditor);

    juce::Array<Ctrl*> controls;  // not owning
    std::unique_ptr<Ctrl> globalControls[globalctl::kCount];  // host order, GlobalControls.h
    OperatorControls operatorControls[6];  // element n - 1 for operator n
    std::unique_ptr<CtrlX> extendedControls[xparam::kNumRows];
    // Learned controllers, code ((channel << 8) | controller) to parameter object: the
    // message thread writes, the MIDI dispatch looks up without waiting.
    ControllerMap<Ctrl> ccMap;
    juce::String parameterStatusText;  // message thread
    uint32_t parameterStatusTime = 0;  // juce::Time::getMillisecondCounter

    //==============================================================================
    // DX7 SysEx and the hardware MIDI link.
    // Audio thread (dump requests): the answers go to the hardware output, if one is open,
    // through the message thread.
    void sendCurrentVoice();
    void sendCartridge();
    // Audio thread: the 155 voice bytes of a single-voice dump become the current voice.
    void loadSingleVoiceDump (const uint8_t* voiceData);
    // Message thread: a DX7 32-voice dump file becomes the bank. False, and nothing changes,
    // for a file that cannot be read or holds no bytes.
    bool loadSysexFile (const juce::File& file);
    // Message thread: what waits for it from the parameter layer (learned controllers, status
    // texts, messages for the hardware output). The timer runs it.
    void serviceParameterRequests();

    //==============================================================================
    // The host's copy of the program names (HostProgramList.h).
    // Message thread (JUCE's VST 3 wrapper, when the host connects the controller): the
    // host's component handler; null when the host gives none.
    void setIComponentHandler (Steinberg::FUnknown* handler) override { hostProgramList.setComponentHandler (handler); }
    // Any thread, the audio thread included (a flag only): program names may have changed.
    // The message thread tells the host at the next timer tick, after it has rebuilt the
    // names the audio thread left stale. Every writer of slot names calls it; the slot
    // writers below (slotsChangedLocked, the cartridge and reset paths) already do.
    void programNamesChanged() noexcept { hostProgramList.namesChanged(); }

    HardwareMidiLink hardwareMidi;

    //==============================================================================
    // Randomize and mutate the live sound (Randomize.cpp), message thread. Only the live
    // sound changes; the slots stay until the user stores.
    // Amount 100 or more: a new DX7 voice whose carriers are heard; 1-99 (below 1 counts as
    // 1): the present voice moved by steps that grow with the amount. A sound with an FMX
    // program goes to randomizeFmxProgram instead.
    void randomizePatch (int amount);
    // Amount above 99: a new program structure in editFmxProgram; otherwise a mutation of
    // strength amount / 100 (1..100). Installed when the live sound has a program.
    void randomizeFmxProgram (int amount);
    // Message thread (tests): the state of the randomizers' own generator.
    void setRandomizerState (uint32_t state) noexcept { patchRandom.state = state; }
    uint32_t getRandomizerState() const noexcept { return patchRandom.state; }

    //==============================================================================
    // Members read by tests, the editor and the library (threads as noted).
    VoiceSlot voiceSlots[kNumVoiceSlots];  // audio thread between prepare and release
    FeedbackBatch feedbackBatch;           // audio thread, within a sub-block
    // Audio thread: a bit for every slot that may render (set with its rendering flag, cleared
    // by the block loop once the flag is found down), so idle slots cost nothing per sub-block.
    uint32_t liveSlots = 0;
    SynthControls synthControls { fmCore };
    uint8_t currentVoice[dx7::kCurrentVoiceSize] {};
    int32_t liveExtendedParameters[xparam::kNumRows] {};  // relaxed atomic words
    int16_t liveUserWave[userwave::kPoints] {};
    std::atomic<int32_t> userWaveDirty { 1 };
    std::atomic<int32_t> activeUserWaveTable { 0 };
    CartridgeImage cartridge;
    juce::StringArray slotShortNames;
    RelaxedAtomic<int32_t> currentProgram { 0 };
    RelaxedAtomic<int32_t> programChangeGuardTime { 0 };
    std::atomic<int32_t> changeCounter { 0 };
    std::atomic<int32_t> lastCcCode { -1 };  // the last controller the dispatch did not handle
    std::atomic<bool> uiRefreshFlag { false };
    std::atomic<int32_t> activeVoiceCount { 0 };
    // The output scope: the audio thread stores each sample as a relaxed atomic and publishes
    // the position it writes next once per block; readers load both the same way.
    std::atomic<int32_t> scopeWriteIndex { 0 };
    int16_t scopeBuffer[hostoutput::kScopeSize] {};
    int32_t scopeZeroRun = hostoutput::kScopeSize;  // audio thread: the ring starts all zeros
    RelaxedAtomic<float> cutoff { 1.0f }, reso { 0.0f }, gain { 1.0f };
    RelaxedAtomic<bool> normalizeDxVelocity { false };
    juce::MidiKeyboardState onScreenKeyboardState;
    bool showKeyboard = true;
    float zoomFactor = 1.0f;

    //==============================================================================
    // What the editor uses beyond the members above (EditorSupport.cpp).
    // Message thread: the open editor, when it is Kovra's own; null otherwise. The editor
    // registers itself while it exists and clears the link in its destructor, before its
    // widgets go. It shows the tuning errors while it is open, the one that waited first.
    EditorLink* getEditorLink() const noexcept { return editorLink; }
    void setEditorLink (EditorLink* link);
    // Message thread: the editor's zoom, stored only (saving is saveSettings').
    void setZoomFactor (float zoom) noexcept { zoomFactor = zoom; }
    // Any thread but the audio thread: the slots' names and categories, the bank and the live
    // sound's name, category and mode, read together under slotLock.
    SlotListing getSlotListing() const;
    // Message thread: the library's last outcome (statusText), emptied as it is taken.
    juce::String takeStatusText();
    // Any thread: whether operator n (1..6) of the live sound plays into the note output, as
    // the block controls and the macros decide it (reachesNoteOutput of the live algorithm
    // byte and extended values): the carriers the editor shows.
    bool operatorReachesNoteOutput (int n) const noexcept;
    // Message thread (the WAVES page): the 128 points become the live user wave under
    // slotLock, so that no restore writes between them; then the next block rebuilds the
    // table and the pages refresh.
    void storeUserWave (const int16_t* points);
    // Any thread: bytes into currentVoice from its first byte, each a relaxed store, so that
    // readVoiceByte on another thread always reads whole bytes.
    void storeVoiceBytes (const uint8_t* bytes, int count) noexcept;

    // Audio thread: the tempo the block loop took from the host (tenths of a BPM).
    int32_t getTempoBpm10() const noexcept { return tempoBpm10; }
    // Audio thread: the user-wave table the engine plays.
    const int32_t* activeUserWave() const noexcept { return userWaveTables[activeUserWaveTable.load()]; }
    // Audio thread: the voice new notes start from.
    const uint8_t* getEffectiveVoice() const noexcept { return effectiveVoice; }
    int32_t getCarrySamples() const noexcept { return carry.carrySamples; }

    //==============================================================================
    // The settings file and controller learning (SettingsFile.cpp, ControllerLearning.cpp).
    // Message thread: every setting into the settings file at once (the editor's zoom and
    // engine choices, every change of the learned controllers).
    void saveSettings();
    // Message thread only: the last controller code the dispatch did not handle, copied from
    // lastCcCode by the timer; a learning dialog sets it to -1 and listens to it.
    juce::Value lastCcValue;
    // Audio thread: counts the codes it records, so that the same controller moved again is
    // news for the timer.
    std::atomic<uint32_t> lastCcCount { 0 };
    // Message thread: the MIDI ports the settings file chose, kept while their devices are
    // missing.
    juce::String settingsMidiInput, settingsMidiOutput;

private:
    // Message thread (the timer): a code recorded since the last call becomes lastCcValue.
    void publishLastCcCode();
    EditorLink* editorLink = nullptr;  // message thread
    uint32_t lastCcCountSeen = 0;

private:
    friend struct SubBlockRenderer;

    //==============================================================================
    // Construction steps and hooks of parts built elsewhere.
    void createUserFolders();
    void createControls();
    void loadSettings();
    void selectSlot (int slot);

    // Block loop.
    void sizeBlockBuffers (int maximumExpectedSamplesPerBlock);
    void runBlockStartControls();
    void applyPendingRequests();
    int32_t renderSubBlock (int32_t* left, int32_t* right, const BlockModulators::Rates& rates,
                            BlockModulation& modulation);
    void fillBlockModulation (BlockModulation& modulation) const;
    bool mixKnownClear (const int32_t* left) const noexcept;
    void dispatchQueuedKeyboardNotes();
    void dispatchHardwareMidi();
    void publishOperatorLevels();

    // Per-block controls and user waves (audio thread).
    void applyVoiceDataChange();
    void rebuildUserWaveTables();
    void configureDxLfo();

    // Voice allocation helpers (audio thread).
    void resetAllVoicesNow();
    int transposedKey (int note) const;
    bool insideProcessBlock() const noexcept;
    // Any thread: true on the message thread when no block runs there (a host may process
    // on its message thread), where work that belongs to the message thread can be done at
    // once rather than requested.
    bool onMessageThreadOutsideBlock() const noexcept;
    void applyProgram (int index);

    // Parameter layer.
    void addHostParameters();
    void loadDefaultBank();

    // Notes and the arpeggiator (audio thread): keys from the MIDI dispatch, the step of each
    // sub-block.
    void dispatchNoteOn (int channel, int key, int velocity);
    void dispatchNoteOff (int channel, int key);
    void runArpeggiatorStep();
    void forgetKeysDownNow();
    Arpeggiator arpeggiator;
    KeyCounts plainKeysDown;  // keys down now whose note-ons started plain notes
    std::atomic<bool> keysForgetRequested { false };

    // MIDI controllers (audio thread).
    void handleController (int channel, int number, int value);
    void releaseSlot (int slot);
    void applyLearnedController (int32_t code, int value);

    // Any thread: the host and the editor are told on the message thread. From any other
    // thread this is only a flag (posting a message takes the message queue's lock, which the
    // audio thread must not), which the message thread's timer picks up.
    void requestHostRefresh();
    void timerCallback() override;

    // juce::MidiKeyboardState::Listener, message thread.
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    // Parameter layer: learned-controller values and status texts waiting for the message
    // thread.
    std::atomic<bool> learnedUpdatesPending { false };
    std::atomic<uint32_t> blocksStarted { 0 };  // counted by processBlock
    std::atomic<int32_t> pendingStatusControl { -1 };
    std::atomic<bool> statusClearRequested { false };

    //==============================================================================
    // Patch slots and the state (PatchSlots.cpp, PluginState.cpp).
    void selectSlotOnAudioThread (int slot);
    // slotLock held in all of these.
    void installParsedFmxProgram (const std::vector<uint8_t>& bytes, bool bigEndian,
                                  const std::shared_ptr<xdsp::FmxProgram>& program);
    void resetSlotExtrasLocked();
    void clearSlotExtrasLocked();  // resetSlotExtrasLocked without handing the slots over
    void rebuildSlotShortNamesLocked();
    void publishSlotSoundsLocked();
    void applyAudioThreadChangesLocked();
    // Message thread: what the audio thread left for the slots (names after a cartridge it
    // installed, the live FMX bytes after a program change), and freeing retired programs.
    void serviceSlotRequests();
    bool slotRequestsPending() const noexcept;
    // The restoring thread: the checked state becomes the instance's.
    void commitRestoredState (RestoredState& restored);

    std::shared_ptr<xdsp::FmxProgram> slotFmxPrograms[kNumSlots];  // parsed slotFmxBytes, under slotLock
    SharedHandover<SlotSounds> slotSoundsForAudio;
    SharedKeeper<xdsp::FmxProgram> fmxProgramKeeper;  // under slotLock
    // Audio thread: the program new notes start, from the hand-over or a program change.
    std::shared_ptr<xdsp::FmxProgram> audioFmxProgram;
    // Audio thread to message thread: the live FMX program changed on the audio thread, to
    // a slot's (0..31) or to none (kNoFmxProgram); -1 when nothing is pending.
    static constexpr int32_t kNoFmxProgram = kNumSlots;
    std::atomic<int32_t> audioFmxChange { -1 };
    std::atomic<bool> audioClearedLoadedName { false };
    // Cartridges installed off the message thread; slot extensions count as reset until the
    // message thread has rebuilt the audio thread's snapshot after the latest.
    std::atomic<int32_t> offThreadCartridgeInstalls { 0 };
    // Keeps the audio thread off the sound while a state restore rewrites it.
    SoundGate soundGate;

    // Randomize and mutate (Randomize.cpp), message thread, slotLock held.
    void randomizeDxVoiceLocked (int amount);
    void randomizeFmxProgramLocked (int amount);
    // editFmxProgram, written little-endian and parsed again, becomes the live program.
    void installEditedFmxProgramLocked();
    // Apart from randomState, which the audio thread's sample and hold advances.
    PatchRandom patchRandom { 0x1234567 };

    // Voices.
    int32_t nextVoiceSlot = -1;
    int32_t lastStartedSlot = 0;
    int32_t noteCounter = 0;
    bool sustainPedal = false;
    std::atomic<bool> monoMode { false };
    std::atomic<bool> voiceResetRequested { false };

    DxLfo dxLfo;

    // Block loop: the mix of one piece of a host block (Q24), sized by sizeBlockBuffers.
    std::vector<int32_t> blockLeft, blockRight;
    // Samples from their start that the master effects left 0 in the last piece (0 when not
    // known): sub-blocks there need no clearing.
    int32_t mixClearSamples = 0;
    BlockCarry carry;

    // Per-block controls.
    MatrixRouting matrixRouting;
    uint8_t effectiveVoice[dx7::kCurrentVoiceSize] {};
    std::atomic<bool> voiceDataChanged { true };
    ShapeRowsSeen shapeRowsSeen;
    int32_t tempoBpm10 = 1200;
    int32_t lastWheelPitch = 8192;
    int32_t lastWheelMod = 0;
    BlockModulators modulators;
    uint32_t randomState = 0x1234567;
    int32_t lastLfo2 = 0;

    // User waves: two tables, the one in use is never written.
    int32_t userWaveTables[2][userwave::kTablePoints] {};

    // Master effects.
    xdsp::MasterEffects masterEffects;

    // The on-screen keyboard's notes, passed to the audio thread without a lock.
    ShortMessageQueue keyboardQueue;
    std::atomic<bool> keyboardResetPending { false };
    std::atomic<bool> slotNamesStale { false };
    std::atomic<bool> hostRefreshPending { false };

    // What the host knows of the program names.
    HostProgramList hostProgramList;

    // Operator levels for the FM page: requested by the message thread, written by the audio
    // thread under a sequence count the reader checks.
    std::atomic<bool> operatorLevelsWanted { false };
    std::atomic<uint32_t> operatorLevelsSequence { 0 };
    RelaxedAtomic<int32_t> publishedLevels[6];
    RelaxedAtomic<uint8_t> publishedStages[7];

    // Tuning: the installing threads' view, and the audio thread's view of the same tuning for
    // transposition, note filtering and the voices' notes (handTuningToVoices).
    std::shared_ptr<TuningState> currentTuning, fallbackTuning;
    SharedHandover<TuningState> tuningForVoices;
    // Guards the voices' lifetime between preparation (which replaces them) and the message
    // thread's tuning installs, and the tuning members and the writer side of the tuning
    // hand-overs; never taken on the audio thread.
    mutable std::mutex voiceLifetime;
    std::unique_ptr<MtsEspClient> mtsEspClient;

    // Microtuning: installs the tuning in force once more after a text that gave no tuning.
    void reinstallFallbackTuning();
    // Message thread or the host's state thread: the one apply of the tuning operations. Under
    // tuningLock, buildCandidate (TuningBuildError&) gives a tuning or null; storeTexts()
    // keeps the texts behind one that was installed. Defined and used in TuningOperations.cpp.
    template <typename BuildCandidate, typename StoreTexts>
    void applyTuningCandidate (BuildCandidate&& buildCandidate, StoreTexts&& storeTexts);
    // Audio thread, at a block start, after the hand-over brought a new tuning: every note of
    // every voice takes it. The states the notes let go of are still held by the hand-over,
    // so none is freed here.
    void handTuningToVoices() noexcept;
    // The texts behind the tuning in force. tuningLock serialises the applies and the
    // restore (taken before voiceLifetime) and guards the texts against the state writer.
    mutable std::mutex tuningLock;
    std::string scaleText, mappingText;
    TuningReports tuningReports;

    // The live FMX program for the audio thread, which copies it into audioFmxProgram.
    SharedHandover<FmxProgramRef> currentFmxProgram;

    //==============================================================================
    // The patch library. The active bank file as this instance last read or wrote it: a
    // store rewrites the file only while it still holds that. Under slotLock.
    BankFingerprint activeBankFingerprint;
    // slotLock held: the slots from, and into, their plain form.
    void installBankSlotsLocked (const xdsp::BankSlots& bank);
    void captureBankSlotsLocked (xdsp::BankSlots& bank) const;
    // The restoring thread: reads the bank file a restored state's slots will be saved to;
    // then, slotLock held and the slots restored, keeps its fingerprint only when it holds them.
    void readRestoredBankFile (RestoredState& restored);
    void adoptRestoredBankFileLocked (const RestoredState& restored);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantuAudioProcessor)
};
