/*
 * Builds a parameter's menu from its present state, hands it to JUCE or to an installed presenter,
 * and runs the chosen item. Only the item number comes back from the menu, so the numbers that
 * build adds must match the cases in act. Mapping changes go to the processor's ccMap and are
 * saved at once; the dialog, the question and the zoom need an open editor.
 */
#include "CtrlMenu.h"

#include "Ctrl.h"
#include "VantuAudioProcessor.h"

namespace ctrlmenu
{
namespace
{
// Shared by presentMenu and the test setter. Being a local static, it is constructed on first use,
// whichever of them comes first.
MenuPresenter& menuPresenter()
{
    static MenuPresenter presenter;
    return presenter;
}

void presentMenu (const juce::PopupMenu& menu, juce::Component& widget, std::function<void (int)> chosen)
{
    if (menuPresenter())
    {
        menuPresenter() (menu, widget, std::move (chosen));
        return;
    }
    // showMenuAsync is not a const member, so the const menu is copied first.
    juce::PopupMenu m (menu);
    m.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&widget), std::move (chosen));
}

// Yes, no or cancel (1, 2, 0); only yes forgets every learned controller. The editor asks,
// so without one nobody is asked.
void askToClearAll (VantuAudioProcessor& processor)
{
    auto* editor = processor.getEditorLink();
    if (editor == nullptr)
        return;
    const auto box = juce::MessageBoxOptions()
                         .withIconType (juce::MessageBoxIconType::WarningIcon)
                         .withTitle ("Confirm")
                         .withMessage ("Clear midi mapping for all controller change (CC) messages?")
                         .withButton ("YES")
                         .withButton ("NO")
                         .withButton ("CANCEL");
    // The processor outlives the editor, which answers only while it is open.
    editor->ask (box, [&processor] (int button) {
        if (button != 1)
            return;
        processor.ccMap.clear();
        processor.saveSettings();
    });
}

void act (Ctrl& ctrl, int item)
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
            askToClearAll (*processor);
            break;
        case learnController:
            // The link is fetched when the item is chosen, not when the menu opened; with no
            // editor the choice does nothing.
            if (auto* editor = processor->getEditorLink())
                editor->showMidiLearnDialog (&ctrl);
            break;
        case resetZoom:
            if (auto* editor = processor->getEditorLink())
                editor->resetZoom();
            break;
        // JUCE reports 0 for a menu dismissed without a choice, which ends here.
        default:
            break;
    }
}
} // namespace

juce::PopupMenu build (const Ctrl& ctrl)
{
    const VantuAudioProcessor* processor = ctrl.processor;
    juce::PopupMenu menu;
    // Without a processor the menu still gets its "Map" item, but act then ignores every choice.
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
    // Offered only above 1.0: a zoom of 1.5 adds the item, 1.0 or 0.8 does not.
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
            act (ctrl, item);
    });
}

void setMenuPresenterForTesting (MenuPresenter menu)
{
    menuPresenter() = std::move (menu);
}
} // namespace ctrlmenu
