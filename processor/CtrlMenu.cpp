/*
 * Offers a parameter's popup menu for MIDI controller mapping and carries out the chosen item. The
 * path runs from show through build and presentMenu to act, which changes the processor's
 * controller map or calls on the editor. Menu and confirmation box are both asynchronous, so their
 * callbacks check that the widget still exists before doing anything. Presenters set from outside
 * can take the place of the JUCE windows.
 */
#include "CtrlMenu.h"

#include "Ctrl.h"
#include "VantuAudioProcessor.h"

namespace ctrlmenu
{
namespace
{
struct Presenters
{
    MenuPresenter menu;
    BoxPresenter box;
};

Presenters& presenters()
{
    // One set serves the whole process, so replaced presenters apply to every plug-in instance in
    // it.
    static Presenters p;
    return p;
}

void presentMenu (const juce::PopupMenu& menu, juce::Component& widget, std::function<void (int)> chosen)
{
    if (presenters().menu)
    {
        // A replacement presenter takes over the callback too: unless it calls it, no item is
        // acted on.
        presenters().menu (menu, widget, std::move (chosen));
        return;
    }
    // showMenuAsync is not const, so it needs a copy of the menu.
    juce::PopupMenu m (menu);
    m.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&widget), std::move (chosen));
}

void presentBox (const juce::MessageBoxOptions& box, std::function<void (int)> answered)
{
    if (presenters().box)
        presenters().box (box, std::move (answered));
    else
        juce::AlertWindow::showAsync (box, std::move (answered));
}

// Yes, no or cancel (1, 2, 0); only yes forgets every learned controller.
void askToClearAll (VantuAudioProcessor& processor, juce::Component& widget)
{
    const auto box = juce::MessageBoxOptions()
                         .withIconType (juce::MessageBoxIconType::WarningIcon)
                         .withTitle ("Confirm")
                         .withMessage ("Clear midi mapping for all controller change (CC) messages?")
                         .withButton ("YES")
                         .withButton ("NO")
                         .withButton ("CANCEL")
                         .withAssociatedComponent (&widget);
    // The box may be answered after the editor has closed; the safe pointer is then null and even
    // a yes clears nothing.
    presentBox (box, [w = juce::Component::SafePointer<juce::Component> (&widget), &processor] (int button) {
        // The processor outlives the editor and with it the widget.
        if (w == nullptr || button != 1)
            return;
        processor.ccMap.clear();
        processor.saveSettings();
    });
}

void act (Ctrl& ctrl, int item, juce::Component& widget)
{
    VantuAudioProcessor* processor = ctrl.processor;
    if (processor == nullptr)
        return;
    switch (item)
    {
        case removeMapping:
            processor->ccMap.removeTarget (&ctrl);
            processor->saveSettings();
            break;
        case clearAllMappings:
            // Returns before the question is answered; the clearing and saving happen in the box's
            // callback.
            askToClearAll (*processor, widget);
            break;
        case learnController:
            // Without an open editor there is nowhere to show the dialog, and the choice does
            // nothing.
            if (auto* editor = processor->getEditorLink())
                editor->showMidiLearnDialog (&ctrl);
            break;
        case resetZoom:
            if (auto* editor = processor->getEditorLink())
                editor->resetZoom();
            break;
        default:
            break;
    }
}
} // namespace

juce::PopupMenu build (const Ctrl& ctrl)
{
    const VantuAudioProcessor* processor = ctrl.processor;
    juce::PopupMenu menu;
    // The remove item is offered only while a controller is mapped to this parameter.
    if (processor != nullptr && processor->ccMap.hasTarget (&ctrl))
    {
        menu.addItem (learnController, "Re-Map controller to midi CC for: " + ctrl.name);
        menu.addSeparator();
        menu.addItem (removeMapping, "Remove midi CC mapping for this controller");
    }
    else
    {
        menu.addItem (learnController, "Map controller to midi CC for: " + ctrl.name);
        menu.addSeparator();
    }
    menu.addItem (clearAllMappings, "Clear midi CC mapping");
    // A factor of 1.5 adds the reset item; 1.0 or less leaves it out.
    if (processor != nullptr && processor->zoomFactor > 1.0f)
    {
        menu.addSeparator();
        menu.addItem (resetZoom, "Reset plugin UI scaling factor");
    }
    return menu;
}

void show (Ctrl& ctrl, juce::Component& widget)
{
    // The parameter objects live as long as the processor, which outlives the editor and
    // with it the widget.
    presentMenu (build (ctrl), widget, [w = juce::Component::SafePointer<juce::Component> (&widget), &ctrl] (int item) {
        if (w != nullptr)
            act (ctrl, item, *w);
    });
}

void setPresentersForTesting (MenuPresenter menu, BoxPresenter box)
{
    // Both are replaced together; an empty function brings back the JUCE window for its kind.
    presenters() = { std::move (menu), std::move (box) };
}
} // namespace ctrlmenu
