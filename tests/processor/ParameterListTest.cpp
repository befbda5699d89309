#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace kovratest;

TEST (ParameterList, NamesInHostOrder)
{
    VantuAudioProcessor p;
    ASSERT_EQ (p.getNumParameters(), 315);
    ASSERT_EQ (p.getParameters().size(), 315);
    const std::pair<int, const char*> expected[] = {
        { 0, "Cutoff" }, { 1, "Resonance" }, { 2, "Output" }, { 3, "MonoMode" }, { 4, "MASTER TUNE ADJ" },
        { 5, "ALGORITHM" }, { 13, "LFO WAVE" }, { 14, "TRANSPOSE" }, { 15, "P MODE SENS." },
        { 16, "PITCH EG RATE 1" }, { 23, "PITCH EG LEVEL 4" }, { 24, "OP1 EG RATE 1" }, { 31, "OP1 EG LEVEL 4" },
        { 36, "OP1 OSC DETUNE" }, { 45, "OP1 SWITCH" }, { 46, "OP2 EG RATE 1" }, { 155, "OP6 SWITCH" },
        { 156, "OP1 Wave" }, { 287, "Limiter" }, { 313, "Pitch Wheel" }, { 314, "Mod Wheel" },
    };
    for (const auto& [index, name] : expected)
    {
        EXPECT_EQ (p.getParameterName (index), name) << index;
        EXPECT_EQ (p.getParameterID (index), name) << index;
        EXPECT_EQ (p.getParameters()[index]->getName (100), name) << index;
    }

    // Every name differs, also when case is ignored; every object knows its own place.
    std::set<juce::String> lowered;
    for (int i = 0; i < p.getNumParameters(); ++i)
    {
        lowered.insert (p.getParameterName (i).toLowerCase());
        EXPECT_EQ (p.controls[i]->index, i);
        EXPECT_EQ (p.controls[i]->processor, &p);
        EXPECT_EQ (p.getParameters()[i]->getParameterIndex(), i);
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p.getParameters()[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, p.getParameterName (i));
    }
    EXPECT_EQ (lowered.size(), 315u);

    // The owning members hold the same objects in the same order.
    EXPECT_EQ (p.controls[0], p.globalControls[0].get());
    EXPECT_EQ (p.controls[24], p.operatorControls[0].egRate[0].get());
    EXPECT_EQ (p.controls[155], p.operatorControls[5].operatorSwitch.get());
    EXPECT_EQ (p.controls[156], p.extendedControls[0].get());
}

// Writing each DX parameter at full scale moves exactly its own voice byte.
TEST (ParameterList, DxParametersOwnTheirVoiceBytes)
{
    VantuAudioProcessor p;
    const std::pair<int, int> bytes[] = {
        { 5, 134 },   // ALGORITHM
        { 14, 144 },  // TRANSPOSE
        { 15, 143 },  // P MODE SENS.
        { 16, 126 }, { 23, 133 },  // pitch envelope
        { 24 + 22 * 5, 0 },        // OP6 EG RATE 1
        { 24 + 12, 125 },          // OP1 OSC DETUNE
        { 24 + 22 * 2 + 13, 71 },  // OP3 BREAK POINT
        { 24 + 22 * 3 + 16, 42 + 11 },  // OP4 L KEY SCALE
        { 24 + 22 * 1 + 8, 84 + 16 },   // OP2 OUTPUT LEVEL
    };
    for (const auto& [index, offset] : bytes)
    {
        const auto* dx = dynamic_cast<const CtrlDX*> (p.getControl (index));
        ASSERT_NE (dx, nullptr) << index;
        EXPECT_EQ (dx->voiceOffset, offset) << p.getParameterName (index);
        uint8_t before[dx7::kCurrentVoiceSize];
        std::copy (p.currentVoice, p.currentVoice + dx7::kCurrentVoiceSize, before);
        p.setParameter (index, 1.0f);
        for (int b = 0; b < dx7::kCurrentVoiceSize; ++b)
            ASSERT_EQ (p.currentVoice[b], b == offset ? dx->steps : before[b]) << p.getParameterName (index) << " byte " << b;
        p.setParameter (index, 0.0f);
    }

    // The 132 operator parameters of the six operators cover the six 21-byte blocks once.
    std::set<int> covered;
    for (int i = 24; i < 156; ++i)
        if (const auto* dx = dynamic_cast<const CtrlDX*> (p.getControl (i)))
            covered.insert (dx->voiceOffset);
    EXPECT_EQ (covered.size(), 126u);
    EXPECT_EQ (*covered.rbegin(), 125);
}
