/*
 * Gives a page its painted section panels, its helpers for adding widgets and its way of updating.
 * Each add method for a widget creates the child, shows it and puts it in a list that owns it.
 * Updates come in through tick: a change runs the virtual refresh, so a derived page brings its
 * own parts along, and otherwise the animated children repaint and the readouts follow.
 */
#include "XPage.h"

#include "AnimatedView.h"
#include "ValueReadout.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
constexpr int kKnobWidth = 70, kKnobHeight = 80;
constexpr int kChoiceHeight = 38;
constexpr float kCorner = 6.0f;
constexpr float kStripHeight = 18.0f;
} // namespace

XPage::XPage (VantuAudioProcessor* p) : processor (p) {}

XPage::~XPage() = default;

void XPage::addSection (const juce::String& title, juce::Rectangle<int> bounds, juce::Colour colour)
{
    sections.add ({ title, bounds, colour });
}

void XPage::setSectionTitle (int index, const juce::String& title)
{
    if (! juce::isPositiveAndBelow (index, sections.size()))
        return;
    sections.getReference (index).title = title;
    repaint (sections.getReference (index).bounds);
}

void XPage::setSectionBounds (int index, juce::Rectangle<int> bounds)
{
    // Stores the bounds without a repaint, unlike setSectionTitle.
    if (juce::isPositiveAndBelow (index, sections.size()))
        sections.getReference (index).bounds = bounds;
}

XKnob* XPage::addKnob (int parameterIndex, int x, int y, const juce::String& label)
{
    // The list owns the knob from here on, so the pointer returned must not be deleted by the
    // caller.
    auto* knob = knobs.add (new XKnob (processor, parameterIndex, label));
    addAndMakeVisible (knob);
    knob->setBounds (x, y, kKnobWidth, kKnobHeight);
    return knob;
}

XChoice* XPage::addChoice (int parameterIndex, int x, int y, int width, const juce::String& label)
{
    auto* choice = choices.add (new XChoice (processor, parameterIndex, label));
    addAndMakeVisible (choice);
    choice->setBounds (x, y, width, kChoiceHeight);
    return choice;
}

void XPage::tick (bool changed)
{
    if (changed)
    {
        refresh();
        return;
    }
    // Looks at direct children only; an AnimatedView nested deeper is not repainted by this loop.
    for (auto* child : getChildren())
        if (dynamic_cast<AnimatedView*> (child) != nullptr)
            child->repaint();
    // Values the change counter does not count (the host's global parameters, voice bytes).
    followReadouts (*this);
}

void XPage::refresh()
{
    if (processor == nullptr)
        return;
    // The walk also reaches readouts added with addOwned; the repaint below covers just the
    // children added with addView.
    followReadouts (*this);
    for (auto* view : views)
        view->repaint();
}

void XPage::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    for (const auto& section : sections)
    {
        // The inset of 3 leaves a gap of 6 between the panels of two sections that touch.
        const auto r = section.bounds.toFloat().reduced (3.0f);
        g.setColour (Palette::well);
        g.fillRoundedRectangle (r.translated (0.0f, 2.0f), kCorner);
        g.setGradientFill (juce::ColourGradient::vertical (Palette::panelLight, r.getY(), Palette::panel, r.getBottom()));
        g.fillRoundedRectangle (r, kCorner);

        g.setColour (section.colour);
        g.fillRoundedRectangle (r.withHeight (kStripHeight), kCorner);
        // Squares the lower corners of the strip: it is 18 high, and this covers its pixels 10 to
        // 18, so only the top corners stay rounded.
        g.fillRect (r.withY (r.getY() + 10.0f).withHeight (8.0f));

        g.setColour (Palette::title);
        g.setFont (Fonts::sectionTitle());
        g.drawText (section.title, static_cast<int> (r.getX() + 10.0f), static_cast<int> (r.getY() + 1.0f),
                    static_cast<int> (r.getWidth() - 20.0f), 16, juce::Justification::centredLeft, true);
    }
}
} // namespace kvui
