/*
 * Gives JUCE's standard widgets the editor's colours, fonts and shapes. The constructor fills in
 * colour ids, which JUCE's own drawing and some methods here look up; JUCE then calls the
 * overrides whenever a widget is laid out or painted. Several overrides take their colours
 * straight from Palette, so changing an id in the table doesn't change what those draw. The dialog
 * face is a free function, which lets other boxes share the look of the alerts.
 */
#include "KovraLook.h"

#include "Fonts.h"
#include "KovraWindowButton.h"
#include "Palette.h"

namespace kvui
{
KovraLook::KovraLook()
{
    // These are defaults: a colour set on a component itself still wins when it is looked up with
    // findColour. The last entry has zero alpha, so labels get no outline.
    const std::pair<int, juce::Colour> scheme[] = {
        { juce::Slider::textBoxTextColourId, Palette::textBright },
        { juce::ComboBox::backgroundColourId, Palette::well },
        { juce::ComboBox::textColourId, Palette::text },
        { juce::ComboBox::arrowColourId, Palette::teal },
        { juce::ComboBox::outlineColourId, Palette::panelLight },
        { juce::PopupMenu::backgroundColourId, Palette::panel },
        { juce::PopupMenu::textColourId, Palette::textBright },
        { juce::PopupMenu::highlightedBackgroundColourId, Palette::teal },
        { juce::TextButton::buttonColourId, Palette::panelLight },
        { juce::TextButton::buttonOnColourId, Palette::teal },
        { juce::TextButton::textColourOffId, Palette::text },
        { juce::TextButton::textColourOnId, Palette::title },
        { juce::Label::textColourId, Palette::textBright },
        { juce::ListBox::backgroundColourId, Palette::well },
        { juce::AlertWindow::backgroundColourId, Palette::panel },
        { juce::AlertWindow::textColourId, Palette::text },
        { juce::AlertWindow::outlineColourId, Palette::well },
        { juce::TextEditor::backgroundColourId, Palette::well },
        { juce::TextEditor::textColourId, Palette::text },
        { juce::TextEditor::outlineColourId, Palette::panelLight },
        { juce::TextEditor::focusedOutlineColourId, Palette::teal },
        { juce::TextEditor::highlightColourId, Palette::teal.withAlpha (0.5f) },
        { juce::CaretComponent::caretColourId, Palette::text },
        { juce::TooltipWindow::backgroundColourId, Palette::graphBackground },
        { juce::TooltipWindow::textColourId, Palette::text },
        { juce::TooltipWindow::outlineColourId, Palette::panelLight },
        { juce::ScrollBar::thumbColourId, Palette::teal.withAlpha (0.7f) },
        { juce::ResizableWindow::backgroundColourId, Palette::background },
        { juce::DocumentWindow::textColourId, Palette::text },
        { juce::PopupMenu::headerTextColourId, Palette::gold },
        { juce::HyperlinkButton::textColourId, Palette::gold },
        { juce::Slider::textBoxBackgroundColourId, Palette::well },
        { juce::Slider::textBoxOutlineColourId, Palette::panelLight },
        { juce::Label::outlineColourId, juce::Colour (0x00000000) },
    };
    for (const auto& [id, colour] : scheme)
        setColour (id, colour);
}

void KovraLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                      bool highlighted, bool down)
{
    const bool on = button.getToggleState();
    // Looked up by id rather than taken from the unnamed colour argument, so that the toggle state
    // alone picks between the two ids and a button's own setColour still counts.
    auto base = button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    if (highlighted)
        base = base.brighter (0.15f);
    // Applied on top of the highlight, not instead of it: a button pressed under the mouse is
    // first brightened, then darkened.
    if (down)
        base = base.darker (0.2f);

    // The shadow is the same shape 1.5 px lower and has to be drawn first; the face then covers
    // all of it but a strip along the bottom. The 1 px inset leaves room for that strip within the
    // button.
    const auto r = button.getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (Palette::well);
    g.fillRoundedRectangle (r.translated (0.0f, 1.5f), 3.0f);
    g.setGradientFill (juce::ColourGradient::vertical (base.brighter (0.12f), r.getY(), base.darker (0.15f), r.getBottom()));
    g.fillRoundedRectangle (r, 3.0f);

    if (on)
    {
        g.setColour (Palette::lamp);
        g.fillEllipse (r.getX() + 5.0f, r.getCentreY() - 2.5f, 5.0f, 5.0f);
    }
}

juce::Font KovraLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return Fonts::textButton (buttonHeight);
}

void KovraLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                              juce::TextLayout& textLayout)
{
    // Fills the whole window, so it must come before the text.
    drawDialogFace (g, alert.getLocalBounds());
    g.setColour (Palette::text);
    textLayout.draw (g, textArea.toFloat());
}

juce::Font KovraLook::getAlertWindowTitleFont() { return Fonts::alertTitle(); }
juce::Font KovraLook::getAlertWindowMessageFont() { return Fonts::alertMessage(); }
juce::Font KovraLook::getAlertWindowFont() { return Fonts::alertMessage(); }

void KovraLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (Palette::panel);
    g.setColour (Palette::well);
    g.drawRect (0, 0, width, height, 1);
}

void KovraLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    // Half a pixel of inset keeps the 1 px outline inside the box: at a width of 100 its centre
    // line runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)).reduced (0.5f);
    g.setColour (Palette::well);
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (Palette::panelLight);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    const float w = static_cast<float> (width), mid = static_cast<float> (height) / 2.0f;
    juce::Path arrow;
    // A downward triangle 8 px wide and 5 high, placed from the right edge alone; the button area
    // JUCE passes is not used. At a width of 100 it spans x 82 to 90 with its tip at 86.
    arrow.addTriangle (w - 18.0f, mid - 2.0f, w - 10.0f, mid - 2.0f, w - 14.0f, mid + 3.0f);
    g.setColour (Palette::teal);
    g.fillPath (arrow);
}

juce::Font KovraLook::getComboBoxFont (juce::ComboBox&)
{
    return Fonts::comboBox();
}

// The label starts at 1 and is 20 px narrower than the box, so it ends 1 px short of the arrow: at
// 81 against 82 for a width of 100. Change the two together.
void KovraLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // drawComboBox's arrow starts 18 px from the right edge.
    label.setBounds (1, 1, box.getWidth() - 20, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

// Draws from back to front: the dark track, the coloured value arc, the knob's body, then the
// pointer. In a 46 x 46 area the radius is 20, the arc's 18 and the body's 14; the 3.5 px stroke
// covers 16.25 to 19.75, so it stays inside the bounds and clear of the body.
void KovraLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (3.0f);
    const float radius = juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f;
    const auto centre = bounds.getCentre();
    // True only when zero lies strictly inside the range: -50 to 50 counts, 0 to 100 doesn't.
    const bool bipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    const float arcRadius = radius - 2.0f;
    const juce::PathStrokeType stroke (3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (Palette::well);
    g.strokePath (track, stroke);

    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // A bipolar knob fills from the middle of its sweep, others from the start. With angles from
    // -2 to 2 and sliderPos 0.25 the angle is -1: bipolar, the arc runs from -1 to 0; otherwise
    // from -2 to -1.
    const float reference = bipolar ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;
    if (angle != reference)  // at the reference the arc has no length, and no cap is drawn
    {
        juce::Path value;
        // Ordered by size because a bipolar value can lie on either side of the reference.
        value.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, juce::jmin (reference, angle),
                             juce::jmax (reference, angle), true);
        // Asks whether this slider has a colour of its own; findColour alone would otherwise
        // return the look's default instead of teal.
        g.setColour (slider.isColourSpecified (juce::Slider::rotarySliderFillColourId)
                         ? slider.findColour (juce::Slider::rotarySliderFillColourId)
                         : Palette::teal);
        g.strokePath (value, stroke);
    }

    const float r = radius - 6.0f;
    g.setGradientFill (juce::ColourGradient::vertical (Palette::knobBodyTop, centre.y - r, Palette::knobBodyBottom, centre.y + r));
    g.fillEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
    g.setColour (Palette::knobOutline);
    g.drawEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, 1.2f);

    juce::Path pointer;
    // Built around the origin, pointing up along negative y, which is angle 0 for the arcs too.
    // For r = 14 it reaches from 12 px to about 4.3 px from the centre.
    pointer.addRoundedRectangle (-1.4f, -(r - 2.0f), 2.8f, 0.55f * r, 1.2f);
    g.setColour (Palette::text);
    // Rotation has to come before the translation, as it turns about the origin; the other way
    // round the pointer would swing away from the knob.
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centre));
}

void KovraLook::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (Palette::graphBackground);
    g.setColour (Palette::panelLight);
    g.drawRect (0, 0, width, height, 1);
    g.setFont (Fonts::tooltip());
    g.setColour (Palette::text);
    // At most four lines. A minimum scale of 0 makes JUCE use its default limit for squeezing
    // text.
    g.drawFittedText (text, 6, 2, width - 12, height - 4, juce::Justification::centredLeft, 4, 0.0f);
}

void KovraLook::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                            int titleSpaceX, int titleSpaceW, const juce::Image*, bool)
{
    g.setGradientFill (juce::ColourGradient::vertical (Palette::panelLight, 0.0f, Palette::background, static_cast<float> (h)));
    g.fillAll();
    g.setColour (Palette::red);
    // Painted over the gradient, as the lowest 2 px of the bar.
    g.fillRect (0, h - 2, w, 2);
    g.setColour (Palette::text);
    g.setFont (Fonts::windowTitle (h));
    g.drawText (window.getName(), titleSpaceX, 0, titleSpaceW, h, juce::Justification::centred, true);
}

juce::Button* KovraLook::createDocumentWindowButton (int buttonType)
{
    // The window takes ownership of the button and deletes it.
    return new KovraWindowButton (buttonType);
}

// Each layer covers part of the one before, so the order matters. The red band takes the top 4 px
// and the teal one the next 3; the 2 px frame, drawn inside the box, then hides the upper half of
// the red. Contents should start at least 7 px down to stay clear of the bands.
void drawDialogFace (juce::Graphics& g, juce::Rectangle<int> box)
{
    const auto b = box.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (Palette::panelLight, b.getY(), Palette::background, b.getBottom()));
    g.fillRect (b);
    g.setColour (Palette::red);
    g.fillRect (box.getX(), box.getY(), box.getWidth(), 4);
    g.setColour (Palette::teal);
    g.fillRect (box.getX(), box.getY() + 4, box.getWidth(), 3);
    g.setColour (Palette::well);
    g.drawRect (b, 2.0f);
}

KovraLook& getSharedLook()
{
    // Made on the first call and kept until the program ends, so callers share one object, must
    // not delete it, and see any colour changed on it everywhere it is used.
    static KovraLook look;
    return look;
}
} // namespace kvui
