/*
 * Builds a page from fixed rectangles and widget tables. The constructor goes through it section
 * by section, adding the frame first and then the controls, notes and graph that lie in it.
 * Extended parameters come from the tables through addWidgets, while the two global filter knobs
 * are made by unitKnob and placed singly. After construction there is no further code here: the
 * widgets do the work.
 */
#include "ModPage.h"

#include "LfoGraph.h"
#include "PageBuilding.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "engine/params/ExtendedParameters.h"
#include "processor/GlobalControls.h"

namespace kvui
{
namespace
{
// The page's layout, section by section in the order built.
const juce::Rectangle<int> vibrato { 4, 4, 430, 200 };
// Positions are measured from the page's corner, not the section's, so moving a section means
// moving its widgets and note as well.
const WidgetPlace vibratoWidgets[] = {
    { xparam::VBRT, 18, 34, "Rate" },
    { xparam::VBDP, 112, 34, "Depth" },
    { xparam::VBDL, 206, 34, "Delay" },
    { xparam::VBWH, 300, 34, "Mod Wheel" },
};
const juce::Rectangle<int> vibratoNote { 18, 124, 400, 40 };
const juce::Rectangle<int> lfo2 { 434, 4, 428, 300 };
// The shape box ends at x = 530 + 110 = 640, which leaves 20 pixels before the graph at 660.
const WidgetPlace lfo2Widgets[] = {
    { xparam::L2RT, 448, 34, "Rate" },
    { xparam::L2SH, 530, 40, "Shape", 110 },
    { xparam::L2FL, 448, 124, "> Filter" },
    { xparam::L2TR, 548, 124, "> Tremolo" },
    { xparam::L2PN, 648, 124, "> Pan" },
};
const juce::Rectangle<int> lfoGraph { 660, 32, 190, 80 };
const juce::Rectangle<int> globalFilter { 434, 304, 428, 150 };
const juce::Rectangle<int> cutoffKnob { 470, 334, 70, 70 };
const juce::Rectangle<int> resonanceKnob { 560, 334, 70, 70 };
const juce::Rectangle<int> globalFilterNote { 650, 344, 200, 40 };
const juce::Rectangle<int> arpeggiator { 4, 204, 430, 372 };
// Rows with a last number become choice boxes of that width; the three without one, at y = 284,
// become knobs and reach down to 364, above the help text at 380.
const WidgetPlace arpeggiatorWidgets[] = {
    { xparam::ARON, 18, 232, "Arp", 90 },
    { xparam::ARMD, 118, 232, "Pattern", 150 },
    { xparam::ARRT, 278, 232, "Rate (tempo)", 140 },
    { xparam::AROC, 18, 284, "Octaves" },
    { xparam::ARGT, 98, 284, "Gate" },
    { xparam::ARSW, 178, 284, "Swing" },
    { xparam::ARLT, 268, 290, "Latch", 70 },
    { xparam::ARVL, 346, 290, "Velocity", 76 },
};
const juce::Rectangle<int> arpeggiatorHelp { 16, 380, 410, 90 };

// Adjacent literals join into one string, so each line but the last needs its own line break.
const char* const arpeggiatorLines = "The arpeggio uses only the notes you hold: a chord of 2, 3, 4 or more notes\n"
                                     "is played inside that chord with the selected pattern, one note is repeated\n"
                                     "in rhythm. Octaves > 1 adds the same notes higher. Latch keeps the chord\n"
                                     "after you release the keys. The rate follows the host tempo.";
} // namespace

ModPage::ModPage (VantuAudioProcessor* p) : XPage (p)
{
    addSection ("Vibrato (independent of the DX7 LFO)", vibrato, Palette::red);
    // The table's length is deduced from the array, so a row added to it needs no count changed.
    addWidgets (*this, vibratoWidgets);
    addView (makeNote ("Delay = fade-in time after each key press.\nMod Wheel adds extra depth (in cents).", Fonts::noteText(),
                       Palette::textDim),
             vibratoNote);
    addSection ("LFO 2", lfo2, Palette::teal);
    addWidgets (*this, lfo2Widgets);
    addView (std::make_unique<LfoGraph> (p), lfoGraph);
    addSection ("Global filter", globalFilter, Palette::red);
    // The cutoff and resonance are global controls rather than extended parameters, so they cannot
    // be rows of a WidgetPlace table.
    addOwned (unitKnob (p, globalctl::kCutoff, "CUTOFF"), cutoffKnob);
    addOwned (unitKnob (p, globalctl::kResonance, "RESONANCE"), resonanceKnob);
    addView (makeNote ("LP 24 on the whole mix.\nFully open = off.", Fonts::noteText(), Palette::textDim), globalFilterNote);
    addSection ("Arpeggiator", arpeggiator, Palette::panelLight);
    addWidgets (*this, arpeggiatorWidgets);
    addView (makeNote (arpeggiatorLines, Fonts::pageHelpText(), Palette::text.withAlpha (0.85f), juce::Justification::topLeft),
             arpeggiatorHelp);
}
} // namespace kvui
