#pragma once

#include <cstdint>

// What the voice search knows of one slot.
struct VoiceCandidate
{
    int32_t score;  // 4 not sounding + 2 key not held + 1 same key
    int32_t peak;   // the voice's last block peak
    int32_t age;    // note counter at its note-on; smaller is older
};

// The slot for a new note among slots 0..n-1, searched from start (audio thread). The first
// candidate is taken; a later one replaces it when its score is higher, or at equal score
// when its peak is lower, or at equal score and peak when it is older. candidateOf (slot)
// is called once per slot and note-on.
template <class CandidateOf>
int32_t chooseVoiceSlot (int32_t n, int32_t start, CandidateOf&& candidateOf)
{
    if (n < 1)
        return 0;
    if (start < 0 || start >= n)
        start = 0;
    int32_t best = start;
    VoiceCandidate chosen = candidateOf (start);
    for (int32_t i = 1; i < n; ++i)
    {
        const int32_t c = (start + i) % n;
        const VoiceCandidate v = candidateOf (c);
        const bool better = v.score > chosen.score
                            || (v.score == chosen.score && v.peak < chosen.peak)
                            || (v.score == chosen.score && v.peak == chosen.peak && v.age < chosen.age);
        if (better)
        {
            best = c;
            chosen = v;
        }
    }
    return best;
}

// The score of a slot: the higher, the better a slot suits a new note of key.
constexpr int32_t voiceSlotScore (bool sounding, bool keyHeld, bool sameKey) noexcept
{
    return (sounding ? 0 : 4) + (keyHeld ? 0 : 2) + (sameKey ? 1 : 0);
}
