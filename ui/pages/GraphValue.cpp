/*
 * Clamps the processor's reading to the row's limits, so that a graph can scale it without
 * checking the range again.
 */
#include "GraphValue.h"

#include "engine/params/ExtendedParameters.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
int graphValue (const VantuAudioProcessor* p, int row)
{
    const auto& info = getExtendedParameterInfo (row);
    return p != nullptr ? juce::jlimit (info.minValue, info.maxValue, p->getExtendedParameter (row)) : info.defaultValue;
}
} // namespace kvui
