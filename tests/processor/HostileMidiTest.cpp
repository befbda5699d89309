/*
 * Drives one processor through 400 blocks of 20 generated events each and checks the output after
 * every block. The processor is kept throughout, so damage done by one event can still surface in
 * a later block. The generator's seed is fixed, so running the same build again repeats the events
 * and a reported block number can be reproduced.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace kovratest;

// Random channel messages, random raw bytes and SysEx of every length, straight into the
// processor's buffer: it must neither crash nor produce a non-finite sample.
TEST (HostileMidi, RandomEventsNeverBreakTheProcessor)
{
    PreparedProcessor p (44100.0, 333);
    std::mt19937 random (7);
    // Gives 0 to n - 1; n must not be 0.
    auto below = [&random] (unsigned n) { return static_cast<int> (random() % n); };
    juce::AudioBuffer<float> buffer (2, 333);
    std::vector<uint8_t> bytes;
    for (int block = 0; block < 400; ++block)
    {
        juce::MidiBuffer midi;
        for (int e = 0; e < 20; ++e)
        {
            const int position = below (333);
            switch (below (4))
            {
                case 0:
                {
                    // 0x80 to 0xEF, which leaves out the system messages; the data bytes may
                    // exceed the legal 127.
                    const uint8_t status = static_cast<uint8_t> (0x80 | below (0x70));
                    const uint8_t m[3] = { status, static_cast<uint8_t> (below (256)), static_cast<uint8_t> (below (256)) };
                    midi.addEvent (m, 3, position);
                    break;
                }
                case 1:
                {
                    bytes.resize (static_cast<size_t> (1 + below (12)));
                    for (auto& b : bytes)
                        b = static_cast<uint8_t> (below (256));
                    midi.addEvent (bytes.data(), static_cast<int> (bytes.size()), position);
                    break;
                }
                case 2:
                {
                    // SysEx, DX7-looking or not, cut short, overlong, or unterminated.
                    bytes.assign (static_cast<size_t> (2 + below (5000)), 0);
                    // Values below 128 keep a stray F7 from ending the message early.
                    for (auto& b : bytes)
                        b = static_cast<uint8_t> (below (128));
                    bytes[0] = 0xF0;
                    // With at least five bytes, index 3 is never the last, so the F7 below cannot
                    // overwrite it.
                    if (bytes.size() > 4)
                    {
                        bytes[1] = 0x43;
                        bytes[3] = static_cast<uint8_t> (below (2) == 0 ? 9 : 0);
                    }
                    if (below (2) == 0)
                        bytes.back() = 0xF7;
                    midi.addEvent (bytes.data(), static_cast<int> (bytes.size()), position);
                    break;
                }
                default:
                    midi.addEvent (juce::MidiMessage::pitchWheel (1 + below (16), below (16384)), position);
                    break;
            }
        }
        buffer.clear();
        p->processBlock (buffer, midi);
        // Finiteness is checked first, since a NaN makes the peak comparison below meaningless.
        ASSERT_TRUE (allFinite (buffer)) << "block " << block;
        ASSERT_LE (buffer.getMagnitude (0, 0, 333), 4.0f);
    }
}
