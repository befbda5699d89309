#pragma once

#include <cstdint>

// The 32 DX7 algorithms as routing flags, one per operator, OP6 first (entry 0) to OP1.
//   bits 0-1  output bus: 0 = note output, 1 or 2 = bus 1 or 2
//   bit 2     add into the output bus instead of overwriting it
//   bits 4-5  input bus: 0 = none, 1 or 2 = bus 1 or 2
//   bits 6+7  (0xC0) the operator that modulates itself by feedback
//   bit 7     alone (0x80): OP4 of algorithm 4 and OP5 of algorithm 6, whose DX7 feedback
//             loops span several operators; no render path tests it
namespace algo
{
constexpr int kNumAlgorithms = 32;
constexpr int kNumOperators = 6;

constexpr int32_t kOutBusMask = 0x03;
constexpr int32_t kAdd = 0x04;
constexpr int32_t kInBusShift = 4;
constexpr int32_t kFeedback = 0xC0;
} // namespace algo

extern const int32_t algorithmTable[algo::kNumAlgorithms][algo::kNumOperators];

// True when the operator adds into its destination (the note output or a bus). Out-of-range
// arguments are not carriers.
bool isCarrierOperator (int algorithm, int op) noexcept;
// True when the operator writes to the note output (output bus 0), as a DX7 carrier does.
// Out-of-range arguments are not.
bool writesNoteOutput (int algorithm, int op) noexcept;
