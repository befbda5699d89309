/*
 * Runs a controller-learning dialog from opening to self-deletion. The constructor attaches it to
 * the host and subscribes to the processor's last controller value; a valid code arriving in
 * valueChanged is mapped and saved, then close() ends the dialog. The listening flag is true from
 * the end of construction until close(), so one dialog learns at most one code and closes once.
 */
#include "MidiCCListener.h"

#include "Ctrl.h"
#include "VantuAudioProcessor.h"

namespace
{
constexpr int kWidth = 420;
constexpr int kHeight = 120;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 28;
} // namespace

// Cancelling inside the loop is possible because close() only hides the child and defers its
// deletion, so the host's child list keeps its size meanwhile.
MidiCCListener& MidiCCListener::open (juce::Component& host, VantuAudioProcessor& processor, Ctrl& ctrl)
{
    // One dialog at a time: the newest request wins.
    for (auto* child : host.getChildren())
        if (auto* earlier = dynamic_cast<MidiCCListener*> (child))
            earlier->cancel();
    return *new MidiCCListener (host, processor, ctrl);
}

MidiCCListener::MidiCCListener (juce::Component& h, VantuAudioProcessor& p, Ctrl& c)
    : host (h), processor (p), ctrl (c),
      message ("Mapping: " + c.name + ", waiting for a MIDI controller (CC) message...")
{
    cancelButton.onClick = [this] { cancel(); };
    addAndMakeVisible (cancelButton);
    setSize (kWidth, kHeight);
    host.addAndMakeVisible (this);
    setCentrePosition (host.getLocalBounds().getCentre());
    host.addComponentListener (this);

    // Reset first, so that even the controller moved last is learned when it moves again;
    // the reset's own notice comes later and is no code.
    processor.lastCcValue = -1;
    processor.lastCcValue.addListener (this);
    listening = true;
}

MidiCCListener::~MidiCCListener()
{
    // After close() the value listener is already gone, but the host listener stays until here, so
    // a host destroyed before the deferred deletion still takes the dialog with it.
    if (listening)
        processor.lastCcValue.removeListener (this);
    host.removeComponentListener (this);
}

void MidiCCListener::valueChanged (juce::Value& value)
{
    const int code = value.getValue();
    if (! listening || ! ControllerMap<Ctrl>::isValidCode (code))
        return;
    processor.ccMap.set (code, &ctrl);  // replaces the code's earlier parameter
    processor.saveSettings();
    close();
}

void MidiCCListener::cancel()
{
    close();
}

void MidiCCListener::close()
{
    if (! listening)
        return;
    listening = false;
    processor.lastCcValue.removeListener (this);
    setVisible (false);
    // close() can run inside the button's onClick or the value's callback, so deleting here would
    // destroy objects still in use by the caller. The safe pointer turns null if the host's end
    // deletes the dialog first, and deleting null does nothing.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<MidiCCListener> (this)] { delete self.getComponent(); });
}

void MidiCCListener::componentBeingDeleted (juce::Component&)
{
    // Must happen now, while the host reference that the destructor uses is still valid.
    delete this;
}

void MidiCCListener::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (getLocalBounds(), 1);

    // The information icon.
    const auto icon = juce::Rectangle<int> (kMargin, kMargin, kIconSize, kIconSize).toFloat();
    g.setColour (juce::Colour (0xff3a6fd8));
    g.fillEllipse (icon);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (kIconSize * 0.75f, juce::Font::bold));
    g.drawText ("i", icon, juce::Justification::centred);

    g.setColour (findColour (juce::AlertWindow::textColourId));
    g.setFont (juce::Font (15.0f));
    // At 420 by 120 this leaves 340 by 52 pixels starting at x = 64, ending 8 above the button.
    const auto text = getLocalBounds().reduced (kMargin).withTrimmedLeft (kIconSize + kMargin).withTrimmedBottom (kButtonHeight + kMargin / 2);
    g.drawFittedText (message, text, juce::Justification::centredLeft, 3);
}

void MidiCCListener::resized()
{
    cancelButton.setBounds ((getWidth() - kButtonWidth) / 2, getHeight() - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
}
