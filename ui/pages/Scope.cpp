/*
 * Draws recent output as a steady trace. Each paint copies the processor's ring, finds a rising
 * zero crossing in the copy and draws kPoints samples from there, wrapping at the ring's end.
 */
#include "Scope.h"

#include "ui/framework/GraphBackground.h"
#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"
#include "processor/core/HostOutput.h"

namespace kvui
{
static_assert (Scope::kRingSize == hostoutput::kScopeSize);

Scope::Scope (VantuAudioProcessor* p) : processor (p) {}

int Scope::triggerStart (const int16_t* ring, int writeIndex) noexcept
{
    constexpr int mask = kRingSize - 1;
    writeIndex &= mask;
    // Starts half a ring past the write index and takes the first step from negative to zero or
    // above. Silence has none, so the search's starting point is used.
    for (int i = writeIndex + kRingSize / 2; i <= writeIndex + kRingSize - 1; ++i)
        if (ring[i & mask] < 0 && ring[(i + 1) & mask] >= 0)
            return i & mask;
    return (writeIndex + kRingSize / 2) & mask;
}

juce::Point<float> Scope::tracePoint (int j, int sample, float w, float h) noexcept
{
    // Full scale stays inside the view: at h = 100 a sample of -32768 lands on y = 95.
    return { static_cast<float> (j) * w / static_cast<float> (kPoints),
             h / 2.0f - (static_cast<float> (sample) / 32768.0f) * h * 0.45f };
}

void Scope::paint (juce::Graphics& g)
{
    drawGraphBackground (g, getLocalBounds().toFloat());
    if (processor == nullptr)
        return;

    // One look at the ring: the write index once, then every sample whole.
    const int writeIndex = processor->scopeWriteIndex.load() & (kRingSize - 1);
    // Trigger search and trace both use this copy, so they agree even if the ring changes
    // meanwhile.
    int16_t ring[kRingSize];
    for (int i = 0; i < kRingSize; ++i)
        ring[i] = hostoutput::loadScopeSample (processor->scopeBuffer, i);

    const int start = triggerStart (ring, writeIndex);
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    juce::Path trace;
    // A path stores three floats for each line point: a marker, x and y.
    trace.preallocateSpace (3 * kPoints);
    for (int j = 0; j < kPoints; ++j)
    {
        const auto point = tracePoint (j, ring[(start + j) & (kRingSize - 1)], w, h);
        if (j == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }
    g.setColour (Palette::green);
    g.strokePath (trace, juce::PathStrokeType (1.5f));
}
} // namespace kvui
