/*
 * Builds a page of parameter widgets and graphs from fixed tables of positions. The constructor
 * works section by section: it adds the section, then the widgets addWidgets makes from that
 * section's table, then the view placed inside, if there is one. The page adds no state or event
 * handling of its own to XPage.
 */
#include "EasyPage.h"

#include "DxEnvGraph.h"
#include "PageBuilding.h"
#include "Scope.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "engine/params/ExtendedParameters.h"

namespace kvui
{
namespace
{
// The page's layout, section by section in the order built.
const juce::Rectangle<int> timbre { 4, 4, 300, 120 };
// Each row gives a parameter, x, y and a label. Positions count from the page's corner, not the
// section's: in all five tables the first row of widgets lies 28 below its section's top.
const WidgetPlace timbreWidgets[] = {
    { xparam::MBRT, 14, 32, "Brightness" },
    { xparam::MHRM, 84, 32, "Harmonic" },
    { xparam::MTIM, 154, 32, "Mod Env" },
    { xparam::MFB, 224, 32, "Feedback" },
};
const juce::Rectangle<int> ampEnvelope { 304, 4, 558, 250 };
// These are the four macros DxEnvGraph::currentCurves reads, so the graph beside them shows their
// effect.
const WidgetPlace ampEnvelopeWidgets[] = {
    { xparam::MATK, 318, 32, "Attack" },
    { xparam::MDEC, 318, 112, "Decay" },
    { xparam::MSUS, 398, 32, "Sustain" },
    { xparam::MREL, 398, 112, "Release" },
};
const juce::Rectangle<int> envelopeGraph { 478, 30, 374, 214 };
const juce::Rectangle<int> voice { 4, 124, 300, 210 };
const WidgetPlace voiceWidgets[] = {
    { xparam::VPLY, 18, 152, "Voices" },
    { xparam::VUNI, 112, 152, "Unison" },
    { xparam::VDET, 206, 152, "Detune" },
    { xparam::VWID, 60, 238, "Width" },
    { xparam::VDRF, 160, 238, "Drift" },
};
const juce::Rectangle<int> character { 304, 254, 558, 120 };
const WidgetPlace characterWidgets[] = {
    { xparam::CBAS, 330, 282, "Body" },
    { xparam::CTRB, 430, 282, "Air" },
    { xparam::CDRV, 530, 282, "Drive" },
    { xparam::CTUB, 630, 282, "Tube" },
    { xparam::COUT, 740, 282, "Master" },
};
const juce::Rectangle<int> space { 4, 334, 300, 120 };
const WidgetPlace spaceWidgets[] = {
    { xparam::CHMX, 18, 362, "Chorus" },
    { xparam::DLMX, 112, 362, "Delay" },
    { xparam::RVMX, 206, 362, "Reverb" },
};
const juce::Rectangle<int> guide { 304, 374, 558, 202 };
const juce::Rectangle<int> guideText { 316, 400, 538, 170 };
// The left column ends at y = 576 (454 + 122), as the right one does (374 + 202). Sections in a
// column abut, so changing one height means moving those below it.
const juce::Rectangle<int> scope { 4, 454, 300, 122 };
const juce::Rectangle<int> scopeView { 14, 478, 280, 90 };

// The adjacent literals join into one string of six lines, which share the 170 pixel height of
// guideText.
const char* const guideLines = "BRIGHTNESS raises/lowers every modulator level: the fastest way to make a patch duller or brighter.\n"
                              "MOD ENV slows down or speeds up the modulator envelopes (how the timbre evolves).\n"
                              "ATTACK / DECAY / SUSTAIN / RELEASE offset the envelopes of all carrier operators.\n"
                              "All macros are non-destructive offsets on top of the DX7 patch: the original stays intact.\n"
                              "Full DX7 editing (operators, envelopes, keyboard scaling) lives on the FM tab.\n"
                              "Character = analog output stage (Body/Air EQ, Drive, Tube). Double-click a knob for default.";
} // namespace

EasyPage::EasyPage (VantuAudioProcessor* p) : XPage (p)
{
    addSection ("Timbre", timbre, Palette::red);
    addWidgets (*this, timbreWidgets);
    addSection ("Amp Envelope (all carriers)", ampEnvelope, Palette::teal);
    addWidgets (*this, ampEnvelopeWidgets);
    // The page takes over the view, but DxEnvGraph keeps the plain processor pointer, so the
    // processor must outlive the page.
    addView (std::make_unique<DxEnvGraph> (p), envelopeGraph);
    addSection ("Voice", voice, Palette::teal);
    addWidgets (*this, voiceWidgets);
    addSection ("Character", character, Palette::red);
    addWidgets (*this, characterWidgets);
    addSection ("Space", space, Palette::teal);
    addWidgets (*this, spaceWidgets);
    addSection ("Quick guide", guide, Palette::panelLight);
    addView (makeNote (guideLines, Fonts::guideText(), Palette::text.withAlpha (0.85f), juce::Justification::topLeft), guideText);
    addSection ("Scope", scope, Palette::panelLight);
    addView (std::make_unique<Scope> (p), scopeView);
}
} // namespace kvui
