#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <vector>

// A processor's stored state and the XML document inside it: shared by the tests that
// construct the processor and those that load the built plug-in.
namespace audiotest
{
// The state the processor gives its host.
inline juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// Gives the processor a state, as its host does.
inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// The document in JUCE's binary frame, or null; and the frame around a document.
inline std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

inline juce::MemoryBlock blockOf (const juce::XmlElement& document)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (document, block);
    return block;
}

// The document of the processor's state, and a document given to it as its state.
inline std::unique_ptr<juce::XmlElement> documentOf (juce::AudioProcessor& processor)
{
    return documentOf (stateOf (processor));
}

inline void restore (juce::AudioProcessor& processor, const juce::XmlElement& document)
{
    restore (processor, blockOf (document));
}

// Bytes as the state's base64 attributes hold them.
inline juce::String encoded (const std::vector<uint8_t>& bytes)
{
    return juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding();
}
} // namespace audiotest
