/*
 * Builds the filter page from constant tables: each section is a frame, followed by the widgets or
 * view placed inside it. The constructor does all the work and keeps no pointers of its own. The
 * knobs and the graphs meet only through the xparam ids they share, so a graph shows the same
 * values its neighbouring knobs edit.
 */
#include "FilterPage.h"

#include "EnvGraph.h"
#include "FilterGraph.h"
#include "PageBuilding.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "engine/params/ExtendedParameters.h"

namespace kvui
{
namespace
{
// The page's layout, section by section in the order built.
const juce::Rectangle<int> filter { 4, 4, 430, 300 };
// Positions here and below are in page coordinates, not relative to the section, so moving a
// section means moving its entries too.
const WidgetPlace filterWidgets[] = {
    { xparam::FMOD, 18, 30, "Mode", 130 },
    { xparam::FCUT, 160, 28, "Cutoff" },
    { xparam::FRES, 250, 28, "Resonance" },
    { xparam::FDRV, 340, 28, "Drive" },
    { xparam::FKEY, 70, 116, "Key Track" },
    { xparam::FENV, 160, 116, "Env Amount" },
    { xparam::FVEL, 250, 116, "Velocity" },
};
const juce::Rectangle<int> filterNote { 18, 206, 400, 40 };
const juce::Rectangle<int> response { 434, 4, 428, 300 };
// Leaves 12 pixels at the sides and bottom of the response section, and 26 at the top for the
// title.
const juce::Rectangle<int> responseGraph { 446, 30, 404, 262 };
const juce::Rectangle<int> envelope { 4, 304, 858, 272 };
const WidgetPlace envelopeWidgets[] = {
    { xparam::FEA, 18, 332, "Attack" },
    { xparam::FED, 98, 332, "Decay" },
    { xparam::FES, 178, 332, "Sustain" },
    { xparam::FER, 258, 332, "Release" },
    { xparam::FECA, 18, 430, "A Curve" },
    { xparam::FECD, 98, 430, "D Curve" },
    { xparam::FECR, 178, 430, "R Curve" },
};
const juce::Rectangle<int> envelopeGraph { 350, 330, 500, 236 };
} // namespace

FilterPage::FilterPage (VantuAudioProcessor* p) : XPage (p)
{
    addSection ("Filter (per voice, stereo)", filter, Palette::red);
    addWidgets (*this, filterWidgets);
    addView (makeNote ("Gold curve = where the envelope sweeps the cutoff to.\n"
                       "The filter is applied per voice after unison + analog layer.",
                       Fonts::noteText(), Palette::textDim),
             filterNote);
    addSection ("Response", response, Palette::teal);
    // Rows is filled by position: type, cutoff, resonance, envelope amount. All are plain ints, so
    // a swapped pair would still compile and draw the wrong curve.
    addView (std::make_unique<FilterGraph> (p, FilterGraph::Rows { xparam::FMOD, xparam::FCUT, xparam::FRES, xparam::FENV }),
             responseGraph);
    addSection ("Filter Envelope", envelope, Palette::teal);
    addWidgets (*this, envelopeWidgets);
    // The same seven ids, in the same order, as envelopeWidgets.
    addView (std::make_unique<EnvGraph> (p,
                                         EnvGraph::Rows { xparam::FEA, xparam::FED, xparam::FES, xparam::FER, xparam::FECA,
                                                          xparam::FECD, xparam::FECR },
                                         Palette::gold),
             envelopeGraph);
}
} // namespace kvui
