#pragma once

#include "Ctrl.h"

#include "engine/base/RelaxedAtomic.h"

// Host parameters bound to values of the processor rather than to voice bytes.

// A float of the processor (global filter cutoff and resonance, output level), 0..1 as the
// host sends it; the master effects clamp it where they use it.
class CtrlFloat : public Ctrl
{
public:
    CtrlFloat (const juce::String& parameterName, RelaxedAtomic<float>* value);

    void setHostValue (float x) override;
    float getHostValue() const override;
    juce::String getValueText() const override;
    void refreshWidgets() override;
    juce::String getTextForHostValue (float x) const override;

    RelaxedAtomic<float>* const target;
};

// Master tune, one semitone down to one up.
class CtrlTune : public Ctrl
{
public:
    CtrlTune (const juce::String& parameterName, VantuAudioProcessor* tuneOwner);

    void setHostValue (float x) override;
    float getHostValue() const override;
    juce::String getValueText() const override;
    void refreshWidgets() override;
    juce::String getTextForHostValue (float x) const override;

    VantuAudioProcessor* const owner;
};

// Mono (exactly 1.0) or poly play. Only a change of mode resets the voices, so a host that
// sends the same value again does not cut the notes.
class CtrlMonoPoly : public Ctrl
{
public:
    CtrlMonoPoly (const juce::String& parameterName, VantuAudioProcessor* modeOwner);

    void setHostValue (float x) override;
    float getHostValue() const override;
    juce::String getValueText() const override;
    void refreshWidgets() override;
    juce::String getTextForHostValue (float x) const override;
    int getNumValues() const override { return 2; }

    VantuAudioProcessor* const owner;
};

// One operator's on/off switch: one character of the operator switches ('1' on). Every
// write rebuilds the operator mask and mirrors it to a hardware DX7, changed or not.
class CtrlOpSwitch : public Ctrl
{
public:
    CtrlOpSwitch (const juce::String& parameterName, RelaxedAtomic<char>* character);

    void setHostValue (float x) override;
    float getHostValue() const override;
    juce::String getValueText() const override;
    void refreshWidgets() override;
    void updateStatusText() override;
    juce::String getTextForHostValue (float x) const override;
    int getNumValues() const override { return 2; }

    RelaxedAtomic<char>* const switchChar;

private:
    juce::String textOf (bool on) const;
};
