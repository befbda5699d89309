#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class VantuAudioProcessor;

namespace kvui
{
// An ADSR envelope from four extended parameters (times 0..127, sustain 0..100) and up to
// three curve parameters, with three handles to drag: the attack peak, the decay/sustain
// corner and the release end. Every step of a drag writes through the rows' parameter
// objects, one host gesture per row written. While disabled it takes no mouse input (JUCE
// still hands a disabled component its mouse events). Message thread.
class EnvGraph : public juce::Component
{
public:
    static constexpr int kNoRow = -1;
    static constexpr float kMargin = 8.0f;

    struct Rows
    {
        int attack, decay, sustain, release;
        int attackCurve = kNoRow, decayCurve = kNoRow, releaseCurve = kNoRow;
    };
    // Where the segments end: the attack peak (xA, top), the decay's end (xD, ySus), the
    // sustain plateau's end (xS) and the release's end (xR, bottom).
    struct Positions
    {
        float xA, xD, xS, xR, ySus;
    };
    // The bend of each segment, -10..10 (0 straight).
    struct Curves
    {
        int attack, decay, release;
    };

    EnvGraph (VantuAudioProcessor* processor, Rows rows, juce::Colour colour);

    // Milliseconds of a time value: 0 for 0 and below, 0.5 x 40000^(v / 127) up to 20 s.
    static double ms (int value) noexcept;
    // The positions in a graph of w x h.
    static Positions positions (int attack, int decay, int sustain, int release, float w, float h) noexcept;
    // The time value whose segment is offset pixels wide in a graph whose w' (width - 16) is
    // given: 0 left of the start, 127 past 26 % of w'.
    static int timeValueAt (float offset, float innerWidth) noexcept;
    // The sustain of a corner at y in a graph h high, 0..100.
    static int sustainValueAt (float y, float h) noexcept;
    // The handle (0..2) a press at e grabs, -1 for none: the first within 24 px, the nearest.
    static int handleAt (const Positions&, juce::Point<float> e, float h) noexcept;
    // 0..1 along a segment bent by c.
    static float shape (float k, int c) noexcept;
    // The outline paint strokes: from the bottom left, 40 points each for attack and decay,
    // the sustain's end, 40 points of release.
    static std::vector<juce::Point<float>> outline (const Positions&, Curves, int sustain, float h);

    // The processor's values as paint and the mouse see them.
    Positions currentPositions() const;
    Curves currentCurves() const;
    int getDragHandle() const noexcept { return dragHandle; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    const Rows rows;
    const juce::Colour colour;

private:
    int read (int row) const;
    void write (int row, int value);

    VantuAudioProcessor* const processor;
    int dragHandle = -1;

    JUCE_DECLARE_NON_COPYABLE (EnvGraph)
};
} // namespace kvui
