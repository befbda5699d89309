#include "Arpeggiator.h"

#include "ArpTiming.h"
#include "ExtendedValues.h"

#include "engine/params/ExtendedParameters.h"
#include "patches/ExtendedParameterText.h"

#include <cassert>

namespace
{
constexpr int32_t kSubBlock = 64;

int32_t clampTo (int32_t v, int32_t lo, int32_t hi) noexcept
{
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

ArpSettings ArpSettings::fromLiveValues (const int32_t* live) noexcept
{
    ArpSettings s;
    s.on = xvalue::get (live, xparam::ARON) != 0;
    s.mode = xvalue::get (live, xparam::ARMD);
    s.rateMs = getArpRateMs (xvalue::get (live, xparam::ARRT));
    s.octaves = clampTo (xvalue::get (live, xparam::AROC), 1, 4);
    s.gate = xvalue::get (live, xparam::ARGT);
    // Within the row's range every swung step is at least half a step long, so the steps of
    // a sub-block always come to an end.
    s.swing = clampTo (xvalue::get (live, xparam::ARSW), 0, 75);
    s.latch = xvalue::get (live, xparam::ARLT) != 0;
    s.velocity = xvalue::get (live, xparam::ARVL);
    return s;
}

void Arpeggiator::addOrUpdate (HeldNote* list, int32_t& count, int32_t note, int32_t velocity,
                               int64_t& orderCounter) noexcept
{
    for (int32_t i = 0; i < count; ++i)
        if (list[i].note == note)
        {
            list[i].velocity = velocity;
            return;
        }
    if (count < kMaxKeys)
        list[count++] = { note, velocity, orderCounter++ };
}

void Arpeggiator::pressKey (int32_t keyChannel, int32_t note, int32_t velocity) noexcept
{
    if (! KeyCounts::valid (keyChannel, note))
        return;
    channel = keyChannel;
    if (latching && keys.total() == 0)
        latchedNotes = 0;  // a new chord replaces the latched one
    keys.press (keyChannel, note);
    addOrUpdate (held, heldNotes, note, velocity, orderCounter);
    if (latching)
        addOrUpdate (latched, latchedNotes, note, velocity, orderCounter);
}

bool Arpeggiator::releaseKey (int32_t keyChannel, int32_t note) noexcept
{
    if (! keys.release (keyChannel, note))
        return false;
    for (int32_t i = 0; i < heldNotes; ++i)
        if (held[i].note == note)
        {
            for (int32_t j = i + 1; j < heldNotes; ++j)
                held[j - 1] = held[j];
            --heldNotes;
            break;
        }
    return true;
}

void Arpeggiator::forgetKeys() noexcept
{
    heldNotes = 0;
    latchedNotes = 0;
    keys.clear();
}

void Arpeggiator::stepSubBlock (const ArpSettings& settings, int32_t sampleRate, int32_t tempoBpm10,
                                ArpNotes& notes) noexcept
{
    if (settings.on)
    {
        if (! latching)
        {
            latching = settings.latch;
            // Latch switched on over a held chord latches that chord, rather than silence the
            // keys still down until the next one is pressed.
            if (latching)
            {
                for (int32_t i = 0; i < heldNotes; ++i)
                    latched[i] = held[i];
                latchedNotes = heldNotes;
            }
        }
        else if (! settings.latch)
        {
            latchedNotes = 0;
            latching = false;
        }

        // Gates: the last entry moves into the place of one that ends, and is looked at next.
        for (int32_t i = 0; i < soundingNotes;)
        {
            sounding[i].samplesLeft -= kSubBlock;
            if (sounding[i].samplesLeft <= 0)
            {
                notes.releaseArpNote (sounding[i].channel, sounding[i].note);
                sounding[i] = sounding[--soundingNotes];
            }
            else
            {
                ++i;
            }
        }

        const HeldNote* list = latching ? latched : held;
        const int32_t count = latching ? latchedNotes : heldNotes;
        if (count == 0)
        {
            if (running)
            {
                running = false;
                stepPosition = 0;
            }
        }
        else
        {
            bool stepNow = true;
            if (! running)
            {
                running = true;
                stepPosition = 0;
                pattern.walkPosition = 0;
                samplesToNextStep = -kSubBlock;
            }
            else
            {
                samplesToNextStep -= kSubBlock;
                stepNow = samplesToNextStep <= 0;
            }
            // A step shorter than the sub-block plays several times in it.
            while (stepNow)
            {
                const auto timing = arpStepTiming (settings.rateMs, sampleRate, tempoBpm10, settings.swing,
                                                   settings.gate, stepPosition % 2 != 0);
                stepArpeggiator (settings, list, count, timing.gate, notes);
                samplesToNextStep += timing.length;
                ++stepPosition;
                stepNow = samplesToNextStep <= 0;
            }
        }
    }
    else if (wasOn)
    {
        // Switched off: every arpeggio note ends and every key is forgotten; keys still down
        // do not start plain notes.
        endAllSounding (notes);
        forgetKeys();
        stepPosition = 0;
        pattern.walkPosition = 0;
        running = false;
    }
    wasOn = settings.on;
}

void Arpeggiator::endAllSounding (ArpNotes& out) noexcept
{
    for (int32_t i = 0; i < soundingNotes; ++i)
        out.releaseArpNote (sounding[i].channel, sounding[i].note);
    soundingNotes = 0;
}

void Arpeggiator::stepArpeggiator (const ArpSettings& settings, const HeldNote* notes, int32_t count, int64_t gate,
                                   ArpNotes& out) noexcept
{
    // The list sorted by key, or by arrival for As Played: a stable insertion sort of a copy.
    HeldNote sorted[kMaxKeys];
    const bool byArrival = settings.mode == arpmode::AsPlayed;
    for (int32_t i = 0; i < count; ++i)
    {
        const HeldNote h = notes[i];
        int32_t j = i;
        for (; j > 0 && (byArrival ? sorted[j - 1].order > h.order : sorted[j - 1].note > h.note); --j)
            sorted[j] = sorted[j - 1];
        sorted[j] = h;
    }

    // The expanded list: the sorted keys, then each octave above in turn. Entry e is key
    // e mod count moved up e / count octaves.
    const int32_t n = count * settings.octaves;
    auto play = [&] (int32_t e) {
        const HeldNote& h = sorted[e % count];
        playEntry (settings, h.note + 12 * (e / count), h.velocity, gate, out);
    };
    if (n == 1)
    {
        play (0);
        return;
    }
    const int32_t k = arpPatternIndex (settings.mode, stepPosition, n, pattern);
    if (k == kArpChordStep)
        for (int32_t e = 0; e < n; ++e)
            play (e);
    else
        play (k);
}

void Arpeggiator::playEntry (const ArpSettings& settings, int32_t note, int32_t velocity, int64_t gate,
                             ArpNotes& out) noexcept
{
    if (note < 0 || note > 127)
        return;  // an octave copy above the keyboard: a silent step
    if (settings.velocity == 1)
        velocity = 100;
    else if (settings.velocity == 2)
        velocity = stepPosition % 4 == 0 ? 127 : 76;

    // A re-struck note ends first, on the channel it started on.
    for (int32_t i = 0; i < soundingNotes; ++i)
        if (sounding[i].note == note)
        {
            out.releaseArpNote (sounding[i].channel, note);
            sounding[i] = sounding[--soundingNotes];
            break;
        }
    out.startArpNote (channel, note, clampTo (velocity, 1, 127));

    // Every entry is a different note 0..127, so the list is never full here.
    static_assert (kMaxSounding >= 128, "one entry per MIDI note");
    assert (soundingNotes < kMaxSounding);
    if (soundingNotes < kMaxSounding)
        sounding[soundingNotes++] = { note, channel, gate };
}
