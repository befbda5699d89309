#pragma once

#include <cstdint>

struct SynthControls;
struct MatrixRouting;

// The once-per-block derivations from the live extended values that the voices and notes
// read through SynthControls. Audio thread, at a block start (and in preparation, while no
// block runs), the only writer of the per-operator arrays and the matrix.

// Matrix mode and its routing (MXON, M11..M66, MO1..MO6) and the Harmonic macro's pitch
// shift of the ratio-mode modulators (MHRM). With matrix mode off the amounts and outputs
// keep their last values.
void applyMatrixAndHarmonics (const uint8_t* currentVoice, const int32_t* extendedParameters,
                              SynthControls& controls, MatrixRouting& matrix) noexcept;

// Operator waves (W1..W6; wave 26 plays userWaveTable), pans (P1..P6), frequency offsets
// (O1..O6, hundredths of a hertz, at dspSampleRate) and level boosts (B1..B6, dB).
void applyOperatorParameters (const int32_t* extendedParameters, int32_t dspSampleRate,
                              const int32_t* userWaveTable, SynthControls& controls) noexcept;

// The amp, pitch and EG-bias depths from the four controller values and their assignments:
// each target takes the largest amount of the sources assigned to it; EG bias is 127 when
// no source is assigned to it.
void recomputeControllerModulation (SynthControls& controls) noexcept;
