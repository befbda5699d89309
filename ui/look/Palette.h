#pragma once

#include <juce_graphics/juce_graphics.h>

// Every colour of the editor, by name. Shades are made where they are drawn (brighter,
// darker, withAlpha) from these.
namespace kvui::Palette
{
// The thirteen colours of the look.
inline const juce::Colour background { 0xff2b2623 };  // window and pages; foot of panel gradients
inline const juce::Colour panel { 0xff3a332e };       // menus, alerts, lower end of sections
inline const juce::Colour panelLight { 0xff4a423b };  // raised fills and outlines
inline const juce::Colour well { 0xff1a1715 };        // recessed fills, knob tracks, shadows
inline const juce::Colour red { 0xff8e2f3c };
inline const juce::Colour teal { 0xff4d9f97 };
inline const juce::Colour text { 0xffe4d6b4 };        // cream
inline const juce::Colour gold { 0xffd9a441 };
inline const juce::Colour green { 0xff8fae3c };
inline const juce::Colour darkGreen { 0xff1d2a0c };   // text on the green display
inline const juce::Colour textBright { 0xffe9e2d0 };
inline const juce::Colour textDim { 0xff9a8f7f };
inline const juce::Colour grid { 0x22e4d6b4 };        // text at alpha 0x22

// Shared beside them.
inline const juce::Colour graphBackground { 0xff151311 };  // graphs, tooltips, read-only fields
inline const juce::Colour tabTeal { 0xff35514d };          // every other header tab
inline const juce::Colour title { 0xffffffff };            // section and overlay titles
inline const juce::Colour shadow { 0xff000000 };           // drop shadows and dimming, with alpha

// Knobs.
inline const juce::Colour knobBodyTop { 0xff5b524a };
inline const juce::Colour knobBodyBottom { 0xff201c19 };
inline const juce::Colour knobOutline { 0xff0e0c0b };
inline const juce::Colour lamp { 0xffff4a3a };  // a toggled-on text button's lamp

// The header.
inline const juce::Colour headerTop { 0xff3d3631 };

// The on-screen keyboard.
inline const juce::Colour keyWhite { 0xffe9e0c8 };
inline const juce::Colour keyBlack { 0xff1d1916 };
inline const juce::Colour keySeparator { 0xff6b6256 };

// The wheels: the recess they turn in, and the body's lit-cylinder gradient from left to right.
inline const juce::Colour wheelSlot { 0xff0d0b0a };
inline const juce::Colour wheelBodyLeft { 0xff4a443e };
inline const juce::Colour wheelBodyLit { 0xff6b635a };  // at 0.45 of the width
inline const juce::Colour wheelBodyRight { 0xff1c1916 };

// The logo: its chrome gradient from top to bottom, and its outline.
inline const juce::Colour logoHighlight { 0xfffff7e6 };
inline const juce::Colour logoChrome { 0xffe4d6b4 };
inline const juce::Colour logoHorizon { 0xff5a3a28 };
inline const juce::Colour logoSunTop { 0xffffd36b };
inline const juce::Colour logoSunMiddle { 0xffe08a32 };
inline const juce::Colour logoSunBottom { 0xffb5542a };
inline const juce::Colour logoOutline { 0xff120f0d };
} // namespace kvui::Palette
