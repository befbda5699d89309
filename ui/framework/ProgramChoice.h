#pragma once

class VantuAudioProcessor;

namespace kvui
{
// A program the user chose in the editor (index masked to 0..31): it acts at once, also within
// the seconds after a state restore in which a host's program change is ignored, and the host
// and the editor's next tick show it. The caller refreshes what it shows itself. Message thread.
void chooseProgram (VantuAudioProcessor& processor, int index);
} // namespace kvui
