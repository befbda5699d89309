/*
 * Builds a dialog from message box options, choosing the class by the number of buttons. A dialog
 * button carries one shortcut here, so the single-button box gets a subclass that handles its
 * second key.
 */
#include "MessageDialog.h"

namespace kvui
{
namespace
{
LibraryDialog::Icon iconOf (juce::MessageBoxIconType type)
{
    switch (type)
    {
        case juce::MessageBoxIconType::WarningIcon:
            return LibraryDialog::Icon::warning;
        case juce::MessageBoxIconType::InfoIcon:
        case juce::MessageBoxIconType::QuestionIcon:
            return LibraryDialog::Icon::info;
        case juce::MessageBoxIconType::NoIcon:
        default:
            return LibraryDialog::Icon::none;
    }
}
// A box of one button takes Escape as well as Return for it, as JUCE's does.
class OneButtonDialog final : public LibraryDialog
{
public:
    using LibraryDialog::LibraryDialog;

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key != juce::KeyPress (juce::KeyPress::escapeKey))
            return LibraryDialog::keyPressed (key);
        // Gives the same result as the box's only button; other keys go to the base class.
        answer (0);
        return true;
    }
};
} // namespace

std::unique_ptr<LibraryDialog> makeMessageDialog (const juce::MessageBoxOptions& box)
{
    const int n = box.getNumButtons();
    const auto icon = iconOf (box.getIconType());
    if (n == 1)
    {
        auto dialog = std::make_unique<OneButtonDialog> (box.getTitle(), box.getMessage(), icon);
        dialog->addButton (box.getButtonText (0), 0, juce::KeyPress (juce::KeyPress::returnKey));
        return dialog;
    }
    auto dialog = std::make_unique<LibraryDialog> (box.getTitle(), box.getMessage(), icon);
    for (int i = 0; i < n; ++i)
    {
        // The last button is the cancelling one: it answers 0 and takes Escape, while those before
        // it answer their position counted from 1. Three buttons thus give 1, 2 and 0.
        const bool last = i == n - 1;
        juce::KeyPress shortcut;
        // Return is given only to the first of two buttons; with three or more, the buttons before
        // the last keep an empty shortcut.
        if (last)
            shortcut = juce::KeyPress (juce::KeyPress::escapeKey);
        else if (n == 2)
            shortcut = juce::KeyPress (juce::KeyPress::returnKey);
        dialog->addButton (box.getButtonText (i), last ? 0 : i + 1, shortcut);
    }
    return dialog;
}
} // namespace kvui
