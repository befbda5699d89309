/*
 * Builds the effects page once, in its constructor, from constant tables of rectangles and widget
 * places. Each section's frame is added before its widgets, and the page has no further code of
 * its own here.
 */
#include "FxPage.h"

#include "PageBuilding.h"
#include "Scope.h"

#include "ui/look/Palette.h"

#include "engine/params/ExtendedParameters.h"
#include "processor/GlobalControls.h"

namespace kvui
{
namespace
{
// The page's layout, section by section in the order built.
const juce::Rectangle<int> chorus { 4, 4, 280, 140 };
const WidgetPlace chorusWidgets[] = {
    { xparam::CHRT, 30, 34, "Rate" },
    { xparam::CHDP, 160, 34, "Depth" },
};
const juce::Rectangle<int> delay { 284, 4, 578, 140 };
const WidgetPlace delayWidgets[] = {
    { xparam::DLTM, 298, 34, "Time" },
    { xparam::DLSY, 378, 40, "Sync", 90 },
    { xparam::DLFB, 480, 34, "Feedback" },
    { xparam::DLDP, 560, 34, "Damping" },
    { xparam::DLPP, 646, 40, "Ping-Pong", 90 },
};
// Reverb and output share a row: 4 + 430 = 434, where output starts, and 434 + 428 = 862, the
// right edge of the row above. A change of one width has to move its neighbour.
const juce::Rectangle<int> reverb { 4, 144, 430, 140 };
const WidgetPlace reverbWidgets[] = {
    { xparam::RVSZ, 30, 174, "Size" },
    { xparam::RVDP, 130, 174, "Damping" },
    { xparam::RVWD, 230, 174, "Width" },
    { xparam::RVPD, 330, 174, "Pre-delay" },
};
const juce::Rectangle<int> output { 434, 144, 428, 140 };
const WidgetPlace widthWidget[] = { { xparam::CWID, 440, 174, "St. Width" } };
const juce::Rectangle<int> volumeKnob { 506, 174, 66, 80 };  // over the width knob's right edge
const WidgetPlace limiterWidgets[] = {
    { xparam::CLIM, 578, 186, "Limiter", 64 },
    { xparam::CLGN, 646, 174, "Lim Gain" },
    { xparam::CLCL, 714, 174, "Ceiling" },
    { xparam::CLRL, 782, 174, "Release" },
};
const juce::Rectangle<int> scope { 4, 284, 858, 292 };
// Leaves 12 free at the left, right and bottom of the scope section and 26 at the top for its
// title.
const juce::Rectangle<int> scopeView { 16, 310, 834, 254 };
} // namespace

FxPage::FxPage (VantuAudioProcessor* p) : XPage (p)
{
    addSection ("Chorus", chorus, Palette::teal);
    addWidgets (*this, chorusWidgets);
    addSection ("Delay", delay, Palette::red);
    addWidgets (*this, delayWidgets);
    addSection ("Reverb", reverb, Palette::teal);
    addWidgets (*this, reverbWidgets);
    addSection ("Output + limiter", output, Palette::red);
    addWidgets (*this, widthWidget);
    // Added after the width knob because the two overlap from x 506 on, and JUCE puts the later of
    // two sibling components in front.
    addOwned (unitKnob (p, globalctl::kOutput, "VOLUME"), volumeKnob);
    addWidgets (*this, limiterWidgets);
    addSection ("Output scope", scope, Palette::panelLight);
    addView (std::make_unique<Scope> (p), scopeView);
}
} // namespace kvui
