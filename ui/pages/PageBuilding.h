#pragma once

#include "ui/framework/DxKnob.h"
#include "ui/framework/XPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>

namespace kvui
{
// One row of a page's layout table: a knob (70 x 80) or, with a width, a choice box (38
// high) for an extended parameter, at its top-left corner.
struct WidgetPlace
{
    int row;
    int x, y;
    const char* label;
    int choiceWidth = 0;  // 0: a knob
};

// The widgets of a table, added to the page in table order. Message thread.
template <std::size_t N>
void addWidgets (XPage& page, const WidgetPlace (&places)[N])
{
    for (const auto& place : places)
    {
        if (place.choiceWidth > 0)
            page.addChoice (place.row, place.x, place.y, place.choiceWidth, place.label);
        else
            page.addKnob (place.row, place.x, place.y, place.label);
    }
}

// A knob over one of the processor's 0..1 global controls (globalctl), continuous; bound to
// nothing without a processor. Message thread.
std::unique_ptr<DxKnob> unitKnob (VantuAudioProcessor* processor, int control, const char* label);

// A text on a page (help, notes, hints) in a font and colour; it leaves the mouse to what
// lies below. Message thread.
std::unique_ptr<juce::Label> makeNote (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                       juce::Justification justification = juce::Justification::centredLeft);
} // namespace kvui
