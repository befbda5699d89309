#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kvui
{
// One dialog shown over the editor without a modal loop and never as a window of its own: a
// child of the editor's canvas covering the area given (its backdrop keeps the editor below
// from being clicked), owned here, replaced by the next one and gone with the editor, so a
// host that closes the editor while the dialog is open leaves nothing behind that points at
// it. A dialog that hid itself (answered) stays alive until the next one comes, since its own
// answer may be what shows the next. Message thread.
class DialogSlot
{
public:
    explicit DialogSlot (juce::Component& parent);
    ~DialogSlot();

    // In front of everything on the parent, with the keyboard focus.
    void show (std::unique_ptr<juce::Component> dialog, juce::Rectangle<int> area);
    void dismiss();
    // The dialog shown and not yet hidden, or null.
    juce::Component* current() const noexcept { return dialog != nullptr && dialog->isVisible() ? dialog.get() : nullptr; }

    DialogSlot (const DialogSlot&) = delete;
    DialogSlot& operator= (const DialogSlot&) = delete;

private:
    juce::Component& parent;
    std::unique_ptr<juce::Component> dialog, retired;
};
} // namespace kvui
