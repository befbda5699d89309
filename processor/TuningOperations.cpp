#include "VantuAudioProcessor.h"

#include "tuning/StandardTuning.h"
#include "tuning/TuningBuilders.h"

#include <optional>

namespace
{
// The state writer stores a text only when it is longer than one character; anything
// shorter in a state counts as no text.
std::string usableStateText (std::string text)
{
    return text.size() > 1 ? std::move (text) : std::string();
}

// The tuning the two texts stand for; empty (with the error) when they give none.
std::shared_ptr<TuningState> tuningFromTexts (const std::string& scale, const std::string& mapping, TuningBuildError& error)
{
    if (scale.empty() && mapping.empty())
        return makeStandardTuning();
    if (mapping.empty())
        return makeScaleTuning (scale, &error);
    if (scale.empty())
        return makeMappingTuning (mapping, &error);
    return makeScaleAndMappingTuning (scale, mapping, &error);
}
} // namespace

void VantuAudioProcessor::applyScaleText (std::string text)
{
    std::optional<TuningBuildError> failure;
    {
        const std::lock_guard<std::mutex> texts (tuningLock);
        TuningBuildError error;
        // An empty text is not caught here: the scale reader rejects it with its own message.
        auto candidate = mappingText.empty() ? makeScaleTuning (text, &error)
                                             : makeScaleAndMappingTuning (text, mappingText, &error);
        if (candidate != nullptr)
        {
            installTuningState (std::move (candidate));
            scaleText = std::move (text);
        }
        else
        {
            reinstallFallbackTuning();
            failure = std::move (error);
        }
    }
    if (failure)
        tuningReports.report (std::move (*failure));
}

void VantuAudioProcessor::applyMappingText (std::string text)
{
    std::optional<TuningBuildError> failure;
    {
        const std::lock_guard<std::mutex> texts (tuningLock);
        TuningBuildError error;
        auto candidate = scaleText.empty() ? makeMappingTuning (text, &error)
                                           : makeScaleAndMappingTuning (scaleText, text, &error);
        if (candidate != nullptr)
        {
            installTuningState (std::move (candidate));
            mappingText = std::move (text);
        }
        else
        {
            reinstallFallbackTuning();
            failure = std::move (error);
        }
    }
    if (failure)
        tuningReports.report (std::move (*failure));
}

void VantuAudioProcessor::applyScaleFile (const juce::File& file)
{
    applyScaleText (file.loadFileAsString().toStdString());
}

void VantuAudioProcessor::applyMappingFile (const juce::File& file)
{
    applyMappingText (file.loadFileAsString().toStdString());
}

// A project saved under the standard tuning must play standard when it is loaded into an
// instance that has a scale, and a saved scale must not be combined with a mapping the
// instance happens to have: the restore installs the saved pair as one tuning.
void VantuAudioProcessor::restoreTuningTexts (std::string scale, std::string mapping)
{
    scale = usableStateText (std::move (scale));
    mapping = usableStateText (std::move (mapping));
    std::optional<TuningBuildError> failure;
    {
        const std::lock_guard<std::mutex> texts (tuningLock);
        TuningBuildError error;
        auto candidate = tuningFromTexts (scale, mapping, error);
        if (candidate != nullptr)
        {
            installTuningState (std::move (candidate));
            scaleText = std::move (scale);
            mappingText = std::move (mapping);
        }
        else
        {
            reinstallFallbackTuning();
            failure = std::move (error);
        }
    }
    if (failure)
        tuningReports.report (std::move (*failure));
}

TuningTexts VantuAudioProcessor::getTuningTexts() const
{
    const std::lock_guard<std::mutex> texts (tuningLock);
    return { scaleText, mappingText };
}

std::shared_ptr<TuningState> VantuAudioProcessor::getCurrentTuning() const
{
    const std::lock_guard<std::mutex> lifetime (voiceLifetime);
    return currentTuning;
}

void VantuAudioProcessor::setTuningErrorReporter (TuningErrorReporter reporter)
{
    tuningReports.setReporter (std::move (reporter));
}

void VantuAudioProcessor::deliverTuningReports()
{
    tuningReports.deliver();
}

void VantuAudioProcessor::reinstallFallbackTuning()
{
    std::shared_ptr<TuningState> fallback;
    {
        const std::lock_guard<std::mutex> lifetime (voiceLifetime);
        fallback = fallbackTuning;
    }
    installTuningState (std::move (fallback));
}

// One hand-over for all voices, so a replaced state has one keeper that frees it once the
// last note has let go (each voice's own hand-over would keep a copy of every state it ever
// saw, none of them able to tell when the others are done).
void VantuAudioProcessor::handTuningToVoices() noexcept
{
    const auto& tuning = tuningForVoices.current();
    for (auto& slot : voiceSlots)
        if (slot.voice != nullptr)
            for (auto& note : slot.voice->notes)
                note->exchangeTuning (tuning);
}

bool VantuAudioProcessor::useMtsEspClient (std::unique_ptr<MtsEspClient> client)
{
    const std::lock_guard<std::mutex> lifetime (voiceLifetime);
    for (const auto& slot : voiceSlots)
        if (slot.voice != nullptr)
            return false;  // their notes point at the client in use
    mtsEspClient = std::move (client);
    return true;
}
