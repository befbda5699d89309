/*
 * Opens a real editor on a real processor for the UI tests, and gives them ways to paint it,
 * compare the pictures, press on it and count a parameter's host gestures. EditorRig puts its own
 * clock and save counter behind the editor's services, so the editor's time moves when a test
 * changes the clock. Snapshots and mouse events work on a component directly and need no window on
 * screen.
 */
#include "UiTestSupport.h"

namespace uitest
{
// Both lambdas reach the rig's members through this at the moment they are called, so a test can
// move the clock while the editor is open.
EditorRig::EditorRig (float zoom, bool showKeyboard)
    : services (kvui::EditorServices { [this] { return clock; }, [this] { ++saves; } })
{
    processor.zoomFactor = zoom;
    processor.showKeyboard = showKeyboard;
    open();
}

EditorRig::~EditorRig()
{
    // The editor goes first, while the processor and the services it was opened with still exist.
    close();
}

void EditorRig::open()
{
    window.reset (processor.createEditorIfNeeded());
}

void EditorRig::close()
{
    window.reset();
}

VantuAudioProcessorEditor& EditorRig::editor() const
{
    return *dynamic_cast<VantuAudioProcessorEditor*> (window.get());
}

kvui::LibraryDialog* EditorRig::dialog() const
{
    return isOpen() ? editor().getDialogSlot().current() : nullptr;
}

std::pair<juce::String, juce::String> EditorRig::takeDialog()
{
    auto* shown = dialog();
    if (shown == nullptr)
        return {};
    // Copied before the click, so the result does not depend on the dialog outliving its answer.
    std::pair<juce::String, juce::String> texts { shown->getTitle(), shown->getMessage() };
    for (auto* child : shown->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->onClick)
        {
            button->onClick();
            break;
        }
    return texts;
}

juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

uint32_t pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (pixel (a, x, y) != pixel (b, x, y))
                return false;
    return true;
}

Gestures::Gestures (VantuAudioProcessor& processor, int hostIndex) : parameter (processor.getParameters()[hostIndex])
{
    parameter->addListener (this);
}

Gestures::~Gestures()
{
    parameter->removeListener (this);
}

juce::Component* findById (juce::Component& root, const juce::String& id)
{
    for (auto* child : root.getChildren())
    {
        if (child->getComponentID() == id)
            return child;
        if (auto* found = findById (*child, id))
            return found;
    }
    return nullptr;
}

int hostIndexOfRow (const VantuAudioProcessor& processor, int row)
{
    // The result counts in getParameters(), which is the index Gestures takes.
    return processor.extendedControls[row]->index;
}

juce::MouseEvent mouseAt (juce::Component& component, float x, float y, int clicks, juce::ModifierKeys modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (x, y);
    // The mouse-down position and time equal the event's own, so an event handed to mouseDrag
    // carries no distance from its press.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, at, now, clicks, false);
}
} // namespace uitest
