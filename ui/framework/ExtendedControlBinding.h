#pragma once

class Ctrl;
class VantuAudioProcessor;

namespace kvui
{
// The processor's object of one extended parameter, which the X widgets bind to and let go of
// with releaseCtrl; null without a processor or for an index outside the table. Message thread.
Ctrl* extendedControl (VantuAudioProcessor* processor, int parameterIndex);
} // namespace kvui
