#pragma once

#include "PageSection.h"
#include "XChoice.h"
#include "XKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VantuAudioProcessor;

namespace kvui
{
// The base of every page (866 x 580 below the header). A page places its sections, widgets
// and views in its constructor and owns them; refresh brings them into line with the
// processor without notifying anybody. Message thread.
class XPage : public juce::Component
{
public:
    explicit XPage (VantuAudioProcessor* processor);
    ~XPage() override;

    // A titled panel painted behind the widgets, in the order added.
    void addSection (const juce::String& title, juce::Rectangle<int> bounds, juce::Colour colour);
    // Retitles section index (in the order added) and repaints its title; others are ignored.
    void setSectionTitle (int index, const juce::String& title);
    // Moves section index (in the order added) for a page whose layout changes; others are ignored.
    void setSectionBounds (int index, juce::Rectangle<int> bounds);
    // A knob (70 x 80) or choice box (width x 38) at (x, y) for an extended parameter; an
    // empty label shows the parameter's name. The page keeps them.
    XKnob* addKnob (int parameterIndex, int x, int y, const juce::String& label = {});
    XChoice* addChoice (int parameterIndex, int x, int y, int width, const juce::String& label = {});
    // A graph or other view that refresh repaints, or any other child the page builds itself
    // (widgets bound to other controls, buttons, labels). Added visible; the page keeps it.
    template <typename View>
    View* addView (std::unique_ptr<View> view, juce::Rectangle<int> bounds)
    {
        return adopt (views, std::move (view), bounds);
    }
    template <typename Child>
    Child* addOwned (std::unique_ptr<Child> child, juce::Rectangle<int> bounds)
    {
        return adopt (ownedComponents, std::move (child), bounds);
    }

    // Every widget that shows a value (ValueReadout) shows the processor's value; every view
    // is repainted. Overrides call it first.
    virtual void refresh();
    // The editor's clock tick while the page shows: after the processor's settings changed
    // (changed), a refresh; otherwise the animated views (live scope, carrier envelopes)
    // repaint and the widgets follow values the change counter does not count. Pages with
    // views of their own that follow the sound add to it.
    virtual void tick (bool changed);

    void paint (juce::Graphics&) override;

    const juce::Array<PageSection>& getSections() const noexcept { return sections; }
    const juce::OwnedArray<XKnob>& getKnobs() const noexcept { return knobs; }
    const juce::OwnedArray<XChoice>& getChoices() const noexcept { return choices; }

protected:
    VantuAudioProcessor* const processor;

private:
    template <typename C>
    C* adopt (juce::OwnedArray<juce::Component>& list, std::unique_ptr<C> child, juce::Rectangle<int> bounds)
    {
        C* raw = child.get();
        list.add (child.release());
        addAndMakeVisible (raw);
        raw->setBounds (bounds);
        return raw;
    }

    // Destroyed in reverse: the sections, then the owned children, the views, the choices
    // and the knobs, each list from its last element to its first.
    juce::OwnedArray<XKnob> knobs;
    juce::OwnedArray<XChoice> choices;
    juce::OwnedArray<juce::Component> views;
    juce::OwnedArray<juce::Component> ownedComponents;
    juce::Array<PageSection> sections;

    JUCE_DECLARE_NON_COPYABLE (XPage)
};
} // namespace kvui
