/*
 * Looks up a control by parameter index, testing the processor and the range before it touches the
 * table.
 */
#include "ExtendedControlBinding.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
Ctrl* extendedControl (VantuAudioProcessor* processor, int parameterIndex)
{
    if (processor == nullptr || ! juce::isPositiveAndBelow (parameterIndex, xparam::kNumRows))
        return nullptr;
    // Borrowed: the processor's smart pointer keeps the ownership.
    return processor->extendedControls[parameterIndex].get();
}
} // namespace kvui
