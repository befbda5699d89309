#pragma once

#include <juce_graphics/juce_graphics.h>

// Every font of the editor, by what it is for. JUCE's default sans-serif typeface (the
// monospaced one for the header's display); heights in logical pixels.
namespace kvui::Fonts
{
juce::Font label();                          // knob and choice labels: bold 10.5
juce::Font value();                          // knob value texts: 10.5
juce::Font sectionTitle();                   // page section titles: bold 12
juce::Font textButton (int buttonHeight);    // bold, 0.6 x the height, at most 13
juce::Font comboBox();                       // bold 13
juce::Font alertTitle();                     // bold 15
juce::Font alertMessage();                   // 13; also the alert's other texts
juce::Font tooltip();                        // 12.5
juce::Font windowTitle (int titleBarHeight); // bold, 0.55 x the bar's height
juce::Font displayLine1();                   // header display, first line: monospaced bold 15
juce::Font displayLine2();                   // header display, second line: monospaced 12.5
juce::Font caption();                        // captions under the header's buttons and the wheels: bold 9.5
juce::Font overlayTitle();                   // the SETUP box's title: bold 13
juce::Font overlayLabel();                   // the SETUP box's field label: bold 11
juce::Font overlayText();                    // the SETUP box's description, the About credits: 12
juce::Font aboutTitle();                     // the About box's title line: bold 15
juce::Font aboutText();                      // the About box's description: 12.5
juce::Font logo();                           // the logo's letters: bold 44, 1.08 wide
juce::Font tagLine();                        // the logo's tag line: bold 8.5

// The sound pages and their graphs.
juce::Font guideText();                      // the EASY page's quick guide: 12.5
juce::Font pageHelpText();                   // help paragraphs of a section: 12
juce::Font noteText();                       // short notes beside the knobs: 11.5
juce::Font smallNote();                      // hints in narrow places: 11
juce::Font knobHint();                       // what a knob means for the chosen wave: bold 10
juce::Font graphCornerTitle();               // the name in a graph's corner: bold 11
juce::Font graphCaption();                   // captions and letters inside graphs: 10
juce::Font graphAxis();                      // axis labels: 9.5

// The DX widgets.
juce::Font dxLabel();                        // knob, choice and toggle labels: bold 10
juce::Font dxValue();                        // knob value texts: 10
juce::Font labelToggle (int buttonHeight);   // bold, 0.5 x the height, at most 12.5

// The FM page (its column headers and operator roles use caption()).
juce::Font operatorName();                   // "OP1" on an operator row: bold 14
juce::Font operatorFrequency();              // an operator row's frequency: bold 12
juce::Font graphTitle();                     // a graph's title ("ALG 1"): bold 12
juce::Font graphNumber();                    // the algorithm's operator numbers: bold 13
juce::Font graphLabel();                     // matrix headers and values: bold 10
juce::Font graphNote();                      // captions, hints and handle numbers: 9.5
// The BANKS page.
juce::Font listEntry (bool bold);            // numbered rows of patches: monospaced 12
juce::Font listName();                       // library file names: 12
juce::Font listTag();                        // file type tags: bold 9.5
juce::Font listCategory();                   // categories beside the patches: 9.5
juce::Font listHeading();                    // "FAVORITES", the bank's name: bold 12.5
juce::Font dragHint();                       // the hint beside a dragged patch: bold 12
juce::Font helpText();                       // the page's help: 11
} // namespace kvui::Fonts
