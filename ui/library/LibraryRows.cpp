/*
 * Paints single rows for three lists, holding no state between calls. Each painter fills the row's
 * background first when it is marked, then draws its text over it from left to right, setting
 * colour and font before each piece because the Graphics context keeps the last ones set. The two
 * patch lists share numberedName, so their numbers look alike.
 */
#include "LibraryRows.h"

#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"

namespace kvui::LibraryRows
{
namespace
{
constexpr float kHighlightAlpha = 0.5f;
constexpr float kCurrentAlpha = 0.7f;
constexpr float kTagBrightness = 0.4f;
constexpr float kOtherTagAlpha = 0.75f;
constexpr float kContentsCategoryAlpha = 0.7f, kBankCategoryAlpha = 0.8f;
// With its centre at x 12 and an outer radius of 6.5 the star ends by 18.5, clear of the heading
// that starts at 24.
constexpr float kStarInner = 2.6f, kStarOuter = 6.5f, kStarX = 12.0f;

// hasFileExtension ignores case, so "A.KVB" and "a.kvb" get the same colour.
juce::Colour tagColour (const juce::File& file)
{
    if (file.hasFileExtension ("kvb"))
        return Palette::gold;
    if (file.hasFileExtension ("kvq"))
        return Palette::teal.brighter (kTagBrightness);
    return Palette::text.withAlpha (kOtherTagAlpha);
}
} // namespace

juce::String numberedName (int row, const juce::String& name)
{
    // Row 0 gives "01" and row 8 "09"; padding never cuts, so row 99 gives "100".
    return juce::String (row + 1).paddedLeft ('0', 2) + " " + name;
}

void paintLibraryRow (juce::Graphics& g, int w, int h, const juce::File& file, bool isFavorites, bool highlighted,
                      const juce::File& libraryFolder)
{
    if (highlighted)
    {
        g.setColour (Palette::teal.withAlpha (kHighlightAlpha));
        g.fillRect (0, 0, w, h);
    }
    if (isFavorites)
    {
        juce::Path star;
        star.addStar ({ kStarX, static_cast<float> (h) / 2.0f }, 5, kStarInner, kStarOuter, 0.0f);
        g.setColour (Palette::gold);
        g.fillPath (star);
        g.setFont (Fonts::listHeading());
        g.drawText ("FAVORITES", 24, 0, w - 26, h, juce::Justification::centredLeft, true);
        // The favorites row stops here, so file and libraryFolder are not read for it.
        return;
    }
    g.setColour (tagColour (file));
    g.setFont (Fonts::listTag());
    // The extension comes with its dot, which substring (1) drops: ".kvb" becomes "KVB". A file
    // without an extension gets an empty tag.
    g.drawText (file.getFileExtension().substring (1).toUpperCase(), 4, 0, 30, h, juce::Justification::centredLeft, true);

    g.setColour (Palette::textBright);
    g.setFont (Fonts::listName());
    // Subfolders stay visible and only the last extension goes: "Pads/Warm.v2.kvb" in the library
    // is shown as "Pads/Warm.v2".
    const auto name = file.getRelativePathFrom (libraryFolder).upToLastOccurrenceOf (".", false, false);
    g.drawText (name, 34, 0, w - 36, h, juce::Justification::centredLeft, true);
}

void paintContentsRow (juce::Graphics& g, int w, int h, int row, const juce::String& name, const juce::String& category,
                       bool highlighted)
{
    if (highlighted)
    {
        g.setColour (Palette::teal.withAlpha (kHighlightAlpha));
        g.fillRect (0, 0, w, h);
    }
    g.setColour (Palette::text);
    g.setFont (Fonts::listEntry (false));
    g.drawText (numberedName (row, name), 4, 0, w - 50, h, juce::Justification::centredLeft, true);
    g.setColour (Palette::gold.withAlpha (kContentsCategoryAlpha));
    g.setFont (Fonts::listCategory());
    g.drawText (category, w - 52, 0, 48, h, juce::Justification::centredRight, true);
}

void paintBankRow (juce::Graphics& g, int w, int h, int row, const juce::String& name, const juce::String& category,
                   bool current)
{
    if (current)
    {
        g.setColour (Palette::red.withAlpha (kCurrentAlpha));
        g.fillRect (0, 0, w, h);
    }
    g.setColour (current ? juce::Colours::white : Palette::text);
    g.setFont (Fonts::listEntry (current));
    g.drawText (numberedName (row, name), 4, 0, w - 60, h, juce::Justification::centredLeft, true);
    g.setColour (Palette::gold.withAlpha (kBankCategoryAlpha));
    g.setFont (Fonts::listCategory());
    // The box starts at w - 62 and is 58 wide, so the category ends 4 px from the right edge, the
    // same margin as the number has on the left.
    g.drawText (category, w - 62, 0, 58, h, juce::Justification::centredRight, true);
}
} // namespace kvui::LibraryRows
