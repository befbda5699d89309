#pragma once

#include "engine/fmx/FmxProgram.h"
#include "processor/VantuAudioProcessor.h"

#include <optional>
#include <utility>
#include <vector>

// How the FMX views reach the program they edit. A state restore on the host's thread and a
// MIDI program change (which the audio thread leaves to lockSlotsForWriting) replace the
// processor's editFmxProgram and liveFmxBytes, so the views read them only under
// lockSlotsForWriting, paint a copy, and make every edit and its commit one hold of the lock.
// Message thread.
namespace kvui
{
// The live FMX program as it was read, with the bytes it is stored as: the bytes tell
// whether the program is still the one a press or a menu saw.
struct FmxSoundCopy
{
    xdsp::FmxProgram program;
    std::vector<uint8_t> bytes;
};

// A copy of the program the views edit, or nothing on a DX sound.
std::optional<FmxSoundCopy> readFmxSound (VantuAudioProcessor& processor);

// edit (xdsp::FmxProgram&) changes the processor's editFmxProgram and returns whether it
// changed anything; when it did, the program is committed in the same hold of the lock and
// the copy after the commit comes back. Nothing is edited on a DX sound, nor when `expected`
// is given and the live program is no longer stored as those bytes (another program came
// since the view read it).
template <typename Edit>
std::optional<FmxSoundCopy> editFmxSound (VantuAudioProcessor& processor, const std::vector<uint8_t>* expected, Edit&& edit)
{
    const auto lock = processor.lockSlotsForWriting();
    if (processor.liveFmxBytes.empty() || (expected != nullptr && processor.liveFmxBytes != *expected))
        return std::nullopt;
    if (! std::forward<Edit> (edit) (processor.editFmxProgram) || ! processor.commitFmxEditsLocked())
        return std::nullopt;
    return FmxSoundCopy { processor.editFmxProgram, processor.liveFmxBytes };
}
} // namespace kvui
