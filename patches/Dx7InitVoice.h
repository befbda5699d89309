#pragma once

#include <cstdint>

// Writes the DX7 initial voice ("INIT VOICE": one sine carrier, OP1 at full output) into
// bytes 0..154; bytes beyond are not touched.
void writeInitVoice (uint8_t* voice) noexcept;
