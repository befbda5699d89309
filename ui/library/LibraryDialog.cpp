/*
 * Lays out, paints and answers a dialog whose box grows with its content. Each add method appends
 * a field or button and runs resized, which measures the box again and places all its parts. A
 * click, or a shortcut found by keyPressed, ends in answer, which passes only the first result on
 * to onResult. The box is not stored: resized and paint both take it from getBoxBounds, so the
 * height helpers behind it must agree with what paint draws.
 */
#include "LibraryDialog.h"

#include "ui/look/Fonts.h"
#include "ui/look/KovraLook.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace kvui
{
namespace
{
constexpr int kBoxWidth = 440;
constexpr int kPadding = 20;
constexpr int kTitleTop = 16, kTitleHeight = 20;
constexpr int kIconSize = 28, kIconGap = 14;
constexpr int kGap = 10;
constexpr int kLabelHeight = 18, kFieldHeight = 24, kFieldGap = 8;
constexpr int kButtonWidth = 110, kButtonHeight = 30, kButtonGap = 10, kBottom = 16;
constexpr float kBackdropAlpha = 0.45f;
constexpr float kEditorFontHeight = 14.0f;
} // namespace

// One input row. Exactly one of editor and comboBox is set, and control relies on it: without an
// editor it dereferences the combo box.
struct LibraryDialog::Field
{
    juce::String name, label;
    std::unique_ptr<juce::TextEditor> editor;
    std::unique_ptr<juce::ComboBox> comboBox;
    juce::Rectangle<int> labelBounds;

    juce::Component& control() const { return editor != nullptr ? static_cast<juce::Component&> (*editor) : *comboBox; }
};

struct LibraryDialog::Button
{
    juce::TextButton button;
    int result = 0;
    juce::KeyPress shortcut;
};

LibraryDialog::LibraryDialog (const juce::String& t, const juce::String& m, Icon i) : title (t), message (m), icon (i)
{
    // Lets the dialog take the focus itself when it has no text field, so that shortcuts still
    // reach keyPressed.
    setWantsKeyboardFocus (true);
}

LibraryDialog::~LibraryDialog() = default;

juce::TextEditor& LibraryDialog::addTextEditor (const juce::String& name, const juce::String& text, const juce::String& label)
{
    auto field = std::make_unique<Field>();
    field->name = name;
    field->label = label;
    field->editor = std::make_unique<juce::TextEditor> (name);
    // The editor has its own heap object, so this reference stays valid after the field is moved
    // into the vector and when the vector grows.
    auto& editor = *field->editor;
    editor.setFont (Fonts::alertMessage().withHeight (kEditorFontHeight));
    editor.setText (text, false);
    // Return and Escape in the field act as they do on the dialog.
    editor.onReturnKey = [this] { keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); };
    editor.onEscapeKey = [this] { keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); };
    addAndMakeVisible (editor);
    fields.push_back (std::move (field));
    resized();
    return editor;
}

juce::ComboBox& LibraryDialog::addComboBox (const juce::String& name, const juce::StringArray& items, int selectedIndex,
                                            const juce::String& label)
{
    auto field = std::make_unique<Field>();
    field->name = name;
    field->label = label;
    field->comboBox = std::make_unique<juce::ComboBox> (name);
    auto& box = *field->comboBox;
    // The first item gets id 1, as 0 means no selection, while selectedIndex counts from 0: index
    // 2 selects the item with id 3.
    box.addItemList (items, 1);
    box.setSelectedItemIndex (selectedIndex, juce::dontSendNotification);
    addAndMakeVisible (box);
    fields.push_back (std::move (field));
    resized();
    return box;
}

void LibraryDialog::addButton (const juce::String& text, int result, const juce::KeyPress& shortcut)
{
    auto b = std::make_unique<Button>();
    b->button.setButtonText (text);
    b->result = result;
    b->shortcut = shortcut;
    b->button.onClick = [this, result] { answer (result); };
    addAndMakeVisible (b->button);
    buttons.push_back (std::move (b));
    resized();
}

juce::TextEditor* LibraryDialog::getTextEditor (const juce::String& name) const
{
    // Name and kind must both match, so a combo box of that name is passed over; of two editors
    // with one name, the first added is found.
    for (const auto& f : fields)
        if (f->name == name && f->editor != nullptr)
            return f->editor.get();
    return nullptr;
}

juce::ComboBox* LibraryDialog::getComboBox (const juce::String& name) const
{
    for (const auto& f : fields)
        if (f->name == name && f->comboBox != nullptr)
            return f->comboBox.get();
    return nullptr;
}

juce::TextButton* LibraryDialog::getButton (const juce::String& text) const
{
    for (const auto& b : buttons)
        if (b->button.getButtonText() == text)
            return &b->button;
    return nullptr;
}

void LibraryDialog::answer (int result)
{
    if (answered)
        return;
    // Set before the callback runs, so that a second answer from inside it is dropped and the
    // slot's current() no longer returns this dialog.
    answered = true;
    setVisible (false);
    // A copy: what the answer starts may replace this dialog.
    if (auto callback = onResult)
        callback (result);
}

void LibraryDialog::focusFirstField()
{
    // Only text editors count here. A dialog with combo boxes alone takes the focus itself.
    for (const auto& f : fields)
        if (f->editor != nullptr)
        {
            // JUCE expects a component to be on screen when it grabs the focus; the text is
            // selected either way.
            if (f->editor->isShowing())
                f->editor->grabKeyboardFocus();
            f->editor->selectAll();
            return;
        }
    if (isShowing())
        grabKeyboardFocus();
}

bool LibraryDialog::keyPressed (const juce::KeyPress& key)
{
    // A default KeyPress is invalid and marks a button without a shortcut. When two buttons share
    // a key, the one added first answers.
    for (const auto& b : buttons)
        if (b->shortcut.isValid() && b->shortcut == key)
        {
            answer (b->result);
            return true;
        }
    return false;
}

juce::TextLayout LibraryDialog::messageLayout() const
{
    // The wrap width is 440 - 40 = 400 without an icon and 400 - 42 = 358 with one. It must equal
    // textWidth in paint, or the measured height would not fit the lines drawn.
    const int textX = icon == Icon::none ? 0 : kIconSize + kIconGap;
    juce::AttributedString text;
    text.append (message, Fonts::alertMessage(), Palette::text);
    text.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout (text, static_cast<float> (kBoxWidth - 2 * kPadding - textX));
    return layout;
}

int LibraryDialog::messageHeight() const
{
    // Rounded up so that a fraction of a pixel does not cut the last line, with the gap below
    // included: a layout 33.2 high takes 34 + 10 = 44.
    return message.isEmpty() ? 0 : static_cast<int> (std::ceil (messageLayout().getHeight())) + kGap;
}

int LibraryDialog::titleHeight() const
{
    return title.isEmpty() ? 0 : kTitleHeight + kGap;
}

int LibraryDialog::boxHeight() const
{
    // A field takes 18 + 24 + 8 = 50. With a title, no message and two fields the box is 16 + 30 +
    // 0 + 100 + 30 + 16 = 192 high.
    const int fieldsHeight = static_cast<int> (fields.size()) * (kLabelHeight + kFieldHeight + kFieldGap);
    return kTitleTop + titleHeight() + messageHeight() + fieldsHeight + kButtonHeight + kBottom;
}

juce::Rectangle<int> LibraryDialog::getBoxBounds() const
{
    return getLocalBounds().withSizeKeepingCentre (kBoxWidth, boxHeight());
}

void LibraryDialog::resized()
{
    const auto box = getBoxBounds();
    // The same sum as the upper part of boxHeight, so the fields fill exactly the space counted
    // for them there.
    int y = box.getY() + kTitleTop + titleHeight() + messageHeight();
    for (auto& f : fields)
    {
        // Labels are not components; their rectangles are kept here for paint to draw in.
        f->labelBounds = { box.getX() + kPadding, y, kBoxWidth - 2 * kPadding, kLabelHeight };
        f->control().setBounds (box.getX() + kPadding, y + kLabelHeight, kBoxWidth - 2 * kPadding, kFieldHeight);
        y += kLabelHeight + kFieldHeight + kFieldGap;
    }
    const int n = static_cast<int> (buttons.size());
    // Centres the row: two buttons take 2 * 110 + 10 = 230, so the first starts 115 left of the
    // centre.
    int x = box.getCentreX() - (n * kButtonWidth + (n - 1) * kButtonGap) / 2;
    for (auto& b : buttons)
    {
        // Placed from the bottom edge up, so the buttons do not depend on y.
        b->button.setBounds (x, box.getBottom() - kBottom - kButtonHeight, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kButtonGap;
    }
}

void LibraryDialog::paint (juce::Graphics& g)
{
    g.fillAll (Palette::shadow.withAlpha (kBackdropAlpha));

    const auto box = getBoxBounds();
    drawDialogFace (g, box);

    int textX = box.getX() + kPadding;
    if (icon != Icon::none)
    {
        const auto mark = juce::Rectangle<int> (textX, box.getY() + kTitleTop, kIconSize, kIconSize).toFloat();
        g.setColour (icon == Icon::info ? Palette::teal : Palette::gold);
        g.fillEllipse (mark);
        g.setColour (Palette::well);
        g.setFont (Fonts::alertTitle().withHeight (kIconSize * 0.7f));
        g.drawText (icon == Icon::info ? "i" : "!", mark, juce::Justification::centred);
        // Moves the title and message clear of the icon by the same 42 pixels that messageLayout
        // takes off the width.
        textX += kIconSize + kIconGap;
    }
    const int textWidth = box.getRight() - kPadding - textX;

    g.setColour (Palette::text);
    g.setFont (Fonts::alertTitle());
    g.drawText (title, textX, box.getY() + kTitleTop, textWidth, kTitleHeight, juce::Justification::centredLeft, true);
    if (message.isNotEmpty())
        messageLayout().draw (g, juce::Rectangle<int> (textX, box.getY() + kTitleTop + titleHeight(), textWidth,
                                                      messageHeight()).toFloat());

    g.setFont (Fonts::alertMessage());
    for (const auto& f : fields)
    {
        g.setColour (Palette::textDim);
        g.drawText (f->label, f->labelBounds, juce::Justification::centredLeft, true);
    }
}
} // namespace kvui
