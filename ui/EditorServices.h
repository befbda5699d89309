#pragma once

#include <cstdint>
#include <functional>

class VantuAudioProcessor;

namespace kvui
{
// What the editor asks of the world outside its components: the millisecond clock and the
// settings file. Tests replace them (ScopedEditorServices). Message thread.
struct EditorServices
{
    std::function<uint32_t()> now;       // juce::Time::getMillisecondCounter
    std::function<void()> saveSettings;  // the processor's settings file

    // The real ones for an editor of the processor, with whatever a live ScopedEditorServices
    // gives in their place.
    static EditorServices forEditor (VantuAudioProcessor& processor);
};

// While one exists, editors built take its non-empty services instead of the real ones. For
// tests and the picture tool; one at a time, on the message thread.
class ScopedEditorServices
{
public:
    explicit ScopedEditorServices (EditorServices replacements);
    ~ScopedEditorServices();

    ScopedEditorServices (const ScopedEditorServices&) = delete;
    ScopedEditorServices& operator= (const ScopedEditorServices&) = delete;

private:
    EditorServices services;
    friend struct EditorServices;
};
} // namespace kvui
