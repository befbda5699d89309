#include "VantuAudioProcessor.h"

// Message thread. The count, not the code, says whether a controller message came: after a
// learning dialog reset lastCcValue, the controller moved last is learned when it moves again.
void VantuAudioProcessor::publishLastCcCode()
{
    const uint32_t count = lastCcCount.load (std::memory_order_acquire);
    if (count == lastCcCountSeen)
        return;
    lastCcCountSeen = count;
    lastCcValue = static_cast<int> (lastCcCode.load());
}
