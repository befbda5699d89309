/*
 * Checks the finished sound pages inside a real editor: where widgets and sections sit, and how
 * the pages and the processor keep each other up to date. Two tables list the expected layout, and
 * a final count per page makes an unlisted knob, choice or section fail as well. The behaviour
 * tests change a parameter, from the test or from another thread, run a timer callback by hand and
 * then read the widgets; or they work a widget and read the parameter. Gesture counts show whether
 * the host was told.
 */
#include "UiTestSupport.h"

#include "ui/KovraPages.h"
#include "ui/framework/DxKnob.h"
#include "ui/pages/AnalogPage.h"
#include "ui/pages/DxEnvGraph.h"
#include "ui/pages/EnvGraph.h"
#include "ui/pages/FilterGraph.h"
#include "ui/pages/LfoGraph.h"
#include "ui/pages/Scope.h"

#include "processor/GlobalControls.h"

#include <gtest/gtest.h>

#include <thread>

using uitest::EditorRig;

namespace
{
// Indices into the pages, in the order of the tabs: FM is 0, WAVES 2 and BANKS 7, and those three
// are not tested here.
constexpr int kEasy = 1, kFilter = 3, kAnalog = 4, kMod = 5, kFx = 6;

// Returns the first match in child order, so it names a view clearly only while a page has one of
// that type. The result is a plain Component, as the layout test needs nothing but its bounds.
template <typename T>
juce::Component* childOfType (kvui::XPage& page)
{
    for (auto* child : page.getChildren())
        if (dynamic_cast<T*> (child) != nullptr)
            return child;
    return nullptr;
}

// A page's widget by what it shows: an extended parameter's code, a DX knob's label, a
// button's text, the start of a text, or a view's class.
juce::Component* find (kvui::XPage& page, const juce::String& what)
{
    // The parameter codes are tried first and compared whole. They are padded with blanks to four
    // characters, so the table has to write "MFB " and "FEA "; without the blank nothing would be
    // found.
    for (auto* knob : page.getKnobs())
        if (what == getExtendedParameterInfo (knob->parameterIndex).code)
            return knob;
    for (auto* choice : page.getChoices())
        if (what == getExtendedParameterInfo (choice->parameterIndex).code)
            return choice;
    // The view names are matched exactly as well, so "EnvGraph" can't pick up a DxEnvGraph. They
    // come before the texts, so that "Scope" gives the view and not a label that begins with that
    // word.
    if (what == "DxEnvGraph")
        return childOfType<kvui::DxEnvGraph> (page);
    if (what == "Scope")
        return childOfType<kvui::Scope> (page);
    if (what == "FilterGraph")
        return childOfType<kvui::FilterGraph> (page);
    if (what == "EnvGraph")
        return childOfType<kvui::EnvGraph> (page);
    if (what == "LfoGraph")
        return childOfType<kvui::LfoGraph> (page);
    // What is left is searched in child order and the first hit wins. A DX knob or a button must
    // match its whole text, while a label needs only the beginning, which keeps the long hint
    // texts out of the table.
    for (auto* child : page.getChildren())
    {
        if (auto* dx = dynamic_cast<kvui::DxKnob*> (child); dx != nullptr && dx->label == what)
            return dx;
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == what)
            return button;
        // Every text starts with an empty string, so without the isNotEmpty test an empty request
        // would return the page's first label.
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && what.isNotEmpty() && label->getText().startsWith (what))
            return label;
    }
    return nullptr;
}

juce::String labelOf (juce::Component* c)
{
    // Only extended-parameter knobs and choices give a label here. DX knobs, buttons, hints and
    // views return an empty one, which the layout test expects for them and uses to leave them out
    // of its count.
    if (auto* knob = dynamic_cast<kvui::XKnob*> (c))
        return knob->label;
    if (auto* choice = dynamic_cast<kvui::XChoice*> (c))
        return choice->label;
    return {};
}

kvui::XKnob* knobOf (kvui::XPage& page, int row)
{
    // Searches by the parameter's row, as a label such as "Attack" or "Decay" turns up on several
    // pages. The caller has to test for null before using the result.
    for (auto* knob : page.getKnobs())
        if (knob->parameterIndex == row)
            return knob;
    return nullptr;
}
} // namespace

TEST (SoundPages, WidgetsSitAtTheirPlaces)
{
    struct Case
    {
        int page;
        const char* what;
        const char* label;  // of a knob or choice
        // Relative to the page, not to the section that surrounds the widget.
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {
        { kEasy, "MBRT", "Brightness", { 14, 32, 70, 80 } },
        { kEasy, "MHRM", "Harmonic", { 84, 32, 70, 80 } },
        { kEasy, "MTIM", "Mod Env", { 154, 32, 70, 80 } },
        { kEasy, "MFB ", "Feedback", { 224, 32, 70, 80 } },
        { kEasy, "MATK", "Attack", { 318, 32, 70, 80 } },
        { kEasy, "MDEC", "Decay", { 318, 112, 70, 80 } },
        { kEasy, "MSUS", "Sustain", { 398, 32, 70, 80 } },
        { kEasy, "MREL", "Release", { 398, 112, 70, 80 } },
        { kEasy, "VPLY", "Voices", { 18, 152, 70, 80 } },
        { kEasy, "VUNI", "Unison", { 112, 152, 70, 80 } },
        { kEasy, "VDET", "Detune", { 206, 152, 70, 80 } },
        { kEasy, "VWID", "Width", { 60, 238, 70, 80 } },
        { kEasy, "VDRF", "Drift", { 160, 238, 70, 80 } },
        { kEasy, "CBAS", "Body", { 330, 282, 70, 80 } },
        { kEasy, "CTRB", "Air", { 430, 282, 70, 80 } },
        { kEasy, "CDRV", "Drive", { 530, 282, 70, 80 } },
        { kEasy, "CTUB", "Tube", { 630, 282, 70, 80 } },
        { kEasy, "COUT", "Master", { 740, 282, 70, 80 } },
        { kEasy, "CHMX", "Chorus", { 18, 362, 70, 80 } },
        { kEasy, "DLMX", "Delay", { 112, 362, 70, 80 } },
        { kEasy, "RVMX", "Reverb", { 206, 362, 70, 80 } },
        { kEasy, "DxEnvGraph", "", { 478, 30, 374, 214 } },
        { kEasy, "BRIGHTNESS raises", "", { 316, 400, 538, 170 } },
        { kEasy, "Scope", "", { 14, 478, 280, 90 } },

        { kFilter, "FMOD", "Mode", { 18, 30, 130, 38 } },
        { kFilter, "FCUT", "Cutoff", { 160, 28, 70, 80 } },
        { kFilter, "FRES", "Resonance", { 250, 28, 70, 80 } },
        { kFilter, "FDRV", "Drive", { 340, 28, 70, 80 } },
        { kFilter, "FKEY", "Key Track", { 70, 116, 70, 80 } },
        { kFilter, "FENV", "Env Amount", { 160, 116, 70, 80 } },
        { kFilter, "FVEL", "Velocity", { 250, 116, 70, 80 } },
        { kFilter, "FEA ", "Attack", { 18, 332, 70, 80 } },
        { kFilter, "FED ", "Decay", { 98, 332, 70, 80 } },
        { kFilter, "FES ", "Sustain", { 178, 332, 70, 80 } },
        { kFilter, "FER ", "Release", { 258, 332, 70, 80 } },
        { kFilter, "FECA", "A Curve", { 18, 430, 70, 80 } },
        { kFilter, "FECD", "D Curve", { 98, 430, 70, 80 } },
        { kFilter, "FECR", "R Curve", { 178, 430, 70, 80 } },
        { kFilter, "Gold curve", "", { 18, 206, 400, 40 } },
        { kFilter, "FilterGraph", "", { 446, 30, 404, 262 } },
        { kFilter, "EnvGraph", "", { 350, 330, 500, 236 } },

        { kAnalog, "ALVL", "Level", { 16, 30, 70, 80 } },
        { kAnalog, "Saw", "", { 100, 34, 94, 30 } },
        { kAnalog, "Pulse", "", { 198, 34, 94, 30 } },
        { kAnalog, "Triangle", "", { 296, 34, 94, 30 } },
        { kAnalog, "Super Saw", "", { 394, 34, 94, 30 } },
        { kAnalog, "Sync", "", { 492, 34, 94, 30 } },
        { kAnalog, "X-Mod", "", { 590, 34, 94, 30 } },
        { kAnalog, "APW ", "Color", { 100, 76, 70, 80 } },
        { kAnalog, "ACT2", "Ctrl 2", { 180, 76, 70, 80 } },
        { kAnalog, "AMLF", "PWM LFO", { 280, 76, 70, 80 } },
        { kAnalog, "AMRT", "LFO Rate", { 360, 76, 70, 80 } },
        { kAnalog, "AMEN", "Color Env", { 440, 76, 70, 80 } },
        { kAnalog, "AOCT", "Octave", { 540, 76, 70, 80 } },
        { kAnalog, "ADET", "Detune", { 620, 76, 70, 80 } },
        { kAnalog, "ANOI", "Noise", { 700, 76, 70, 80 } },
        { kAnalog, "ASUB", "Sub Level", { 16, 160, 70, 80 } },
        { kAnalog, "ASTY", "Sub Type", { 100, 172, 150, 38 } },
        { kAnalog, "COLOR changes", "", { 270, 166, 584, 80 } },
        { kAnalog, "AENM", "Envelope", { 18, 280, 160, 38 } },
        { kAnalog, "Same curves", "", { 190, 282, 236, 36 } },
        { kAnalog, "AEA ", "Attack", { 18, 324, 70, 80 } },
        { kAnalog, "AED ", "Decay", { 98, 324, 70, 80 } },
        { kAnalog, "AES ", "Sustain", { 178, 324, 70, 80 } },
        { kAnalog, "AER ", "Release", { 258, 324, 70, 80 } },
        { kAnalog, "EnvGraph", "", { 16, 410, 408, 158 } },
        { kAnalog, "AFMD", "Mode", { 448, 280, 130, 38 } },
        { kAnalog, "AFCT", "Cutoff", { 448, 324, 70, 80 } },
        { kAnalog, "AFRS", "Resonance", { 528, 324, 70, 80 } },
        { kAnalog, "AFEV", "Env Amount", { 608, 324, 70, 80 } },
        { kAnalog, "AFKT", "Key Track", { 688, 324, 70, 80 } },
        { kAnalog, "FilterGraph", "", { 446, 410, 404, 158 } },
        { kAnalog, "The cutoff follows", "", { 592, 278, 262, 40 } },

        { kMod, "VBRT", "Rate", { 18, 34, 70, 80 } },
        { kMod, "VBDP", "Depth", { 112, 34, 70, 80 } },
        { kMod, "VBDL", "Delay", { 206, 34, 70, 80 } },
        { kMod, "VBWH", "Mod Wheel", { 300, 34, 70, 80 } },
        { kMod, "Delay = fade-in", "", { 18, 124, 400, 40 } },
        { kMod, "L2RT", "Rate", { 448, 34, 70, 80 } },
        { kMod, "L2SH", "Shape", { 530, 40, 110, 38 } },
        { kMod, "L2FL", "> Filter", { 448, 124, 70, 80 } },
        { kMod, "L2TR", "> Tremolo", { 548, 124, 70, 80 } },
        { kMod, "L2PN", "> Pan", { 648, 124, 70, 80 } },
        { kMod, "LfoGraph", "", { 660, 32, 190, 80 } },
        { kMod, "CUTOFF", "", { 470, 334, 70, 70 } },
        { kMod, "RESONANCE", "", { 560, 334, 70, 70 } },
        { kMod, "LP 24 on the whole mix.", "", { 650, 344, 200, 40 } },
        { kMod, "ARON", "Arp", { 18, 232, 90, 38 } },
        { kMod, "ARMD", "Pattern", { 118, 232, 150, 38 } },
        { kMod, "ARRT", "Rate (tempo)", { 278, 232, 140, 38 } },
        { kMod, "AROC", "Octaves", { 18, 284, 70, 80 } },
        { kMod, "ARGT", "Gate", { 98, 284, 70, 80 } },
        { kMod, "ARSW", "Swing", { 178, 284, 70, 80 } },
        { kMod, "ARLT", "Latch", { 268, 290, 70, 38 } },
        { kMod, "ARVL", "Velocity", { 346, 290, 76, 38 } },
        { kMod, "The arpeggio uses", "", { 16, 380, 410, 90 } },

        { kFx, "CHRT", "Rate", { 30, 34, 70, 80 } },
        { kFx, "CHDP", "Depth", { 160, 34, 70, 80 } },
        { kFx, "DLTM", "Time", { 298, 34, 70, 80 } },
        { kFx, "DLSY", "Sync", { 378, 40, 90, 38 } },
        { kFx, "DLFB", "Feedback", { 480, 34, 70, 80 } },
        { kFx, "DLDP", "Damping", { 560, 34, 70, 80 } },
        { kFx, "DLPP", "Ping-Pong", { 646, 40, 90, 38 } },
        { kFx, "RVSZ", "Size", { 30, 174, 70, 80 } },
        { kFx, "RVDP", "Damping", { 130, 174, 70, 80 } },
        { kFx, "RVWD", "Width", { 230, 174, 70, 80 } },
        { kFx, "RVPD", "Pre-delay", { 330, 174, 70, 80 } },
        { kFx, "CWID", "St. Width", { 440, 174, 70, 80 } },
        { kFx, "VOLUME", "", { 506, 174, 66, 80 } },
        { kFx, "CLIM", "Limiter", { 578, 186, 64, 38 } },
        { kFx, "CLGN", "Lim Gain", { 646, 174, 70, 80 } },
        { kFx, "CLCL", "Ceiling", { 714, 174, 70, 80 } },
        { kFx, "CLRL", "Release", { 782, 174, 70, 80 } },
        { kFx, "Scope", "", { 16, 310, 834, 254 } },
    };

    EditorRig rig;
    auto* pages = rig.editor().getPages();
    // Hints are found by their text, so every page must be refreshed before the first search. The
    // refresh is called directly because only one page at a time is the current one.
    for (int page : { kEasy, kFilter, kAnalog, kMod, kFx })
        pages->getPage (page)->refresh();  // the hints show their texts
    int widgets[kvui::KovraPages::kNumPages] {};
    for (const auto& c : cases)
    {
        auto& page = *pages->getPage (c.page);
        auto* widget = find (page, c.what);
        // An ASSERT, as the next lines use the pointer; a missing widget ends the test here and
        // names its page and key.
        ASSERT_NE (widget, nullptr) << c.page << " " << c.what;
        EXPECT_EQ (widget->getBounds(), c.bounds) << c.page << " " << c.what;
        EXPECT_EQ (labelOf (widget), c.label) << c.page << " " << c.what;
        // Counts the rows that stand for a knob or choice of the page. The others are found by
        // text or class and are not in getKnobs or getChoices, so counting them would spoil the
        // comparison below.
        if (juce::String (c.label).isNotEmpty())
            ++widgets[c.page];
    }
    // The table proves that each listed widget exists; equal totals then prove that the page has
    // no further knob or choice. A new one therefore needs a row above, even if its place doesn't
    // matter.
    for (int page : { kEasy, kFilter, kAnalog, kMod, kFx })  // and no widget besides
        EXPECT_EQ (pages->getPage (page)->getKnobs().size() + pages->getPage (page)->getChoices().size(), widgets[page]) << page;

    // The volume knob overlaps the width knob by four pixels and lies on top.
    auto& fx = *pages->getPage (kFx);
    // JUCE keeps siblings in painting order and looks for the one under the mouse from the top
    // down. The width knob ends at 440 + 70 = 510 and the volume knob starts at 506, so the higher
    // index gives the shared strip to the volume.
    EXPECT_GT (fx.getIndexOfChildComponent (find (fx, "VOLUME")), fx.getIndexOfChildComponent (find (fx, "CWID")));
}

TEST (SoundPages, SectionsHaveTheirTitlesPlacesAndColours)
{
    struct Case
    {
        int page;
        const char* title;
        juce::Rectangle<int> bounds;
        uint32_t colour;
    };
    constexpr uint32_t red = 0xff8e2f3c, teal = 0xff4d9f97, grey = 0xff4a423b;
    // The rows of a page must stand in the order in which the page holds its sections, as they are
    // matched by position. Neighbours share their edges, which helps when changing a number: on
    // the EASY page the left column ends at 4 + 300 = 304, where the right one begins, and that
    // one ends at 304 + 558 = 862. Both columns reach down to 576, as 454 + 122 and 374 + 202.
    const Case cases[] = {
        { kEasy, "Timbre", { 4, 4, 300, 120 }, red },
        { kEasy, "Amp Envelope (all carriers)", { 304, 4, 558, 250 }, teal },
        { kEasy, "Voice", { 4, 124, 300, 210 }, teal },
        { kEasy, "Character", { 304, 254, 558, 120 }, red },
        { kEasy, "Space", { 4, 334, 300, 120 }, teal },
        { kEasy, "Quick guide", { 304, 374, 558, 202 }, grey },
        { kEasy, "Scope", { 4, 454, 300, 122 }, grey },
        { kFilter, "Filter (per voice, stereo)", { 4, 4, 430, 300 }, red },
        { kFilter, "Response", { 434, 4, 428, 300 }, teal },
        { kFilter, "Filter Envelope", { 4, 304, 858, 272 }, teal },
        { kAnalog, "Analog layer - oscillator (classic subtractive style)", { 4, 4, 858, 250 }, red },
        { kAnalog, "Analog envelope", { 4, 254, 430, 322 }, teal },
        { kAnalog, "Analog filter (only the analog layer)", { 434, 254, 428, 322 }, red },
        { kMod, "Vibrato (independent of the DX7 LFO)", { 4, 4, 430, 200 }, red },
        { kMod, "LFO 2", { 434, 4, 428, 300 }, teal },
        { kMod, "Global filter", { 434, 304, 428, 150 }, red },
        { kMod, "Arpeggiator", { 4, 204, 430, 372 }, grey },
        { kFx, "Chorus", { 4, 4, 280, 140 }, teal },
        { kFx, "Delay", { 284, 4, 578, 140 }, red },
        { kFx, "Reverb", { 4, 144, 430, 140 }, teal },
        { kFx, "Output + limiter", { 434, 144, 428, 140 }, red },
        { kFx, "Output scope", { 4, 284, 858, 292 }, grey },
    };
    EditorRig rig;
    auto* pages = rig.editor().getPages();
    int index[kvui::KovraPages::kNumPages] {};
    for (const auto& c : cases)
    {
        const auto& sections = pages->getPage (c.page)->getSections();
        // Each page has its own counter, so a row is compared with the next section of its page.
        // After the loop the counter holds the number of rows for that page, which the last check
        // compares with the number of sections.
        const int i = index[c.page]++;
        // Guards the access that follows: a page with fewer sections than rows stops the test
        // here.
        ASSERT_LT (i, sections.size()) << c.title;
        EXPECT_EQ (sections[i].title, c.title);
        EXPECT_EQ (sections[i].bounds, c.bounds) << c.title;
        EXPECT_EQ (sections[i].colour.getARGB(), c.colour) << c.title;
    }
    for (int page : { kEasy, kFilter, kAnalog, kMod, kFx })
        EXPECT_EQ (pages->getPage (page)->getSections().size(), index[page]) << page;
}

// "Follow FM" dims and disables the four envelope knobs and the graph: a drag on the graph
// then writes nothing and tells the host nothing.
TEST (SoundPages, AnalogEnvelopeFollowsItsMode)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto* pages = rig.editor().getPages();
    pages->setCurrentPage (kAnalog);
    // The cast to a reference throws if the page at this index has another type, so the test fails
    // at once and never works with a wrong object.
    auto& analog = dynamic_cast<kvui::AnalogPage&> (*pages->getPage (kAnalog));
    ASSERT_EQ (analog.getEnvelopeKnobs().size(), 4);

    struct Case
    {
        int mode;
        float alpha;
        const char* hint;
    };
    // The mode starts as "follow" and then goes to "own", so the second row also shows that the
    // dimming is taken back and the widgets are enabled again.
    const Case cases[] = {
        { 0, 0.35f, "Same curves as the FM sound\n(carrier envelopes, FM tab)." },
        { 1, 1.0f, "Own ADSR below." },
    };
    for (const auto& c : cases)
    {
        p.setExtendedParameter (xparam::AENM, c.mode);
        // Put back in each round to a value that is neither end of the range, so that a drag that
        // was ignored (20) can be told from one that was clamped (127).
        p.setExtendedParameter (xparam::AEA, 20);
        pages->timerCallback();
        const bool own = c.mode == 1;
        for (auto* knob : analog.getEnvelopeKnobs())
        {
            // Eight bits can't hold 0.35 exactly: the nearest steps are 89 / 255 = 0.349 and 90 /
            // 255 = 0.353. The tolerance of 0.005 is a little more than one step of 1 / 255.
            EXPECT_NEAR (knob->getAlpha(), c.alpha, 0.005f) << knob->label;  // kept in 8 bits
            EXPECT_EQ (knob->isEnabled(), own) << knob->label;
        }
        auto& graph = analog.getEnvelopeGraph();
        EXPECT_NEAR (graph.getAlpha(), c.alpha, 0.005f);
        EXPECT_EQ (graph.isEnabled(), own);
        EXPECT_EQ (analog.getEnvelopeHint().getText(), c.hint);

        uitest::Gestures gestures (p, uitest::hostIndexOfRow (p, xparam::AEA));
        const auto at = graph.currentPositions();
        // The mouse handlers are called directly, so nothing stands between the event and the
        // graph: when disabled, it must itself refuse to start the drag.
        graph.mouseDown (uitest::mouseAt (graph, at.xA, 8.0f));
        // The graph is 408 wide, 392 without its margins, and the attack takes at most 0.26 of
        // that, about 102 px. x = 400 is far beyond it, so an enabled graph ends at 127.
        graph.mouseDrag (uitest::mouseAt (graph, 400.0f, 8.0f));
        graph.mouseUp (uitest::mouseAt (graph, 400.0f, 8.0f));
        EXPECT_EQ (p.getExtendedParameter (xparam::AEA), own ? 127 : 20) << c.mode;
        // Refusing the value is not enough: a begin without a change would still look to the host
        // like a user taking hold of the control.
        EXPECT_EQ (gestures.begins, own ? 1 : 0) << c.mode;
    }
}

TEST (SoundPages, AnalogWaveButtonsWriteTheWaveAndLightOne)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto* pages = rig.editor().getPages();
    pages->setCurrentPage (kAnalog);
    auto& analog = dynamic_cast<kvui::AnalogPage&> (*pages->getPage (kAnalog));
    // The hints under the two knobs depend on the wave. These are the texts for the wave a new
    // processor starts with; the end of the test expects others for wave 3.
    EXPECT_EQ (analog.getColorHint(), "= Saw+Pulse");
    EXPECT_EQ (analog.getCtrl2Hint(), "= Pulse W.");

    uitest::Gestures gestures (p, uitest::hostIndexOfRow (p, xparam::AWAV));
    for (int twice = 0; twice < 2; ++twice)  // the current wave again still tells the host
    {
        auto& button = analog.getWaveButton (3);
        // JUCE must not flip the button itself: on the second click of the same wave it would
        // switch the light off, although the wave is still selected.
        EXPECT_FALSE (button.getClickingTogglesState());
        button.onClick();
        EXPECT_EQ (p.getExtendedParameter (xparam::AWAV), 3);
        // Goes over all the buttons, as the old wave's light has to go out when the new one comes
        // on.
        for (int j = 0; j < kvui::AnalogPage::kNumWaves; ++j)
            EXPECT_EQ (analog.getWaveButton (j).getToggleState(), j == 3) << j;
    }
    // Both clicks are counted, though the second left the value at 3.
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (analog.getColorHint(), "= Detune");
    EXPECT_EQ (analog.getCtrl2Hint(), "= Side Mix");
}

// A host writes from its own thread; the knob follows within a tick and sends nothing back.
// The global float knobs follow after the editor's refresh.
TEST (SoundPages, HostWritesReachTheKnobs)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto* pages = rig.editor().getPages();
    pages->setCurrentPage (kFilter);
    pages->timerCallback();
    auto* cutoff = knobOf (*pages->getPage (kFilter), xparam::FCUT);
    ASSERT_NE (cutoff, nullptr);
    // A new processor has the filter fully open. The write below goes to the other end of the
    // range, so a knob that did not follow can't pass by chance.
    EXPECT_EQ (cutoff->slider.getValue(), 127.0);

    uitest::Gestures gestures (p, uitest::hostIndexOfRow (p, xparam::FCUT));
    std::thread host ([&p] { p.setParameter (uitest::hostIndexOfRow (p, xparam::FCUT), 0.0f); });
    // Joining first makes the write complete before the tick reads it; the result then depends on
    // the tick and not on the timing of the threads.
    host.join();
    pages->timerCallback();
    EXPECT_EQ (cutoff->slider.getValue(), 0.0);
    // Moving the slider from the tick must not count as a user's move. Otherwise the host's own
    // automation would come back to it as a new edit.
    EXPECT_EQ (gestures.begins, 0);

    struct Case
    {
        int page;
        const char* knob;
        // Index into the processor's globalControls. The host's parameter number is a different
        // one and is taken from the control's own index field.
        int control;
        float value;
    };
    const Case cases[] = {
        { kMod, "CUTOFF", globalctl::kCutoff, 0.25f },
        { kMod, "RESONANCE", globalctl::kResonance, 0.75f },
        { kFx, "VOLUME", globalctl::kOutput, 0.5f },
    };
    std::thread automation ([&] {
        // All three writes are finished before the editor's single tick, so one pass has to bring
        // every one of these knobs up to date.
        for (const auto& c : cases)
            p.setParameter (p.globalControls[c.control]->index, c.value);
    });
    automation.join();
    // This is the editor's callback, not the one of the pages. The filter page is still the
    // current one, and the knobs on the MOD and FX pages have to follow all the same.
    rig.editor().timerCallback();
    for (const auto& c : cases)
    {
        auto* knob = dynamic_cast<kvui::DxKnob*> (find (*pages->getPage (c.page), c.knob));
        ASSERT_NE (knob, nullptr) << c.knob;
        // An exact comparison works because 0.25, 0.75 and 0.5 have exact binary forms, so the way
        // from float to double loses nothing. A value such as 0.1 would need a tolerance if it
        // were rounded on the way.
        EXPECT_EQ (knob->slider.getValue(), static_cast<double> (c.value)) << c.knob;
        EXPECT_EQ (knob->slider.getMaximum(), 1.0);
        // An interval of 0 makes a JUCE slider continuous, so it doesn't snap the host's value to
        // a step.
        EXPECT_EQ (knob->slider.getInterval(), 0.0);
    }
}
