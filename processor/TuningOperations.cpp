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

// A text that gives no tuning keeps both texts and installs the tuning in force once more;
// its error is reported after the lock is released, so no reporter runs under it.
template <typename BuildCandidate, typename StoreTexts>
void VantuAudioProcessor::applyTuningCandidate (BuildCandidate&& buildCandidate, StoreTexts&& storeTexts)
{
    std::optional<TuningBuildError> failure;
    {
        const std::lock_guard<std::mutex> texts (tuningLock);
        TuningBuildError error;
        auto candidate = buildCandidate (error);
        if (candidate != nullptr)
        {
            installTuningState (std::move (candidate));
            storeTexts();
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

void VantuAudioProcessor::applyScaleText (std::string text)
{
    applyTuningCandidate (
        [&] (TuningBuildError& error)
        {
            // An empty text is not caught here: the scale reader rejects it with its own message.
            return mappingText.empty() ? makeScaleTuning (text, &error)
                                       : makeScaleAndMappingTuning (text, mappingText, &error);
        },
        [&] { scaleText = std::move (text); });
}

void VantuAudioProcessor::applyMappingText (std::string text)
{
    applyTuningCandidate (
        [&] (TuningBuildError& error)
        {
            return scaleText.empty() ? makeMappingTuning (text, &error)
                                     : makeScaleAndMappingTuning (scaleText, text, &error);
        },
        [&] { mappingText = std::move (text); });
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
    applyTuningCandidate ([&] (TuningBuildError& error) { return tuningFromTexts (scale, mapping, error); },
                          [&]
                          {
                              scaleText = std::move (scale);
                              mappingText = std::move (mapping);
                          });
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
