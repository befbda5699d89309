#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Ctrl;

// The context menu of every parameter widget: learning a MIDI controller for the parameter,
// forgetting its controllers or all of them, and resetting the editor's zoom. Menu and
// question are asynchronous; an answer that comes after the widget is gone (the editor
// closed) does nothing. Message thread.
namespace ctrlmenu
{
enum Item
{
    removeMapping = 1,
    clearAllMappings = 2,
    learnController = 3,
    resetZoom = 5
};

// The menu for the parameter as it stands now.
juce::PopupMenu build (const Ctrl& ctrl);

// Opens the menu at the widget; the chosen item acts on the parameter.
void show (Ctrl& ctrl, juce::Component& widget);

// Tests without a display: who shows the menu and the clear-all question in place of JUCE's
// popup menu and alert window. Empty functions restore JUCE's.
using MenuPresenter = std::function<void (const juce::PopupMenu& menu, juce::Component& widget, std::function<void (int item)> chosen)>;
using BoxPresenter = std::function<void (const juce::MessageBoxOptions& box, std::function<void (int button)> answered)>;
void setPresentersForTesting (MenuPresenter menu, BoxPresenter box);
} // namespace ctrlmenu
