#pragma once

#include "ui/framework/DxKnob.h"
#include "ui/framework/DxToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class VantuAudioProcessor;

namespace kvui
{
// One operator's row of the FM page: ON, its name and role, the wave box, the frequency,
// RATIO/FIXED, nine compact knobs (COARSE .. BOOST) and the level meter. The wave box steps
// the operator's wave by dragging; a click elsewhere on the row selects the operator.
// Message thread.
class OpRow : public juce::Component
{
public:
    static constexpr int kKnobs = 9;

    OpRow (VantuAudioProcessor* processor, int n);

    // Called with the operator number when the row is clicked outside its widgets.
    std::function<void (int)> onSelect;

    void setSelected (bool selected);
    bool isSelected() const noexcept { return selected; }
    // The meter's level, drawn clamped to 0..1.
    void setMeterLevel (float level);
    float getMeterLevel() const noexcept { return meterLevel; }

    // Whether the row reads CARRIER: the operator reaches the note output (by the algorithm,
    // or in matrix mode by its matrix output).
    bool showsCarrier() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    const int n;  // operator 1..6
    std::unique_ptr<DxToggle> onToggle, modeToggle;
    juce::OwnedArray<DxKnob> knobs;  // COARSE, FINE, DET, LEVEL, VEL, AMS, PAN, OFFSET, BOOST

private:
    int waveParameter() const noexcept;
    bool inWaveBox (juce::Point<int> position) const noexcept;

    VantuAudioProcessor* const processor;
    bool selected = false;
    float meterLevel = 0.0f;
    bool waveDragging = false;
    int waveDragStartY = 0, waveDragStartWave = 0;

    JUCE_DECLARE_NON_COPYABLE (OpRow)
};
} // namespace kvui
