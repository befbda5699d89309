/*
 * Hands dialogs over through two owning pointers: show moves the current dialog to retired, which
 * frees the one retired before, and dismiss frees both.
 */
#include "DialogSlot.h"

namespace kvui
{
DialogSlot::DialogSlot (juce::Component& parentComponent) : parent (parentComponent) {}

DialogSlot::~DialogSlot()
{
    dismiss();
}

void DialogSlot::show (std::unique_ptr<LibraryDialog> newDialog, juce::Rectangle<int> area)
{
    if (dialog != nullptr)
    {
        dialog->setVisible (false);
        parent.removeChildComponent (dialog.get());
    }
    retired = std::move (dialog);
    dialog = std::move (newDialog);
    // A null dialog just hides and retires the old one.
    if (dialog == nullptr)
        return;
    parent.addAndMakeVisible (*dialog);
    dialog->setBounds (area);
    dialog->toFront (true);
    dialog->focusFirstField();
}

void DialogSlot::dismiss()
{
    // Unlike show, this deletes an open dialog before it returns.
    for (auto* d : { &dialog, &retired })
        if (*d != nullptr)
        {
            parent.removeChildComponent (d->get());
            d->reset();
        }
}
} // namespace kvui
