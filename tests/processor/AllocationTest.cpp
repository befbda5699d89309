#include "FakeMidiPorts.h"
#include "ProcessorTestSupport.h"

#include "engine/fmx/FmxProgramFormat.h"
#include "engine/params/ExtendedParameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// An allocation counter: the global operator new and the C allocator count the calls made
// on a thread while it is armed. Only this test executable replaces them (the sanitizer
// build, which owns the allocator, leaves this file out). Windows' C library cannot be
// replaced from a program, so there only operator new counts.
namespace
{
thread_local bool armed = false;
thread_local long allocations = 0;

void count() noexcept
{
    if (armed)
        ++allocations;
}

struct ArmedScope
{
    ArmedScope() { allocations = 0; armed = true; }
    ~ArmedScope() { armed = false; }
    ArmedScope (const ArmedScope&) = delete;
    ArmedScope& operator= (const ArmedScope&) = delete;
};
} // namespace

#if JUCE_WINDOWS
constexpr bool kCountsTheCAllocator = false;

namespace
{
void* rawMalloc (size_t n) { return std::malloc (n); }
void rawFree (void* p) { std::free (p); }
void* rawAlignedMalloc (size_t alignment, size_t n) { return _aligned_malloc (n, alignment); }
void rawAlignedFree (void* p) { _aligned_free (p); }
} // namespace
#else
constexpr bool kCountsTheCAllocator = true;

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t n)
{
    count();
    return __libc_malloc (n);
}

void* calloc (size_t n, size_t size)
{
    count();
    return __libc_calloc (n, size);
}

void* realloc (void* p, size_t n)
{
    count();
    return __libc_realloc (p, n);
}
}

namespace
{
// Released as they were allocated, by the C library's own entry points: with operator new
// inlined, GCC takes a plain free of its result for a mismatched pair.
void* rawMalloc (size_t n) { return __libc_malloc (n); }
void rawFree (void* p) { __libc_free (p); }
void* rawAlignedMalloc (size_t alignment, size_t n) { return __libc_memalign (alignment, n); }
void rawAlignedFree (void* p) { __libc_free (p); }
} // namespace
#endif

void* operator new (size_t n)
{
    count();
    if (void* p = rawMalloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t n)
{
    return operator new (n);
}

void* operator new (size_t n, const std::nothrow_t&) noexcept
{
    count();
    return rawMalloc (n == 0 ? 1 : n);
}

void* operator new[] (size_t n, const std::nothrow_t& t) noexcept
{
    return operator new (n, t);
}

void* operator new (size_t n, std::align_val_t a)
{
    count();
    if (void* p = rawAlignedMalloc (static_cast<size_t> (a), n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t n, std::align_val_t a)
{
    return operator new (n, a);
}

void operator delete (void* p) noexcept { rawFree (p); }
void operator delete[] (void* p) noexcept { rawFree (p); }
void operator delete (void* p, size_t) noexcept { rawFree (p); }
void operator delete[] (void* p, size_t) noexcept { rawFree (p); }
void operator delete (void* p, std::align_val_t) noexcept { rawAlignedFree (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { rawAlignedFree (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { rawAlignedFree (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { rawAlignedFree (p); }

using namespace kovratest;

namespace
{
// One block with the events, counted from the call of processBlock to its return.
long allocationsIn (VantuAudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    ArmedScope scope;
    p.processBlock (buffer, midi);
    return allocations;
}
} // namespace

TEST (AllocationCounter, CountsWhatItShould)
{
    long counted = 0;
    {
        ArmedScope scope;
        std::vector<int> v (100);
        void* raw = std::malloc (10);
        std::free (raw);
        counted = allocations;
    }
    EXPECT_EQ (counted, kCountsTheCAllocator ? 2 : 1);
}

// Normal use: notes, controllers, bend, pressure, parameter and voice edits, user-wave edits.
TEST (AllocationCounter, ProcessBlockAllocatesNothingInNormalUse)
{
    PreparedProcessor p (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    p.block (512, { { 0, noteOn (1, 60) } });  // warm-up

    long total = 0;
    for (int b = 0; b < 200; ++b)
    {
        midi.clear();
        const int key = 36 + (b * 5) % 60;
        midi.addEvent (noteOn (1 + b % 4, key, 1 + b % 127), b % 512);
        midi.addEvent (noteOff (1 + (b + 2) % 4, 36 + ((b - 3) * 5 + 300) % 60), (b * 7) % 512);
        midi.addEvent (cc (1, 1, b % 128), 5);
        midi.addEvent (cc (1, 64, (b % 20) < 10 ? 127 : 0), 17);
        midi.addEvent (cc (2, 7 + b % 10, b % 128), 33);
        midi.addEvent (cc (1, 5, b % 128), 40);
        midi.addEvent (cc (1, 65, b % 2 == 0 ? 0 : 127), 41);
        midi.addEvent (juce::MidiMessage::pitchWheel (1 + b % 3, (b * 300) % 16384), 50);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, b % 128), 60);
        if (b % 50 == 49)
            midi.addEvent (cc (1, 123, 0), 500);

        // Between blocks, as a host or the editor would.
        p->setExtendedParameter (xparam::VUNI, 1 + b % 8);
        p->setExtendedParameter (xparam::W2, b % 27);
        p->setExtendedParameter (xparam::P3, (b * 13) % 200 - 100);
        p->setExtendedParameter (xparam::MXON, (b / 20) % 2);
        p->setExtendedParameter (xparam::MATK, b % 40);
        p->setExtendedParameter (xparam::FMOD, b % 7);
        p->currentVoice[dx7::global::kAlgorithm] = static_cast<uint8_t> (b % 32);
        p->markVoiceDataChanged();
        p->liveUserWave[b % 128] = static_cast<int16_t> (b * 91);
        p->userWaveDirty.exchange (1);
        p->setDspType (b % 3);
        if (b % 10 == 0)
            p->setVoiceMode (b % 20 == 0);

        total += allocationsIn (*p.processor, buffer, midi);
    }
    EXPECT_EQ (total, 0);
}

// A host block larger than the one announced is rendered in pieces: nothing is resized.
TEST (AllocationCounter, ABlockLargerThanAnnouncedAllocatesNothing)
{
    PreparedProcessor p (48000.0, 64);
    p.block (64, { { 0, noteOn (1, 60) } });  // warm-up
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    long total = 0;
    for (const int n : { 3000, 65, 8192, 193 })
    {
        juce::AudioBuffer<float> buffer (2, n);
        midi.clear();
        midi.addEvent (noteOn (1, 62), n / 2);
        midi.addEvent (noteOff (1, 62), n - 1);
        total += allocationsIn (*p.processor, buffer, midi);
    }
    EXPECT_EQ (total, 0);
}

// A program change from MIDI, on whichever thread the host processes, posts nothing and
// allocates nothing here: the host and the editor hear of it through the timer.
TEST (AllocationCounter, MidiProgramChangeAllocatesNothing)
{
    PreparedProcessor p (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    p.block (256, { { 0, noteOn (1, 60) } });
    long total = 0;
    for (int b = 0; b < 40; ++b)
    {
        midi.clear();
        midi.addEvent (noteOn (1, 60 + b % 12), 3);
        midi.addEvent (juce::MidiMessage::programChange (1, b), 100);
        midi.addEvent (noteOn (1, 48 + b % 12), 200);
        total += allocationsIn (*p.processor, buffer, midi);
    }
    EXPECT_EQ (total, 0);
    EXPECT_EQ (p->getCurrentProgram(), 39 & 31);
}

// Program changes between slots with FMX programs and DX slots: the slots' programs are
// parsed before the audio thread takes them, and nothing the audio thread lets go of is
// freed there.
TEST (AllocationCounter, MidiProgramChangesBetweenFmxSlotsAllocateNothing)
{
    PreparedProcessor p (48000.0, 256);
    {
        const std::lock_guard<std::mutex> lock (p->slotLock);
        for (int s = 0; s < 4; ++s)
        {
            xdsp::FmxProgram program;
            program.name = "Slot " + std::to_string (s);
            p->slotFmxBytes[s] = s % 2 == 0 ? serializeFmxProgram (program) : std::vector<uint8_t> {};
            p->slotExtendedParameters[s][xparam::VUNI] = 1 + s;
        }
        p->slotsChangedLocked();
    }
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    p.block (256, { { 0, noteOn (1, 60) } });
    long total = 0;
    for (int b = 0; b < 40; ++b)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::programChange (1, b % 4), 0);
        midi.addEvent (noteOn (1, 48 + b % 12), 20);
        midi.addEvent (noteOff (1, 48 + (b + 6) % 12), 120);
        total += allocationsIn (*p.processor, buffer, midi);
    }
    EXPECT_EQ (total, 0);
}

// SysEx from the host and from the hardware input, dump requests with an output open, and
// learned controllers: the audio thread allocates nothing for any of them (the answers and the
// parameter changes are built into fixed buffers for the message thread).
TEST (AllocationCounter, SysexAndLearnedControllersAllocateNothing)
{
    PreparedProcessor p (48000.0, 256);
    auto fake = attachFakeMidi (*p.processor);
    p->ccMap.set ((1 << 8) | 20, p->controls[5]);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (32768);
    const auto good = bulkDumpOf (numberedCartridge());
    auto bad = good;
    bad[4102] ^= 1;
    const auto voice = singleVoiceDump (7);
    const std::vector<uint8_t> change { 0xF0, 0x43, 0x10, 0x01, 0x06, 0x05, 0xF7 };
    const std::vector<uint8_t> mask { 0xF0, 0x43, 0x10, 0x01, 0x1B, 0x2A, 0xF7 };
    const std::vector<uint8_t> askVoice { 0xF0, 0x43, 0x20, 0x00, 0xF7 };
    const std::vector<uint8_t> askAll { 0xF0, 0x43, 0x20, 0x09, 0xF7 };
    p.block (256, { { 0, noteOn (1, 60) } });

    long total = 0;
    for (int b = 0; b < 30; ++b)
    {
        midi.clear();
        midi.addEvent (noteOn (1, 48 + b % 24), 0);
        midi.addEvent (good.data(), static_cast<int> (good.size()), 10);
        midi.addEvent (bad.data(), static_cast<int> (bad.size()), 20);
        midi.addEvent (voice.data(), static_cast<int> (voice.size()), 30);
        midi.addEvent (change.data(), 7, 40);
        midi.addEvent (mask.data(), 7, 50);
        midi.addEvent (askVoice.data(), 5, 60);
        midi.addEvent (askAll.data(), 5, 70);
        midi.addEvent (cc (1, 20, b * 4), 80);
        fake->deliver (sysex (good));
        fake->deliver (sysex (askAll));
        total += allocationsIn (*p.processor, buffer, midi);
        p->serviceParameterRequests();  // the message thread sends what waits
    }
    EXPECT_EQ (total, 0);
    EXPECT_GE (fake->sent.size(), 30u);
}

// The arpeggiator's largest case: 32 keys, four octaves, every step a chord of up to 128
// notes, fast steps, keys coming and going.
TEST (AllocationCounter, ArpeggiatedChordsAllocateNothing)
{
    PreparedProcessor p (48000.0, 512);
    p->setExtendedParameter (xparam::ARON, 1);
    p->setExtendedParameter (xparam::ARMD, 8);
    p->setExtendedParameter (xparam::AROC, 4);
    p->setExtendedParameter (xparam::ARRT, 7);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    std::vector<TimedMidi> chord;
    for (int k = 0; k < 32; ++k)
        chord.push_back ({ k, noteOn (1 + k % 3, 24 + 2 * k, 100) });
    p.block (512, chord);  // warm-up

    long total = 0;
    for (int b = 0; b < 100; ++b)
    {
        midi.clear();
        const int key = 24 + 2 * (b % 32);
        midi.addEvent (noteOff (1 + (b % 32) % 3, key), 100);
        midi.addEvent (noteOn (1 + (b % 32) % 3, key, 1 + b), 300);
        p->setExtendedParameter (xparam::ARLT, (b / 25) % 2);
        total += allocationsIn (*p.processor, buffer, midi);
    }
    EXPECT_EQ (total, 0);
    EXPECT_GT (p->getArpeggiator().soundingCount(), 32);
}
