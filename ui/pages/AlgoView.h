#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VantuAudioProcessor;

namespace kvui
{
// The current DX7 algorithm as a diagram: operator boxes stacked above their carriers, the
// output bus at the bottom, the feedback loop in gold. A click on a box selects that
// operator. Message thread.
class AlgoView : public juce::Component
{
public:
    explicit AlgoView (VantuAudioProcessor* processor);

    std::function<void (int)> onSelectOperator;
    void setSelectedOperator (int n);
    int getSelectedOperator() const noexcept { return selectedOperator; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int algorithm() const noexcept;

    VantuAudioProcessor* const processor;
    int selectedOperator = 1;

    JUCE_DECLARE_NON_COPYABLE (AlgoView)
};
} // namespace kvui
