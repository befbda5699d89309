#include "VantuAudioProcessor.h"

#include "processor/core/BlockControls.h"
#include "processor/core/ExtendedValues.h"
#include "processor/core/VoiceMacros.h"

// Audio thread, at a block start, in this order: the user-wave rebuild, matrix and
// harmonics, the wheel mirrors, the rows that shape notes and, when the voice data changed,
// the effective voice and everything derived from it.
void VantuAudioProcessor::runBlockStartControls()
{
    // Each flag is looked at before it is taken: a plain load costs the block nothing, an
    // exchange locks the bus.
    if (userWaveDirty.load() != 0 && userWaveDirty.exchange (0) != 0)
        rebuildUserWaveTables();

    applyMatrixAndHarmonics (currentVoice, liveExtendedParameters, synthControls, matrixRouting);

    const int32_t wheelPitch = xvalue::get (liveExtendedParameters, xparam::PWHL);
    if (wheelPitch != lastWheelPitch)
    {
        lastWheelPitch = wheelPitch;
        synthControls.pitchBend = wheelPitch;
    }
    const int32_t wheelMod = xvalue::get (liveExtendedParameters, xparam::MWHL);
    if (wheelMod != lastWheelMod)
    {
        lastWheelMod = wheelMod;
        synthControls.modWheelValue = wheelMod;
        recomputeControllerModulation (synthControls);
    }

    if (shapeRowsSeen.changed (liveExtendedParameters, activeUserWaveTable.load()))
        voiceDataChanged.store (true);
    // Taken before the copy: an edit made while the copy runs sets it again for the next block.
    if (voiceDataChanged.load() && voiceDataChanged.exchange (false))
        applyVoiceDataChange();
}

// Audio thread (and preparation): the voice new notes start from, the operator extras, the
// sounding notes and the DX7 LFO follow the current voice and the live extended values.
void VantuAudioProcessor::applyVoiceDataChange()
{
    applyVoiceMacros (currentVoice, liveExtendedParameters, effectiveVoice);
    applyOperatorParameters (liveExtendedParameters, dspTables.dspSampleRate(), activeUserWave(), synthControls);
    for (auto& slot : voiceSlots)
        if (slot.rendering && slot.voice != nullptr)
            slot.voice->refreshVoiceData (effectiveVoice, slot.note, slot.velocity, slot.channel);
    configureDxLfo();
}

void VantuAudioProcessor::configureDxLfo()
{
    dxLfo.configure (currentVoice + dx7::global::kLfoSpeed, engineRates);
}

// Audio thread: the fields that stay for the whole host block. A controller that arrives
// inside the block changes synthControls at once and these copies at the next block.
void VantuAudioProcessor::fillBlockModulation (BlockModulation& m) const
{
    const int32_t bend = synthControls.pitchBend;
    m.extendedParameters = liveExtendedParameters;
    m.pitchBendCents = pitchBendCentsFor (bend, synthControls.pitchBendRangeUp, synthControls.pitchBendRangeDown);
    m.pitchBendOffset = bend - 8192;
    m.modWheel = synthControls.modWheelValue;
    m.aftertouch = synthControls.aftertouchValue;
    m.breath = synthControls.breathValue;
    m.foot = synthControls.footValue;
    m.tempoBpm10 = tempoBpm10;
    m.engineType = blockEngineType (engineType);
    m.userWaveTable = activeUserWave();
}

// Audio thread: the points become the table not in use, which then becomes the active one.
// The points are read word by word as the editor may be writing them; a change during the
// read raises the flag again, so the next block reads the finished points.
void VantuAudioProcessor::rebuildUserWaveTables()
{
    int16_t points[userwave::kPoints];
    userwave::loadPoints (liveUserWave, points);
    const int32_t target = 1 - activeUserWaveTable.load();
    userwave::buildUserWaveTable (points, userWaveTables[target]);
    activeUserWaveTable.exchange (target);
}

//==============================================================================

void VantuAudioProcessor::setExtendedParameter (int row, int value)
{
    if (static_cast<unsigned> (row) >= static_cast<unsigned> (xparam::kNumRows))
        return;
    xvalue::set (liveExtendedParameters, row, clampExtendedParameter (row, value));
    changeCounter.fetch_add (1);
}

int VantuAudioProcessor::getExtendedParameter (int row) const
{
    if (static_cast<unsigned> (row) >= static_cast<unsigned> (xparam::kNumRows))
        return 0;
    return xvalue::get (liveExtendedParameters, row);
}

void VantuAudioProcessor::setDspType (int type)
{
    // The type kept is the one that plays: any other value selects the clean engine, and the
    // state, the settings file and SETUP then say so too.
    const int played = type == 1 || type == 2 ? type : 0;
    FmCore* engine = played == 1 ? static_cast<FmCore*> (&engineMkI) : played == 2 ? static_cast<FmCore*> (&engineOpl) : &fmCore;
    synthControls.setEngine (engine, played == 2);
    engineType = played;
}
