/*
 * Copies the program and its stored bytes in one hold of the lock, so the two match.
 */
#include "FmxSoundAccess.h"

namespace kvui
{
std::optional<FmxSoundCopy> readFmxSound (VantuAudioProcessor& processor)
{
    const auto lock = processor.lockSlotsForWriting();
    if (processor.liveFmxBytes.empty())
        return std::nullopt;
    return FmxSoundCopy { processor.editFmxProgram, processor.liveFmxBytes };
}
} // namespace kvui
