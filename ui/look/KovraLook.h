#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
// The one look of the editor: JUCE's dark V4 scheme recoloured with the palette, and the
// knobs, buttons, combo boxes, menus, tooltips, alerts and window title bars drawn its own
// way. Everything JUCE draws for the editor goes through it. Message thread.
class KovraLook : public juce::LookAndFeel_V4
{
public:
    KovraLook();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertWindowButtonHeight() override { return 30; }
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    // The text may run up to the arrow: narrow boxes ("Velocity" on the MOD page, 76 px) would
    // otherwise cut their choices short ("As Pl...").
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
};

// The face of a dialog box, alert or the BANKS page's own: a raised gradient, a red and a teal
// band across the top and a dark frame.
void drawDialogFace (juce::Graphics& g, juce::Rectangle<int> box);

// The process's one KovraLook, built on first use and kept until the module unloads; every
// editor of every instance draws with it. Message thread.
KovraLook& getSharedLook();
} // namespace kvui
