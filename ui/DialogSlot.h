#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kvui
{
// One dialog shown over the editor without a modal loop: a child of the editor's canvas,
// owned here, replaced by the next one and gone with the editor, so a host that closes the
// editor while the dialog is open leaves nothing behind that points at it. Message thread.
class DialogSlot
{
public:
    explicit DialogSlot (juce::Component& parent);
    ~DialogSlot();

    // Centres the dialog on the parent, in front, with the keyboard focus.
    void show (std::unique_ptr<juce::Component> dialog);
    void dismiss();
    juce::Component* current() const noexcept { return dialog.get(); }

    DialogSlot (const DialogSlot&) = delete;
    DialogSlot& operator= (const DialogSlot&) = delete;

private:
    juce::Component& parent;
    std::unique_ptr<juce::Component> dialog;
};
} // namespace kvui
