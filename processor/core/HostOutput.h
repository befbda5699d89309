#pragma once

#include <cstdint>

// The last step of a host block: the fixed-point mix becomes the host's floats.
namespace hostoutput
{
constexpr int32_t kLimit = 1 << 26;      // four times full scale, Q24
constexpr int32_t kScopeSize = 1024;     // samples in the editor's scope ring

// Writes n samples (audio thread). Each Q24 sample is clamped to +-4.0 and scaled by 2^-24;
// with a second channel (out1 not null) left and right go to out0 and out1, otherwise out0
// gets their average. Every output sample also enters the scope ring at scopeIndex, as
// clamp((L + R) >> 10, +-32767), each a relaxed atomic store because the editor reads the
// ring while it is written. zeroRun, kept by the caller from block to block, counts how many
// of the ring's latest samples are 0 (at most kScopeSize). Returns the scope index after the
// last write.
int32_t writeHostOutput (const int32_t* left, const int32_t* right, int32_t n, float* out0, float* out1,
                         int16_t* scope, int32_t scopeIndex, int32_t& zeroRun) noexcept;

// The same for n samples that are all 0: the host's floats become 0, and the scope ring's
// samples too unless it holds only zeros already (zeroRun at kScopeSize), when only the
// index moves.
int32_t writeHostSilence (int32_t n, float* out0, float* out1, int16_t* scope, int32_t scopeIndex,
                          int32_t& zeroRun) noexcept;

// Any thread (the editor's scope): one sample of the ring, whole, while the audio thread may
// be writing its neighbours.
inline int16_t loadScopeSample (const int16_t* scope, int32_t index) noexcept
{
    return __atomic_load_n (scope + (index & (kScopeSize - 1)), __ATOMIC_RELAXED);
}
} // namespace hostoutput
