#pragma once

#include "ui/library/LibraryDialog.h"

#include <memory>

namespace kvui
{
// A message box as a dialog over the editor, drawn like the BANKS page's: the box's icon,
// title, message and buttons, with the results and keys JUCE's own boxes give them (one
// button: 0, by Return or Escape; two: 1 by Return, 0 by Escape; three: 1, 2, and 0 by
// Escape). Message thread.
std::unique_ptr<LibraryDialog> makeMessageDialog (const juce::MessageBoxOptions& box);
} // namespace kvui
