#include "PatchFromFmxProgram.h"

#include "Dx7InitVoice.h"
#include "NameText.h"

#include "tuning/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace xdsp
{
namespace
{
// The row's value in range; every value computed here is already inside it, the clamp only
// states the contract.
void setRow (PatchRecord& record, int row, int32_t value) noexcept
{
    record.extendedParameters[static_cast<size_t> (row)] = clampExtendedParameter (row, value);
}

// The delay-sync step whose length lies nearest the delay time; a later step replaces the
// choice only when strictly nearer.
int32_t nearestDelaySyncStep (int32_t timeMs) noexcept
{
    struct Step { int32_t step; int32_t ms; };
    constexpr Step steps[] = { { 1, 63 }, { 2, 125 }, { 3, 188 }, { 4, 167 }, { 5, 250 },
                               { 6, 375 }, { 7, 333 }, { 8, 500 }, { 9, 1000 } };
    int32_t best = steps[0].step;
    int32_t bestDistance = std::abs (timeMs - steps[0].ms);
    for (const auto& s : steps)
    {
        const int32_t d = std::abs (timeMs - s.ms);
        if (d < bestDistance)
        {
            best = s.step;
            bestDistance = d;
        }
    }
    return best;
}
} // namespace

void patchFromFmxProgram (const FmxProgram& program, PatchRecord& record)
{
    const std::string_view name = trimmedName (program.name);

    // Voice: the initial voice, named by the first ten characters (printable ASCII kept, any
    // other character a blank; blanks after the end).
    writeInitVoice (record.voice.data());
    uint8_t* nameBytes = record.voice.data() + dx7::global::kName;
    std::fill (nameBytes, nameBytes + dx7::kNameLength, uint8_t { ' ' });
    std::string recordName;
    size_t pos = 0;
    for (int i = 0; i < kLongNameLength && pos < name.size(); ++i)
    {
        const size_t n = Tunings::utf8SequenceLength (name, pos);
        const auto c = static_cast<uint8_t> (name[pos]);
        if (i < dx7::kNameLength && n == 1 && c >= 32 && c <= 126)
            nameBytes[i] = c;
        // A byte that starts no UTF-8 character is one character, kept as U+FFFD so the
        // record's name stays well-formed text.
        recordName.append (n > 0 ? name.substr (pos, n) : std::string_view (Tunings::replacementCharacter));
        pos += n > 0 ? n : 1;
    }
    record.operatorMask = 63;
    record.name = recordName;
    record.category = "FMX";

    resetExtendedParameters (record.extendedParameters.data());
    setRow (record, xparam::VDRF, 0);
    setRow (record, xparam::CBAS, 24);
    setRow (record, xparam::CTRB, 24);
    setRow (record, xparam::CDRV, 0);
    setRow (record, xparam::CTUB, 0);

    const bool effectsOn = program.global (FmxGlobal::effectsOn) != 0;
    if (effectsOn)
    {
        const int32_t level = program.global (FmxGlobal::effectsLevel);
        const int32_t time = program.global (FmxGlobal::delayTime);
        const int32_t feedback = program.global (FmxGlobal::delayFeedback);
        const int32_t tone = program.global (FmxGlobal::delayTone);
        const int32_t reverb = program.global (FmxGlobal::reverbAmount);
        const int32_t chorus = program.global (FmxGlobal::chorusAmount);
        const int32_t chorusRate = program.global (FmxGlobal::chorusRate);

        setRow (record, xparam::DLMX, level * 70 / 100);
        // (time / 100)^2 * 1000 + 2 = time^2 / 10 + 2, rounded half away from zero; all
        // terms are positive, so that is (time^2 + 5) / 10 + 2 in integers.
        const int32_t delayMs = std::clamp ((time * time + 5) / 10 + 2, 1, 2000);
        setRow (record, xparam::DLTM, delayMs);
        setRow (record, xparam::DLFB, std::min (feedback, 95));
        setRow (record, xparam::DLDP, std::max (100 - tone, 0));
        setRow (record, xparam::RVMX, reverb * level / 250);
        setRow (record, xparam::CHMX, chorus == 0 ? 0 : chorus * level / 150);
        setRow (record, xparam::CHDP, chorus);
        setRow (record, xparam::CHRT, std::min (chorusRate, 127));
    }

    const int32_t unison = program.global (FmxGlobal::unisonVoices);
    setRow (record, xparam::VUNI, unison == 0 ? 1 : std::min (unison, 4));
    setRow (record, xparam::VDET, std::min (program.global (FmxGlobal::unisonDetune), 100));

    if (effectsOn && program.global (FmxGlobal::delaySync) != 0)
        setRow (record, xparam::DLSY, nearestDelaySyncStep (record.extendedParameters[static_cast<size_t> (xparam::DLTM)]));

    record.fmxBytes = program.sourceBytes;
    record.fmxBigEndian = program.bigEndianSource;
}
} // namespace xdsp
