#include "FmCore.h"

#include "Algorithms.h"
#include "engine/base/CoreTables.h"
#include "OperatorWaves.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kN = fixed::kBlockSize;

template <bool kWave>
inline int32_t waveAt (uint32_t phase, const int32_t* table) noexcept
{
    if constexpr (kWave)
    {
        return opwave::sampleAt (phase, table);
    }
    else
    {
        (void) table;
        return sineLookup (phase);
    }
}

inline int32_t gainStep (int32_t gain1, int32_t gain2) noexcept
{
    return static_cast<int32_t> ((static_cast<int64_t> (gain2) - gain1 + 32) >> 6);
}

inline int32_t scale (int32_t w, int32_t gain) noexcept
{
    return static_cast<int32_t> ((static_cast<int64_t> (w) * gain) >> 24);
}
} // namespace

template <bool kAdd, bool kWave>
void FmCore::renderUnmodulated (int32_t* out, uint32_t phase, int32_t increment, int32_t gain1,
                                int32_t gain2, const int32_t* table) noexcept
{
    const int32_t dgain = gainStep (gain1, gain2);
    int32_t gain = gain1;
    const auto inc = static_cast<uint32_t> (increment);
    for (int n = 0; n < kN; ++n)
    {
        gain += dgain;
        storeOperatorSample<kAdd> (out, n, scale (waveAt<kWave> (phase, table), gain));
        phase += inc;
    }
}

template <bool kAdd, bool kWave>
void FmCore::renderModulated (int32_t* out, const int32_t* input, uint32_t phase, int32_t increment,
                              int32_t gain1, int32_t gain2, const int32_t* table) noexcept
{
    const int32_t dgain = gainStep (gain1, gain2);
    int32_t gain = gain1;
    const auto inc = static_cast<uint32_t> (increment);
    for (int n = 0; n < kN; ++n)
    {
        gain += dgain;
        storeOperatorSample<kAdd> (out, n, scale (waveAt<kWave> (phase + static_cast<uint32_t> (input[n]), table), gain));
        phase += inc;
    }
}

template <bool kAdd, bool kWave>
void FmCore::renderSelfFeedback (int32_t* out, uint32_t phase, int32_t increment, int32_t gain1,
                                 int32_t gain2, const int32_t* table, int32_t feedbackHistory[2],
                                 int feedbackShift) noexcept
{
    const int32_t dgain = gainStep (gain1, gain2);
    int32_t gain = gain1;
    const auto inc = static_cast<uint32_t> (increment);
    int32_t y0 = feedbackHistory[0];
    int32_t y1 = feedbackHistory[1];
    for (int n = 0; n < kN; ++n)
    {
        gain += dgain;
        const auto fb = static_cast<uint32_t> ((static_cast<int64_t> (y0) + y1) >> (feedbackShift + 1));
        const int32_t y = scale (waveAt<kWave> (phase + fb, table), gain);
        y0 = y1;
        y1 = y;
        storeOperatorSample<kAdd> (out, n, y);
        phase += inc;
    }
    feedbackHistory[0] = y0;
    feedbackHistory[1] = y1;
}

void FmCore::renderBlock (int32_t* output, OperatorParams params[6], int algorithm,
                          int32_t feedbackHistory[2], int feedbackShift)
{
    const int32_t* flags = algorithmTable[algorithm & 31];
    int32_t* const destinations[3] = { output, busBuffers[0], busBuffers[1] };
    bool hasContent[3] = { true, false, false };

    for (int i = 0; i < algo::kNumOperators; ++i)
    {
        OperatorParams& op = params[i];
        const int32_t f = flags[i];
        const int outBus = f & algo::kOutBusMask;
        const bool splitCarrier = outBus == 0 && carrierSplit != nullptr;
        int32_t* const dest = splitCarrier ? carrierBuffer : destinations[outBus];

        const int32_t gain1 = op.lastGain;
        const int32_t gain2 = pow2Lookup (op.logLevel - fixed::kLogUnity);
        op.lastGain = gain2;

        if (gain1 > kAudibleGain || gain2 > kAudibleGain)
        {
            const bool add = (f & algo::kAdd) != 0 && hasContent[outBus] && ! splitCarrier;
            const int inBus = (f >> algo::kInBusShift) & 3;
            const bool wave = op.waveTable != nullptr;
            const int32_t* table = op.waveTable;

            if (inBus != 0 && hasContent[inBus])
            {
                const int32_t* input = destinations[inBus];
                if (add)
                    wave ? renderModulated<true, true> (dest, input, op.phase, op.increment, gain1, gain2, table)
                         : renderModulated<true, false> (dest, input, op.phase, op.increment, gain1, gain2, table);
                else
                    wave ? renderModulated<false, true> (dest, input, op.phase, op.increment, gain1, gain2, table)
                         : renderModulated<false, false> (dest, input, op.phase, op.increment, gain1, gain2, table);
            }
            else if ((f & algo::kFeedback) == algo::kFeedback && feedbackShift <= 15)
            {
                if (add)
                    wave ? renderSelfFeedback<true, true> (dest, op.phase, op.increment, gain1, gain2, table, feedbackHistory, feedbackShift)
                         : renderSelfFeedback<true, false> (dest, op.phase, op.increment, gain1, gain2, table, feedbackHistory, feedbackShift);
                else
                    wave ? renderSelfFeedback<false, true> (dest, op.phase, op.increment, gain1, gain2, table, feedbackHistory, feedbackShift)
                         : renderSelfFeedback<false, false> (dest, op.phase, op.increment, gain1, gain2, table, feedbackHistory, feedbackShift);
            }
            else
            {
                if (add)
                    wave ? renderUnmodulated<true, true> (dest, op.phase, op.increment, gain1, gain2, table)
                         : renderUnmodulated<true, false> (dest, op.phase, op.increment, gain1, gain2, table);
                else
                    wave ? renderUnmodulated<false, true> (dest, op.phase, op.increment, gain1, gain2, table)
                         : renderUnmodulated<false, false> (dest, op.phase, op.increment, gain1, gain2, table);
            }

            if (splitCarrier)
                carrierSplit->addCarrier (i, carrierBuffer, output, kN);
            hasContent[outBus] = true;
        }
        else if ((f & algo::kAdd) == 0 && ! splitCarrier)
        {
            hasContent[outBus] = false;
        }

        op.phase += static_cast<uint32_t> (op.increment) * static_cast<uint32_t> (kN);
    }
}

int32_t FmCore::lastGainToLogLevel (int32_t lastGain) const noexcept
{
    if (lastGain <= 0)
        return 0;
    const double level = std::log2 (lastGain / 16777216.0) * 16777216.0 + fixed::kLogUnity;
    return level <= 0.0 ? 0 : static_cast<int32_t> (std::min (level, 2147483647.0));
}

int32_t FmCore::logLevelToLastGain (int32_t logLevel) const noexcept
{
    return logLevel <= 0 ? 0 : pow2Lookup (logLevel - fixed::kLogUnity);
}

void convertLastGains (OperatorParams params[6], const FmCore& from, const FmCore& to) noexcept
{
    if (&from == &to)
        return;
    for (int i = 0; i < 6; ++i)
        params[i].lastGain = to.logLevelToLastGain (from.lastGainToLogLevel (params[i].lastGain));
}
