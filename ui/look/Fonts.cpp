/*
 * Builds a new juce::Font on each call through two helpers, one for the default sans-serif
 * typeface and one for the monospaced one, so a change of typeface belongs in a helper and a
 * change of size in the function concerned. Nothing is cached or shared, and the functions can be
 * called in any order.
 */
#include "Fonts.h"

namespace kvui::Fonts
{
namespace
{
juce::Font sans (float height, int style = juce::Font::plain)
{
    return juce::Font (height, style);
}

juce::Font mono (float height, int style)
{
    // The name is JUCE's placeholder for the platform's monospaced typeface, resolved when the
    // font is used, so no particular font has to be installed.
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, style);
}
} // namespace

juce::Font label() { return sans (10.5f, juce::Font::bold); }
juce::Font value() { return sans (10.5f); }
juce::Font sectionTitle() { return sans (12.0f, juce::Font::bold); }
// Grows with the button until the cap: 20 px high gives 12, 30 px would give 18 and is held at 13.
juce::Font textButton (int buttonHeight) { return sans (juce::jmin (0.6f * static_cast<float> (buttonHeight), 13.0f), juce::Font::bold); }
juce::Font comboBox() { return sans (13.0f, juce::Font::bold); }
juce::Font alertTitle() { return sans (15.0f, juce::Font::bold); }
juce::Font alertMessage() { return sans (13.0f); }
juce::Font tooltip() { return sans (12.5f); }
// No cap here, so the title keeps growing with its bar: 20 px gives 11, 40 px gives 22.
juce::Font windowTitle (int titleBarHeight) { return sans (0.55f * static_cast<float> (titleBarHeight), juce::Font::bold); }
juce::Font displayLine1() { return mono (15.0f, juce::Font::bold); }
juce::Font displayLine2() { return mono (12.5f, juce::Font::plain); }
juce::Font caption() { return sans (9.5f, juce::Font::bold); }
juce::Font overlayTitle() { return sans (13.0f, juce::Font::bold); }
juce::Font overlayLabel() { return sans (11.0f, juce::Font::bold); }
juce::Font overlayText() { return sans (12.0f); }
juce::Font aboutTitle() { return sans (15.0f, juce::Font::bold); }
juce::Font aboutText() { return sans (12.5f); }
// The scale stretches the letters sideways only; the height stays 44.
juce::Font logo() { return sans (44.0f, juce::Font::bold).withHorizontalScale (1.08f); }
juce::Font tagLine() { return sans (8.5f, juce::Font::bold); }

juce::Font guideText() { return sans (12.5f); }
juce::Font pageHelpText() { return sans (12.0f); }
juce::Font noteText() { return sans (11.5f); }
juce::Font smallNote() { return sans (11.0f); }
juce::Font knobHint() { return sans (10.0f, juce::Font::bold); }
juce::Font graphCornerTitle() { return sans (11.0f, juce::Font::bold); }
juce::Font graphCaption() { return sans (10.0f); }
juce::Font graphAxis() { return sans (9.5f); }

juce::Font dxLabel() { return sans (10.0f, juce::Font::bold); }
juce::Font dxValue() { return sans (10.0f); }
// The cap is reached at a height of 25: 20 px gives 10, 40 px would give 20 and is held at 12.5.
juce::Font labelToggle (int buttonHeight) { return sans (juce::jmin (0.5f * static_cast<float> (buttonHeight), 12.5f), juce::Font::bold); }

juce::Font operatorName() { return sans (14.0f, juce::Font::bold); }
juce::Font operatorFrequency() { return sans (12.0f, juce::Font::bold); }
juce::Font graphTitle() { return sans (12.0f, juce::Font::bold); }
juce::Font graphNumber() { return sans (13.0f, juce::Font::bold); }
juce::Font graphLabel() { return sans (10.0f, juce::Font::bold); }
juce::Font graphNote() { return sans (9.5f); }
// Both weights share typeface and height, so a row that turns bold keeps its text size.
juce::Font listEntry (bool bold) { return mono (12.0f, bold ? juce::Font::bold : juce::Font::plain); }
juce::Font listName() { return sans (12.0f); }
juce::Font listTag() { return sans (9.5f, juce::Font::bold); }
juce::Font listCategory() { return sans (9.5f); }
juce::Font listHeading() { return sans (12.5f, juce::Font::bold); }
juce::Font dragHint() { return sans (12.0f, juce::Font::bold); }
juce::Font helpText() { return sans (11.0f); }
} // namespace kvui::Fonts
