#pragma once

#include "TuningTexts.h"

#include <juce_core/juce_core.h>

// The tuning texts in the plug-in state: the element "vantuTuning" with the children "scl"
// and "kbm", each one text node (both always written, an empty one included). Written only
// when a text is longer than one character. Any thread but the audio thread.

// Adds the element to the state's root when the texts call for it.
void writeTuningElement (juce::XmlElement& root, const TuningTexts& texts);

// The texts a restored state carries: each child's first node when it is text, else
// empty; both empty when the element is missing.
TuningTexts readTuningElement (const juce::XmlElement& root);
