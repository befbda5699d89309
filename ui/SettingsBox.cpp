/*
 * Lets the user pick the engine type from a combo box and shows its description. The processor
 * holds the value: refresh and paint read it through shownType, and a choice goes to the
 * processor, then to the settings file. The child widgets are placed from the same panel position
 * that paint draws at.
 */
#include "SettingsBox.h"

#include "OverlayLayout.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace layout = OverlayLayout::setup;

SettingsBox::SettingsBox (VantuAudioProcessor* p, std::function<void()> save)
    : Overlay (kDimming, layout::panelSize, layout::corner), processor (p), saveSettings (std::move (save))
{
    // Item ids are type + 1, as a combo box keeps id 0 for no selection.
    for (int type = 0; type < static_cast<int> (std::size (dspTypeNames)); ++type)
        dspTypeBox.addItem (dspTypeNames[type], type + 1);
    dspTypeBox.onChange = [this] { chooseEngine(); };
    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (dspTypeBox);
    addAndMakeVisible (closeButton);
}

int SettingsBox::shownType() const
{
    // A type outside the tables is drawn into range, so 5 shows as 2 and neither array is read
    // past its end.
    return juce::jlimit (0, static_cast<int> (std::size (dspTypeNames)) - 1, processor->getDspType());
}

juce::String SettingsBox::description() const
{
    return dspTypeDescriptions[shownType()];
}

void SettingsBox::refresh()
{
    // Without dontSendNotification, onChange would run chooseEngine, which sets the engine again
    // and writes the settings file.
    dspTypeBox.setSelectedId (shownType() + 1, juce::dontSendNotification);
    repaint();
}

void SettingsBox::chooseEngine()
{
    const int id = dspTypeBox.getSelectedId();
    if (id < 1)
        return;
    // Every voice changes engine at once; the choice also becomes the default of new instances.
    processor->setDspType (id - 1);
    saveSettings();
    repaint();
}

void SettingsBox::paint (juce::Graphics& g)
{
    Overlay::paint (g);
    const auto panel = panelBounds();
    // The layout's rectangles are relative to the panel; this moves them to box coordinates.
    const auto at = [&panel] (juce::Rectangle<int> r) { return r + panel.getPosition(); };

    const auto strip = panel.withHeight (layout::headerStripHeight).toFloat();
    g.setColour (Palette::red);
    g.fillRoundedRectangle (strip, layout::corner);
    // The strip is 26 high, so trimming 14 leaves its lower 12, enough to cover the bottom corners
    // of radius 8.
    g.fillRect (strip.withTrimmedTop (layout::headerStripHeight - 12.0f));  // squares its foot

    g.setColour (Palette::title);
    g.setFont (Fonts::overlayTitle());
    g.drawText ("SETUP", at (layout::title), juce::Justification::centredLeft, false);

    g.setColour (Palette::text);
    g.setFont (Fonts::overlayLabel());
    g.drawText ("DSP TYPE", at (layout::dspTypeLabel), juce::Justification::centredLeft, false);

    // Read at every paint, so the text follows whatever changed the engine.
    const auto start = panel.getPosition() + layout::description;
    g.setColour (Palette::textDim);
    g.setFont (Fonts::overlayText());
    g.drawMultiLineText (description(), start.x, start.y, layout::descriptionWidth, juce::Justification::left);
}

void SettingsBox::resized()
{
    const auto origin = panelBounds().getPosition();
    dspTypeBox.setBounds (layout::dspTypeBox + origin);
    closeButton.setBounds (layout::closeButton + origin);
}

void SettingsBox::mouseDown (const juce::MouseEvent& e)
{
    // Replaces the base class's handler, which would also close the box on a click on the panel.
    if (! panelBounds().contains (e.getPosition()))
        setVisible (false);
}
} // namespace kvui
