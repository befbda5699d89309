/*
 * Turns the font's glyphs into one slanted path and paints it in layers: shadow, vertical
 * gradient, stripes clipped to the letters, outline, then three bars at the right. Gradient,
 * stripes and bars take their places from that path's bounds, while the tag line keeps to the
 * component's bottom edge.
 */
#include "Logo80s.h"

#include "Fonts.h"
#include "Palette.h"

namespace kvui
{
Logo80s::Logo80s()
{
    // Clicks pass through to whatever lies behind the logo.
    setInterceptsMouseClicks (false, false);
}

juce::Path Logo80s::letterOutline (float width, float height)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (Fonts::logo(), "Kovra", 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);

    // Without glyph area there is nothing to fit, and the scale would divide by zero.
    const auto b = path.getBounds();
    if (b.isEmpty())
        return path;
    // Limited by whichever side is shorter, so the name never overflows either way.
    const float scale = juce::jmax (0.0f, juce::jmin ((height - 16.0f) / b.getHeight(), (width - 12.0f) / b.getWidth()));
    // Moving the outline to the origin first keeps its top edge in place under the shear, which
    // pulls the bottom left by 0.28 of the height: about 10 px for letters 36 px high.
    path.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                             .scaled (scale)
                             .followedBy (juce::AffineTransform::shear (-0.28f, 0.0f))
                             .translated (14.0f, 2.0f));
    return path;
}

void Logo80s::paint (juce::Graphics& g)
{
    const auto path = letterOutline (static_cast<float> (getWidth()), static_cast<float> (getHeight()));
    const auto b = path.getBounds();
    if (! b.isEmpty())
    {
        g.setColour (Palette::shadow.withAlpha (0.55f));
        g.fillPath (path, juce::AffineTransform::translation (2.5f, 2.5f));

        // The stops at 0.5 and 0.53 nearly touch, so dark turns bright abruptly, like a horizon.
        juce::ColourGradient chrome (Palette::logoHighlight, 0.0f, b.getY(), Palette::logoSunBottom, 0.0f, b.getBottom(), false);
        chrome.addColour (0.45, Palette::logoChrome);
        chrome.addColour (0.5, Palette::logoHorizon);
        chrome.addColour (0.53, Palette::logoSunTop);
        chrome.addColour (0.8, Palette::logoSunMiddle);
        g.setGradientFill (chrome);
        g.fillPath (path);

        {
            // Sunset stripes across the lower half, each thicker than the one above.
            const juce::Graphics::ScopedSaveState clip (g);
            g.reduceClipRegion (path);
            g.setColour (Palette::background);
            // Gaps stay 4 px while stripes grow by 0.9 px: tops at 0, 5 and 10.9 px from the
            // first, heights 1, 1.9 and 2.8.
            float thickness = 1.0f;
            for (float y = b.getY() + 0.58f * b.getHeight(); y < b.getBottom(); y += thickness + 4.0f, thickness += 0.9f)
                g.fillRect (juce::Rectangle<float> (b.getX() - 10.0f, y, b.getWidth() + 20.0f, thickness));
        }

        g.setColour (Palette::logoOutline);
        g.strokePath (path, juce::PathStrokeType (1.0f));

        const float x = b.getRight() + 6.0f;
        const juce::Colour bars[] = { Palette::red, Palette::teal, Palette::text };
        for (int i = 0; i < 3; ++i)
        {
            g.setColour (bars[i]);
            g.fillRect (juce::Rectangle<float> (x + 9.0f * static_cast<float> (i), b.getY() + 6.0f, 6.0f, b.getHeight() - 10.0f));
        }
    }

    g.setColour (Palette::text.withAlpha (0.85f));
    g.setFont (Fonts::tagLine());
    g.drawText ("D I G I T A L   F M   A L G O R I T H M   S Y N T H E S I Z E R", 12, getHeight() - 11, getWidth(), 10,
                juce::Justification::centredLeft, true);
}
} // namespace kvui
