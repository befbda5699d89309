/*
 * Turns a running step number into the list entry to play, with a small formula for each pattern.
 * Outside the two random modes the result depends only on mode, step and list size, so these
 * patterns need no setup and can be entered at any step. The random modes draw from the caller's
 * state, which has to persist from one step to the next.
 */
#include "ArpPatterns.h"

#include "engine/base/VoiceRandom.h"

namespace
{
// The voices' generator, on the patterns' own state.
uint32_t nextRandom (ArpPatternState& state) noexcept
{
    return nextVoiceRandom (state.randomState);
}
} // namespace

int32_t arpPatternIndex (int32_t mode, int64_t step, int32_t n, ArpPatternState& state) noexcept
{
    using namespace arpmode;
    const int64_t p = step < 0 ? 0 : step;
    // At least 2, because 2 * m - 2 is a divisor below and would be zero for one entry. The result
    // can then be 1, so the caller plays a one-entry list without asking here.
    const int64_t m = n < 2 ? 2 : n;
    int64_t k = 0;
    switch (mode)
    {
        case Down: k = m - 1 - p % m; break;
        case UpDown:
        {
            const int64_t r = p % (2 * m - 2);
            // Past the top the index mirrors back and neither end repeats: 4 entries give 0 1 2 3
            // 2 1.
            k = r < m ? r : 2 * m - 2 - r;
            break;
        }
        case DownUp:
        {
            const int64_t r = p % (2 * m - 2);
            k = m - 1 - (r >= m ? 2 * m - 2 - r : r);
            break;
        }
        case UpDownPlus:  // the ends sound twice
        {
            const int64_t r = p % (2 * m);
            k = r < m ? r : 2 * m - 1 - r;
            break;
        }
        case DownUpPlus:
        {
            const int64_t r = p % (2 * m);
            k = m - 1 - (r >= m ? 2 * m - 1 - r : r);
            break;
        }
        case Random: k = nextRandom (state) % static_cast<uint32_t> (m); break;
        case Chord: return kArpChordStep;
        case Converge:
        {
            const int64_t r = p % m;
            // Alternates from both ends inwards: 5 entries give 0 4 1 3 2.
            k = r % 2 != 0 ? m - 1 - r / 2 : r / 2;
            break;
        }
        case Diverge:
        {
            const int64_t r = p % m;
            const int64_t middle = (m - 1) / 2;
            // Alternates from the middle outwards: 4 entries give 1 2 0 3.
            k = r % 2 != 0 ? middle + (r + 1) / 2 : middle - r / 2;
            break;
        }
        case PinkyUp:
        {
            const int64_t r = p % (2 * m - 2);
            // Odd steps return to the highest entry: 4 entries give 0 3 1 3 2 3.
            k = r % 2 != 0 ? m - 1 : r / 2;
            break;
        }
        case ThumbUp:
        {
            const int64_t r = p % (2 * m - 2);
            k = r % 2 != 0 ? r / 2 + 1 : 0;
            break;
        }
        case Alberti:
        {
            const int64_t lowestHighestMiddleHighest[4] = { 0, m - 1, m / 2, m - 1 };
            k = lowestHighestMiddleHighest[p % 4];
            break;
        }
        case StutterUp: k = (p / 2) % m; break;
        case StutterDown: k = m - 1 - (p / 2) % m; break;
        case UpThreeSteps: k = (p - 2 * (p / 3)) % m; break;  // 0 1 2, 1 2 3, 2 3 4, ...
        case RandomWalk:
        {
            int64_t w = state.walkPosition + ((nextRandom (state) & 1) != 0 ? 1 : -1);
            // A move past an end stays on it, so that entry repeats. The clamp also pulls the
            // place back inside a list that has shrunk.
            w = w < 0 ? 0 : (w > m - 1 ? m - 1 : w);
            state.walkPosition = static_cast<int32_t> (w);
            k = w;
            break;
        }
        case UpPlusChord:
            if (p % 2 != 0)
                return kArpChordStep;
            k = (p / 2) % m;
            break;
        case InsideOut:
        {
            const int64_t middleLowestMiddleHighest[4] = { m / 2, 0, m / 2, m - 1 };
            k = middleLowestMiddleHighest[p % 4];
            break;
        }
        default: k = p % m; break;  // Up, As Played (over the list in arrival order), others
    }
    return static_cast<int32_t> (((k % m) + m) % m);
}
