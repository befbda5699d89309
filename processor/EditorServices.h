#pragma once

class Ctrl;

// What the parameter objects' menu asks of the processor's open editor. The editor registers
// itself with VantuAudioProcessor::setEditorServices while it exists and clears it in its
// destructor, before its widgets go; while none is registered the requests do nothing.
// Message thread.
class EditorServices
{
public:
    virtual ~EditorServices() = default;

    // The learning dialog for the parameter (MidiCCListener::open over the editor).
    virtual void showMidiLearnDialog (Ctrl* ctrl) = 0;
    // Zoom 1.0, saved to the settings file, and the editor resized to it.
    virtual void resetZoom() = 0;
};
