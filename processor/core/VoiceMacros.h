#pragma once

#include <cstdint>

// The EASY macros of the extended parameters applied to a copy of the current DX7 voice: the
// voice every new note starts from (dx7::kCurrentVoiceSize bytes each). Audio thread, at a
// block start.
//
// Carriers (by the matrix outputs in matrix mode, else by the algorithm) get the amplitude
// macros on their envelope rates and levels; the other operators get Brightness on their
// output level and Mod Env Time on their rates. Feedback Offset always applies.
void applyVoiceMacros (const uint8_t* currentVoice, const int32_t* extendedParameters, uint8_t* effectiveVoice) noexcept;
