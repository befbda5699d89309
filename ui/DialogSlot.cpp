/*
 * Keeps at most one dialog as a child of the parent; show drops the old one first, and a null
 * dialog just leaves the slot empty.
 */
#include "DialogSlot.h"

namespace kvui
{
DialogSlot::DialogSlot (juce::Component& parentComponent) : parent (parentComponent) {}

DialogSlot::~DialogSlot()
{
    dismiss();
}

void DialogSlot::show (std::unique_ptr<juce::Component> newDialog)
{
    dismiss();
    dialog = std::move (newDialog);
    if (dialog == nullptr)
        return;
    parent.addAndMakeVisible (*dialog);
    // Only the centre is set, so the dialog must arrive with its size.
    dialog->setCentrePosition (parent.getLocalBounds().getCentre());
    dialog->toFront (true);
}

void DialogSlot::dismiss()
{
    if (dialog != nullptr)
    {
        parent.removeChildComponent (dialog.get());
        dialog.reset();
    }
}
} // namespace kvui
