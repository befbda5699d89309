#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kvui
{
// A dialog of the BANKS page or of the editor, laid over it as a child and never modal: a
// dimmed backdrop that takes the clicks of what lies below, and a box with a title (or none),
// a message, named fields and buttons. It answers once, with the result of the button
// pressed (Return and Escape press the buttons that carry them), and hides. Its owner deletes
// it when the next one comes or the owner goes, so no answer can come after the owner.
// Message thread.
class LibraryDialog : public juce::Component
{
public:
    enum class Icon
    {
        none,
        info,
        warning
    };

    LibraryDialog (const juce::String& title, const juce::String& message, Icon icon = Icon::none);
    ~LibraryDialog() override;

    // Fields, each under its label, in the order added.
    juce::TextEditor& addTextEditor (const juce::String& name, const juce::String& text, const juce::String& label);
    juce::ComboBox& addComboBox (const juce::String& name, const juce::StringArray& items, int selectedIndex,
                                 const juce::String& label);
    // Buttons, left to right.
    void addButton (const juce::String& text, int result, const juce::KeyPress& shortcut = {});

    // Null when there is no such field or button.
    juce::TextEditor* getTextEditor (const juce::String& name) const;
    juce::ComboBox* getComboBox (const juce::String& name) const;
    juce::TextButton* getButton (const juce::String& text) const;
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getMessage() const noexcept { return message; }

    // Called once, with the result of the button pressed.
    std::function<void (int result)> onResult;
    // What a button with that result does: hides the dialog and answers; nothing after the first.
    void answer (int result);
    bool hasAnswered() const noexcept { return answered; }

    // The first text field takes the keyboard focus with all its text selected.
    void focusFirstField();
    // The box inside the backdrop.
    juce::Rectangle<int> getBoxBounds() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    struct Field;
    struct Button;

    int titleHeight() const;  // with the gap below it; none without a title
    int boxHeight() const;
    int messageHeight() const;
    juce::TextLayout messageLayout() const;

    const juce::String title, message;
    const Icon icon;
    std::vector<std::unique_ptr<Field>> fields;
    std::vector<std::unique_ptr<Button>> buttons;
    bool answered = false;

    JUCE_DECLARE_NON_COPYABLE (LibraryDialog)
};
} // namespace kvui
