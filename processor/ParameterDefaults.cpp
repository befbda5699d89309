#include "ParameterDefaults.h"

#include "VantuAudioProcessor.h"
#include "patches/Dx7InitVoice.h"

std::vector<float> freshSoundHostValues (VantuAudioProcessor& processor)
{
    writeInitVoice (processor.currentVoice);
    processor.synthControls.setOperatorSwitches ("111111");
    resetExtendedParameters (processor.liveExtendedParameters);
    processor.markVoiceDataChanged();

    // Read through the parameter objects, so each default is exactly the value the host
    // reads from a fresh instance.
    std::vector<float> values;
    values.reserve (static_cast<size_t> (processor.controls.size()));
    for (const auto* c : processor.controls)
        values.push_back (c->getHostValue());
    return values;
}
