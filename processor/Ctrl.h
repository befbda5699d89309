#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>

class VantuAudioProcessor;

// One host parameter: binds a host parameter index to the sound data it stands for (a DX7
// voice byte, a processor value, an operator switch or an extended parameter) and to the
// editor widget that shows it. It converts between the host's normalized value (0..1) and
// the sound data, makes the value text, and sends every widget movement to the host as one
// complete gesture, from where it comes back through setHostValue.
//
// Threads: setHostValue runs on the thread that sets the host parameter (often the audio
// thread) and only writes plain values and flags; getHostValue and the texts may be read on
// any thread; widgets, gestures and status texts belong to the message thread.
class Ctrl : public juce::Slider::Listener,
             public juce::Button::Listener,
             public juce::ComboBox::Listener,
             public juce::MouseListener
{
public:
    explicit Ctrl (const juce::String& parameterName);
    ~Ctrl() override = default;

    Ctrl (const Ctrl&) = delete;
    Ctrl& operator= (const Ctrl&) = delete;

    // Widget callbacks (message thread): each sends one gesture with the value shown.
    void sliderValueChanged (juce::Slider*) override;

    // The host's side (any thread).
    virtual void setHostValue (float x) = 0;
    virtual float getHostValue() const = 0;
    virtual juce::String getValueText() const = 0;
    // The text a bound slider's pop-up bubble shows at its position: the value text that
    // position stands for, so the bubble reads as the widget's label does (message thread).
    // A slider in host units (0..1) reads getTextForHostValue.
    virtual juce::String getTextFromValue (double position) const;
    // Shows the current value on the bound widgets without notifying anybody (message thread).
    virtual void refreshWidgets() = 0;

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    // Message thread: the editor's status line for this parameter (nothing by default).
    virtual void updateStatusText() {}

    // Any thread: the text a host shows for a value other than the current one (the current
    // value reads getValueText), and the host value a typed text stands for.
    virtual juce::String getTextForHostValue (float x) const;
    virtual float getHostValueForText (const juce::String& text) const;
    // Any thread: how many values the parameter takes, host value k / (n - 1) standing for
    // the k-th exactly, both ways; 0 for a continuous one.
    virtual int getNumValues() const { return 0; }

    // Message thread: binding to the editor's widgets, and letting go of them.
    void bind (juce::Slider* widget);
    void bind (juce::Button* widget);
    void bind (juce::ComboBox* widget);
    void detachWidgets();

    // Message thread: one complete host gesture (begin, set and notify, end) with the value
    // clamped into 0..1; the value reaches setHostValue through the processor.
    void notifyHost (float normalized);

    // Audio thread: a learned controller's value (0..1). It is applied on the message thread
    // as one gesture; a newer value before then replaces it.
    void postCtrlUpdate (float value) noexcept { pendingUpdate.store (value, std::memory_order_relaxed); }
    // Message thread: the posted value, or a negative one when none waits.
    float takePendingUpdate() noexcept { return pendingUpdate.exchange (-1.0f, std::memory_order_relaxed); }

    // The host value the host was last told of or set itself (negative: none yet). Any
    // thread stores; the message thread compares when it tells the host of changes made
    // inside the plug-in (programs, SysEx, files).
    void setHostKnownValue (float value) noexcept { hostKnownValue.store (value, std::memory_order_relaxed); }
    float exchangeHostKnownValue (float value) noexcept { return hostKnownValue.exchange (value, std::memory_order_relaxed); }

    // Message thread: `value` was reported to the host; `block` blocks had started once it
    // was read.
    void markPublished (float value, uint32_t block) noexcept
    {
        echoValue.store (value, std::memory_order_relaxed);
        echoBlock.store (block, std::memory_order_relaxed);
    }
    // Any thread: whether a host write is the host handing back the value last reported to
    // it. The host hands it back with the next block's parameter changes; the report runs
    // beside the blocks, so a block may have started while the value was being read (the
    // write then comes one block later than it seems).
    bool isEchoOfPublishedValue (float value, uint32_t blocksStarted) const noexcept
    {
        return blocksStarted - echoBlock.load (std::memory_order_relaxed) <= 1u
            && echoValue.load (std::memory_order_relaxed) == value;
    }

    juce::Slider* slider = nullptr;
    juce::Button* button = nullptr;
    juce::ComboBox* comboBox = nullptr;
    const juce::String name;  // also the host's name and identifier
    int index = -1;           // host parameter index, the position in the processor's list
    VantuAudioProcessor* processor = nullptr;  // set with `index` once the whole list exists

private:
    std::atomic<float> pendingUpdate { -1.0f };
    std::atomic<float> hostKnownValue { -1.0f };
    std::atomic<float> echoValue { -1.0f };
    std::atomic<uint32_t> echoBlock { 0xFFFFFFFFu };
};
