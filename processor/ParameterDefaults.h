#pragma once

#include <vector>

class VantuAudioProcessor;

// Message thread, once, while the processor is built and before it selects its first
// program: puts in place the sound a fresh instance starts from (the DX7 initial voice with
// all six operators on and every extended parameter at its table default; cutoff, resonance,
// output, master tune and poly play as the processor starts) and gives each parameter's host
// value in it, in host order. A host's "reset to default" returns a parameter to that value.
std::vector<float> freshSoundHostValues (VantuAudioProcessor& processor);
