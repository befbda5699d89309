/*
 * Assembles the callbacks through which an editor reaches the clock, the settings and the warning
 * boxes. forEditor starts from the real ones and lets the registered ScopedEditorServices override
 * those it has set. They are copied, so services handed out earlier do not change.
 */
#include "EditorServices.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
ScopedEditorServices* replacement = nullptr;
}

EditorServices EditorServices::forEditor (VantuAudioProcessor& processor, juce::Component& editor)
{
    EditorServices s;
    s.now = [] { return juce::Time::getMillisecondCounter(); };
    // Captured by reference, so the processor must outlive the returned services.
    s.saveSettings = [&processor] { processor.saveSettings(); };
    // The safe pointer turns null when the editor is deleted, so a later warning does not use a
    // dangling owner.
    s.showWarning = [owner = juce::Component::SafePointer<juce::Component> (&editor)] (const juce::String& title,
                                                                                         const juce::String& message) {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, {}, owner.getComponent());
    };

    if (replacement != nullptr)
    {
        const auto& r = replacement->services;
        if (r.now)
            s.now = r.now;
        if (r.saveSettings)
            s.saveSettings = r.saveSettings;
        if (r.showWarning)
            s.showWarning = r.showWarning;
    }
    return s;
}

ScopedEditorServices::ScopedEditorServices (EditorServices replacements) : services (std::move (replacements))
{
    jassert (replacement == nullptr);
    replacement = this;
}

ScopedEditorServices::~ScopedEditorServices()
{
    replacement = nullptr;
}
} // namespace kvui
