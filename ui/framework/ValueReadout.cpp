/*
 * Walks a component tree depth first, parent before children, and updates each component that is a
 * ValueReadout.
 */
#include "ValueReadout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kvui
{
void followReadouts (juce::Component& root)
{
    if (auto* readout = dynamic_cast<ValueReadout*> (&root))
        readout->followValue();
    for (auto* child : root.getChildren())
        followReadouts (*child);
}
} // namespace kvui
