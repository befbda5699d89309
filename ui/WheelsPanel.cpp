/*
 * Input, drawing and the processor meet in two cached values. A mouse event becomes a value
 * through wheels::Geometry and goes out with send; followProcessor then reads the processor back
 * into shownPitch and shownMod, and paint draws from those alone, so the wheels show what the
 * processor holds and not what the mouse asked for. The timer runs the same read for changes from
 * elsewhere. activeWheel carries a drag from mouseDown to mouseUp.
 */
#include "WheelsPanel.h"

#include "WheelGeometry.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
int rowOf (int wheel)
{
    return wheel == wheels::pitchWheel ? xparam::PWHL : xparam::MWHL;
}
} // namespace

WheelsPanel::WheelsPanel (VantuAudioProcessor* p) : processor (p)
{
    // Both shown values start at -1, outside either wheel's range, so this first read takes them
    // over before anything is painted.
    followProcessor();
    startTimerHz (kTimerHz);
}

WheelsPanel::~WheelsPanel()
{
    stopTimer();
    // The host may close the editor in the middle of a pitch drag: no mouse-up comes then, and
    // the pitch would stay bent for good.
    if (activeWheel == wheels::pitchWheel)
        send (wheels::pitchWheel, wheels::pitchCentre);
}

void WheelsPanel::followProcessor()
{
    const int pitch = processor->getExtendedParameter (xparam::PWHL);
    const int mod = processor->getExtendedParameter (xparam::MWHL);
    // Most of the 30 ticks a second can end here without a repaint.
    if (pitch == shownPitch && mod == shownMod)
        return;
    shownPitch = pitch;
    shownMod = mod;
    repaint();
}

void WheelsPanel::timerCallback()
{
    followProcessor();
}

void WheelsPanel::send (int wheel, int value)
{
    processor->extendedControls[rowOf (wheel)]->applyUiValue (value);
}

void WheelsPanel::mouseDown (const juce::MouseEvent& e)
{
    // The split is the middle of the panel and not the drawn slots, so a press in the gap also
    // picks a wheel: at a width of 62, x 30 is pitch and x 31 modulation.
    activeWheel = e.x >= getWidth() / 2 ? wheels::modWheel : wheels::pitchWheel;
    // A press alone already moves the wheel to the mouse.
    mouseDrag (e);
}

void WheelsPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (activeWheel < 0)
        return;
    // A drag stays on the wheel it started on, wherever the mouse goes.
    if (const auto q = wheels::Geometry (getWidth(), getHeight()).travelAt (e.position.y))
        send (activeWheel, activeWheel == wheels::pitchWheel ? wheels::pitchAt (*q) : wheels::modAt (*q));
    followProcessor();
}

void WheelsPanel::mouseUp (const juce::MouseEvent&)
{
    if (activeWheel == wheels::pitchWheel)
        send (wheels::pitchWheel, wheels::pitchCentre);
    // Cleared after the centre is sent; the destructor reads it to tell whether a pitch drag is
    // still open.
    activeWheel = -1;
    followProcessor();
}

void WheelsPanel::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    const wheels::Geometry geometry (getWidth(), getHeight());

    for (int wheel : { wheels::pitchWheel, wheels::modWheel })
    {
        const bool pitch = wheel == wheels::pitchWheel;
        const float position = pitch ? wheels::pitchPosition (shownPitch) : wheels::modPosition (shownMod);

        g.setColour (Palette::wheelSlot);
        g.fillRoundedRectangle (geometry.slot (wheel), 3.0f);

        // A lit cylinder.
        const auto body = geometry.body (wheel);
        juce::ColourGradient shading (Palette::wheelBodyLeft, body.getX(), 0.0f, Palette::wheelBodyRight, body.getRight(), 0.0f, false);
        shading.addColour (0.45, Palette::wheelBodyLit);
        g.setGradientFill (shading);
        g.fillRoundedRectangle (body, 2.0f);

        g.setColour (Palette::shadow.withAlpha (0.35f));
        // firstRib wraps the turn at the rib spacing. At the centre 0.5 * 40 = 20, less three
        // spacings of 6, leaves 2, so the ribs start at y 10 and go on at 16 and 22.
        for (float y = geometry.firstRib (position); y < body.getBottom(); y += wheels::ribSpacing)
            g.drawHorizontalLine (static_cast<int> (y), body.getX() + 1.0f, body.getRight() - 1.0f);

        g.setColour (pitch ? Palette::teal.brighter (0.3f) : Palette::gold);
        g.fillRoundedRectangle (geometry.marker (wheel, position), 1.5f);

        g.setColour (Palette::text);
        g.setFont (Fonts::caption());
        g.drawText (pitch ? "PITCH" : "MOD", geometry.label (wheel), juce::Justification::centred, true);
    }
}
} // namespace kvui
