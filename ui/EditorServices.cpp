/*
 * Gives an editor its clock and settings-saving functions: the real ones first, then whatever the
 * live replacement, found through a file-local pointer, sets in their place.
 */
#include "EditorServices.h"

#include "processor/VantuAudioProcessor.h"

namespace kvui
{
namespace
{
ScopedEditorServices* replacement = nullptr;
}

EditorServices EditorServices::forEditor (VantuAudioProcessor& processor)
{
    EditorServices s;
    s.now = [] { return juce::Time::getMillisecondCounter(); };
    // Captures the processor by reference, so it must outlive the returned services.
    s.saveSettings = [&processor] { processor.saveSettings(); };

    if (replacement != nullptr)
    {
        // Functions are copied, so an editor built now keeps them after the replacement ends.
        const auto& r = replacement->services;
        if (r.now)
            s.now = r.now;
        if (r.saveSettings)
            s.saveSettings = r.saveSettings;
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
