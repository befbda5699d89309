#include "DxVoiceRandomizer.h"

#include "engine/dx7/Algorithms.h"
#include "engine/dx7/OperatorWaves.h"
#include "engine/params/Dx7VoiceLayout.h"

#include <algorithm>

namespace dxrandom
{
namespace
{
using namespace dx7;

constexpr int kCoarseFolded = 16;   // coarse values above this are halved three times in four
constexpr int kCarrierOutput = 82;
constexpr int kCarrierLevel1 = 90;
constexpr char kRandomName[] = "RANDOM    ";

uint8_t* block (uint8_t* voice, int k) noexcept { return voice + operatorOffset (k); }

// High coarse ratios are mostly folded down an octave, and carriers are made audible.
void fixUpOperator (uint8_t* op, bool carrier, PatchRandom& random) noexcept
{
    if (op[op::kCoarse] > kCoarseFolded && (random.next() & 3u) != 0)
        op[op::kCoarse] = static_cast<uint8_t> (op[op::kCoarse] / 2);
    if (carrier)
    {
        op[op::kOutputLevel] = std::max (op[op::kOutputLevel], static_cast<uint8_t> (kCarrierOutput));
        op[op::kEgLevel1] = std::max (op[op::kEgLevel1], static_cast<uint8_t> (kCarrierLevel1));
    }
}

// Each wave row changes, to any of the waves, when a draw out of 100 falls below threshold.
void drawWaves (int32_t* waves, int threshold, PatchRandom& random) noexcept
{
    for (int row = 0; row < kNumOperators; ++row)
        if (random.below (100) < threshold)
            waves[row] = random.below (opwave::kNumWaves);
}

// Sums in int, then the limit: a byte below its step stays at 0 instead of wrapping.
uint8_t limited (int value, int maximum) noexcept
{
    return static_cast<uint8_t> (std::clamp (value, 0, maximum));
}

int stepOf (int range, PatchRandom& random) noexcept
{
    return random.below (static_cast<uint32_t> (2 * range + 1)) - range;
}
} // namespace

bool isCarrier (int algorithm, int block) noexcept
{
    return writesNoteOutput (algorithm, block);
}

void randomizeVoice (uint8_t* voice, int32_t* waves, PatchRandom& random) noexcept
{
    const int algorithm = static_cast<int> (random.next() & 31u);
    voice[global::kAlgorithm] = static_cast<uint8_t> (algorithm);
    for (int k = 0; k < kNumOperators; ++k)
    {
        uint8_t* op = block (voice, k);
        for (int i = 0; i < kOperatorBlockSize; ++i)
        {
            if (i == op::kOscillatorMode)
            {
                // The mode changes once in eight; otherwise it keeps its value.
                if ((random.next() & 7u) == 0)
                    op[i] = static_cast<uint8_t> (random.next() & 1u);
            }
            else
            {
                op[i] = static_cast<uint8_t> (random.below (kOperatorByteMax[i] + 1u));
            }
        }
        fixUpOperator (op, isCarrier (algorithm, k), random);
    }
    voice[global::kFeedback] = static_cast<uint8_t> (random.next() & 7u);
    drawWaves (waves, 33, random);
    std::copy (kRandomName, kRandomName + kNameLength, voice + global::kName);
}

void mutateVoice (uint8_t* voice, int32_t* waves, int amount, PatchRandom& random) noexcept
{
    const int a = std::clamp (amount, 1, 99);
    const int algorithm = voice[global::kAlgorithm] & 31;
    for (int k = 0; k < kNumOperators; ++k)
    {
        uint8_t* op = block (voice, k);
        for (int i = 0; i < kOperatorBlockSize; ++i)
        {
            if (i == op::kOscillatorMode)
                continue;
            const int maximum = kOperatorByteMax[i];
            const int weight = a * maximum;
            const int step = weight > 199 ? stepOf (weight / 200, random) : 0;
            op[i] = limited (op[i] + step, maximum);
        }
        fixUpOperator (op, isCarrier (algorithm, k), random);
    }

    const int feedbackMax = kGlobalByteMax[global::kFeedback - global::kPitchEgRate1];
    if (a < 30)
    {
        voice[global::kFeedback] = limited (voice[global::kFeedback], feedbackMax);
        return;
    }
    voice[global::kFeedback] = limited (voice[global::kFeedback] + stepOf (a / 30, random), feedbackMax);
    if (a >= 50)
        drawWaves (waves, a / 3, random);
}
} // namespace dxrandom
