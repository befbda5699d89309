/*
 * Builds the analog layer's controls once, in the constructor, and afterwards only updates their
 * state. A wave button writes its parameter and then calls refresh, which reads the parameters
 * back and sets the lit button, the envelope controls and the envelope hint from them. The hints
 * for "Color" and "Ctrl 2" are not components: paint draws them from the current wave, so refresh
 * ends with a repaint. A null processor is tolerated in the click handler, in refresh and in the
 * hints.
 */
#include "AnalogPage.h"

#include "EnvGraph.h"
#include "FilterGraph.h"
#include "PageBuilding.h"

#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include "engine/params/ExtendedParameters.h"
#include "patches/ExtendedParameterText.h"
#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
constexpr int kOwnEnvelope = 1;  // "Analog Env Mode": 0 follows the FM sound, 1 its own ADSR
// Opacity of the envelope controls while they have no effect on the sound.
constexpr float kDimmed = 0.35f;

// The page's layout, section by section in the order built.
const juce::Rectangle<int> oscillator { 4, 4, 858, 250 };
// Positions here are in page coordinates, not relative to the section that surrounds them.
const WidgetPlace levelWidget[] = { { xparam::ALVL, 16, 30, "Level" } };
juce::Rectangle<int> waveButton (int j)
{
    // Buttons are 94 px wide with 4 px between them; the sixth runs from x = 590 to 684, inside
    // the section.
    return { 100 + 98 * j, 34, 94, 30 };
}
const WidgetPlace oscillatorWidgets[] = {
    { xparam::APW, 100, 76, "Color" },
    { xparam::ACT2, 180, 76, "Ctrl 2" },
    { xparam::AMLF, 280, 76, "PWM LFO" },
    { xparam::AMRT, 360, 76, "LFO Rate" },
    { xparam::AMEN, 440, 76, "Color Env" },
    { xparam::AOCT, 540, 76, "Octave" },
    { xparam::ADET, 620, 76, "Detune" },
    { xparam::ANOI, 700, 76, "Noise" },
    { xparam::ASUB, 16, 160, "Sub Level" },
    { xparam::ASTY, 100, 172, "Sub Type", 150 },
};
// These two rectangles are filled by paint() directly, so they must stay clear of child
// components, which would be drawn over the text.
const juce::Rectangle<int> colorHint { 96, 152, 90, 12 };
const juce::Rectangle<int> ctrl2Hint { 176, 152, 90, 12 };
const juce::Rectangle<int> oscillatorHelp { 270, 166, 584, 80 };
const juce::Rectangle<int> envelope { 4, 254, 430, 322 };
const WidgetPlace envelopeModeWidget[] = { { xparam::AENM, 18, 280, "Envelope", 160 } };
const juce::Rectangle<int> envelopeHintText { 190, 282, 236, 36 };
const WidgetPlace envelopeWidgets[] = {
    { xparam::AEA, 18, 324, "Attack" },
    { xparam::AED, 98, 324, "Decay" },
    { xparam::AES, 178, 324, "Sustain" },
    { xparam::AER, 258, 324, "Release" },
};
const juce::Rectangle<int> envelopeGraphView { 16, 410, 408, 158 };
const juce::Rectangle<int> filter { 434, 254, 428, 322 };
const WidgetPlace filterWidgets[] = {
    { xparam::AFMD, 448, 280, "Mode", 130 },
    { xparam::AFCT, 448, 324, "Cutoff" },
    { xparam::AFRS, 528, 324, "Resonance" },
    { xparam::AFEV, 608, 324, "Env Amount" },
    { xparam::AFKT, 688, 324, "Key Track" },
};
const juce::Rectangle<int> filterGraph { 446, 410, 404, 158 };
const juce::Rectangle<int> filterNote { 592, 278, 262, 40 };

// Lines are broken by hand to suit the width of oscillatorHelp; a longer text or another font
// needs new breaks.
const char* const oscillatorLines =
    "COLOR changes the timbre of the selected wave (see the hint under the knob) and can be swept by its own\n"
    "triangle LFO (PWM) and by the analog envelope - like the PWM / ENV switches on classic analog polysynths.\n"
    "SUB: -1 oct square, -2 oct square or -2 oct 25% pulse (as on classic analog bass monosynths). "
    "The layer goes through the per-voice filter.";
} // namespace

AnalogPage::AnalogPage (VantuAudioProcessor* p) : XPage (p)
{
    addSection ("Analog layer - oscillator (classic subtractive style)", oscillator, Palette::red);
    addWidgets (*this, levelWidget);
    for (int j = 0; j < kNumWaves; ++j)
    {
        auto* button = waveButtons.add (new juce::TextButton (getAnalogWaveName (j)));
        // The shared look is kept until the module unloads, so it outlives the buttons and needs
        // no detaching.
        button->setLookAndFeel (&getSharedLook());
        button->setToggleable (false);
        button->setColour (juce::TextButton::buttonOnColourId, Palette::red.brighter (0.2f));
        // The index is captured by value, since the loop variable is gone when the click comes.
        // The click itself does not toggle the button: refresh lights the one matching the stored
        // wave.
        button->onClick = [this, j] {
            if (processor != nullptr)
                processor->extendedControls[xparam::AWAV]->applyUiValue (j);
            refresh();
        };
        addAndMakeVisible (button);
        button->setBounds (waveButton (j));
    }
    addWidgets (*this, oscillatorWidgets);
    addView (makeNote (oscillatorLines, Fonts::pageHelpText(), Palette::text.withAlpha (0.8f), juce::Justification::topLeft),
             oscillatorHelp);

    addSection ("Analog envelope", envelope, Palette::teal);
    addWidgets (*this, envelopeModeWidget);
    // Starts empty; refresh fills in the text for the current envelope mode.
    envelopeHint = addView (makeNote ({}, Fonts::smallNote(), Palette::gold), envelopeHintText);
    addWidgets (*this, envelopeWidgets);
    // Picks the four ADSR knobs out of all knobs built so far by their parameter index. This has
    // to follow the addWidgets call for them, or the list stays empty and refresh has nothing to
    // dim.
    for (auto* knob : getKnobs())
        for (const auto& place : envelopeWidgets)
            if (knob->parameterIndex == place.row)
                envelopeKnobs.add (knob);
    // The pointer is kept because refresh dims the graph along with the knobs.
    envelopeGraph = addView (std::make_unique<EnvGraph> (p, EnvGraph::Rows { xparam::AEA, xparam::AED, xparam::AES, xparam::AER },
                                                         Palette::teal),
                             envelopeGraphView);

    addSection ("Analog filter (only the analog layer)", filter, Palette::red);
    addWidgets (*this, filterWidgets);
    addView (std::make_unique<FilterGraph> (p, FilterGraph::Rows { xparam::AFMD, xparam::AFCT, xparam::AFRS, xparam::AFEV }),
             filterGraph);
    addView (makeNote ("The cutoff follows the analog envelope.\nThe voice filter (FILTER tab) comes after.", Fonts::smallNote(),
                       Palette::textDim),
             filterNote);
}

void AnalogPage::refresh()
{
    // The base is refreshed even without a processor; what follows needs one. It also needs the
    // graph and hint pointers, so refresh must not run before the constructor has set them.
    XPage::refresh();
    if (processor == nullptr)
        return;

    // Values other than 1 count as following the FM sound.
    const bool own = processor->getExtendedParameter (xparam::AENM) == kOwnEnvelope;
    for (auto* knob : envelopeKnobs)
    {
        // Alpha only changes the look; disabling is what stops the knob from taking input.
        knob->setAlpha (own ? 1.0f : kDimmed);
        knob->setEnabled (own);
    }
    envelopeGraph->setAlpha (own ? 1.0f : kDimmed);
    envelopeGraph->setEnabled (own);
    envelopeHint->setText (own ? "Own ADSR below." : "Same curves as the FM sound\n(carrier envelopes, FM tab).",
                           juce::dontSendNotification);

    const int wave = processor->getExtendedParameter (xparam::AWAV);
    // At most one button lights, and none if the value lies outside 0..5. With a notification, a
    // changed toggle state would run onClick, which writes the parameter and calls refresh again.
    for (int j = 0; j < kNumWaves; ++j)
        waveButtons[j]->setToggleState (j == wave, juce::dontSendNotification);
    repaint();
}

juce::String AnalogPage::getColorHint() const
{
    // Without a processor the hint is that of wave 0.
    return juce::String ("= ") + getAnalogColorName (processor != nullptr ? processor->getExtendedParameter (xparam::AWAV) : 0);
}

juce::String AnalogPage::getCtrl2Hint() const
{
    return juce::String ("= ") + getAnalogCtrl2Name (processor != nullptr ? processor->getExtendedParameter (xparam::AWAV) : 0);
}

void AnalogPage::paint (juce::Graphics& g)
{
    // The base paints first, so its sections cannot cover the hints.
    XPage::paint (g);
    g.setColour (Palette::gold);
    g.setFont (Fonts::knobHint());
    g.drawText (getColorHint(), colorHint, juce::Justification::centred, true);
    g.drawText (getCtrl2Hint(), ctrl2Hint, juce::Justification::centred, true);
}
} // namespace kvui
