/*
 * Changes the program and marks both the editor and the host display for an update.
 */
#include "ProgramChoice.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
void chooseProgram (VantuAudioProcessor& processor, int index)
{
    // Cleared first, so that the guard is already down when the program changes.
    processor.programChangeGuardTime = 0;
    // The mask wraps and does not clamp: 32 becomes 0.
    processor.setCurrentProgram (index & 31);
    processor.uiRefreshFlag = true;
    processor.updateHostDisplay();
}
} // namespace kvui
