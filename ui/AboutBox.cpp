/*
 * Builds, paints and lays out a panel with a logo, a title, a description and credits. The
 * layout's positions are relative to the panel, so paint and resized both add the panel's position
 * to them. The logo, button and credits are child components, while the title, description and
 * rules are painted.
 */
#include "AboutBox.h"

#include "OverlayLayout.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace kvui
{
namespace layout = OverlayLayout::about;

const char* const AboutBox::description =
    "A six-operator FM synthesizer: operator waveforms, an analog layer in the classic style,\n"
    "a filter per voice, unison, vibrato, LFO2, chorus, delay, reverb and an analog output stage.\n"
    "All of its audio processing is done in integer arithmetic.";

const char* const AboutBox::credits =
    "Sound engine, editor and factory banks: the Kovra developers.\n"
    "Thanks to the musicians who tried the early builds and said what they heard.";

AboutBox::AboutBox() : Overlay (kDimming, layout::panelSize, layout::corner)
{
    addAndMakeVisible (logo);
    // Hides the box rather than deleting it, so the button is not destroyed inside its own
    // callback.
    okButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (okButton);

    // Text only: a click on it closes the box like any other click on it.
    creditsText.setText (credits, juce::dontSendNotification);
    creditsText.setFont (Fonts::overlayText());
    creditsText.setColour (juce::Label::textColourId, Palette::textDim);
    creditsText.setJustificationType (juce::Justification::topLeft);
    // Without the label's default border the text starts right at the edge of its bounds.
    creditsText.setBorderSize ({});
    creditsText.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (creditsText);
}

juce::String AboutBox::titleLine()
{
    // sizeof counts bytes, so an 8-byte pointer reads as 64-bit and a 4-byte one as 32-bit.
    return juce::String ("Kovra  version ") + KOVRA_VERSION + "   (" + juce::String (8 * static_cast<int> (sizeof (void*))) + "-bit)";
}

void AboutBox::paint (juce::Graphics& g)
{
    // The base class goes first, so the rules and text land on top of what it draws.
    Overlay::paint (g);
    const auto origin = panelBounds().getPosition();

    g.setColour (Palette::red);
    g.fillRect (layout::redRule + origin);
    g.setColour (Palette::teal);
    g.fillRect (layout::tealRule + origin);

    g.setColour (Palette::text);
    g.setFont (Fonts::aboutTitle());
    g.drawText (titleLine(), layout::title + origin, juce::Justification::centredLeft, true);

    const auto start = origin + layout::description;
    g.setColour (Palette::textBright);
    g.setFont (Fonts::aboutText());
    // start.y is the baseline of the first line, not the top of a box; lines wider than
    // descriptionWidth wrap in addition to the breaks in the text.
    g.drawMultiLineText (description, start.x, start.y, layout::descriptionWidth, juce::Justification::left);

    g.setColour (Palette::text);
    g.setFont (Fonts::overlayLabel());
    g.drawText ("CREDITS", layout::creditsTitle + origin, juce::Justification::centredLeft, false);
}

void AboutBox::resized()
{
    const auto origin = panelBounds().getPosition();
    logo.setBounds (layout::logo + origin);
    okButton.setBounds (layout::okButton + origin);
    creditsText.setBounds (layout::credits + origin);
}
} // namespace kvui
