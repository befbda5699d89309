#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class Ctrl;

// The context menu of every parameter widget: learning a MIDI controller for the parameter,
// forgetting its controllers or all of them, and resetting the editor's zoom. Menu and
// question are asynchronous, the question asked inside the open editor; an answer that comes
// after the widget is gone (the editor closed) does nothing. Message thread.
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

// Tests without a display: who shows the menu in place of JUCE's popup menu. An empty
// function restores JUCE's.
using MenuPresenter = std::function<void (const juce::PopupMenu& menu, juce::Component& widget, std::function<void (int item)> chosen)>;
void setMenuPresenterForTesting (MenuPresenter menu);
} // namespace ctrlmenu
