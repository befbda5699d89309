#pragma once

class VantuAudioProcessor;

namespace kvui
{
// An extended parameter's value as a graph draws it: held to its row's range, and the row's
// default without a processor. Message thread.
int graphValue (const VantuAudioProcessor* processor, int row);
} // namespace kvui
