#pragma once

#include "LibraryDialog.h"

#include <memory>

namespace kvui
{
// One dialog at a time over a component (the BANKS page, the editor's canvas), without a
// modal loop and never as a window of its own: a child of the component covering the area
// given (its backdrop keeps what lies below from being clicked), owned here, replaced by the
// next one and gone with the owner, so an owner that goes while the dialog is open leaves
// nothing behind that points at it. A dialog that answered stays alive until the next one
// comes, since its own answer may be what shows the next; one replaced before it answered is
// hidden, so that it answers nothing more. Message thread.
class DialogSlot
{
public:
    explicit DialogSlot (juce::Component& parent);
    ~DialogSlot();

    // In front of everything on the parent, its first field with the keyboard focus.
    void show (std::unique_ptr<LibraryDialog> dialog, juce::Rectangle<int> area);
    void dismiss();
    // The dialog shown and not yet answered, or null.
    LibraryDialog* current() const noexcept { return dialog != nullptr && ! dialog->hasAnswered() ? dialog.get() : nullptr; }

    DialogSlot (const DialogSlot&) = delete;
    DialogSlot& operator= (const DialogSlot&) = delete;

private:
    juce::Component& parent;
    std::unique_ptr<LibraryDialog> dialog, retired;
};
} // namespace kvui
