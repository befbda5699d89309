#include "processor/TuningStateElement.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// Through the binary frame the host stores.
std::unique_ptr<juce::XmlElement> throughTheHost (const juce::XmlElement& root)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (root, chunk);
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
}

// XML reading turns CR LF and a lone CR into LF; the scale and mapping readers accept all
// three, so the tuning is the same.
std::string withLineFeeds (std::string text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    return out;
}
} // namespace

// Both children are written once either text is longer than one character; the texts come
// back with their markup characters, blanks and UTF-8, and with line feeds for line ends.
TEST (TuningStateElement, TextsSurviveTheHostsChunk)
{
    const TuningTexts cases[] = {
        { "! a & b <c>\r\nScale \xc3\xa9t\xc3\xa9\r\n 1\r\n 2/1\r\n", "" },
        { "", "0\n0\n127\n60\n60\n261.6\n1\n" },
        { "  leading blanks\n 1\n 3/2\n", "  kbm \"quoted\" ' \t\n" },
        { "old\rstyle\r 1\r 2/1", "" },
        { "ab", "c" },
    };
    for (const auto& texts : cases)
    {
        juce::XmlElement root ("vantuState");
        writeTuningElement (root, texts);
        const auto* element = root.getChildByName ("vantuTuning");
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getNumChildElements(), 2);
        EXPECT_EQ (element->getChildElement (0)->getTagName(), "scl");
        EXPECT_EQ (element->getChildElement (1)->getTagName(), "kbm");

        const auto restored = throughTheHost (root);
        ASSERT_NE (restored, nullptr);
        const auto back = readTuningElement (*restored);
        EXPECT_EQ (back.scale, withLineFeeds (texts.scale));
        EXPECT_EQ (back.mapping, withLineFeeds (texts.mapping));
    }
}

// No element while neither text is longer than one character; a missing element or child,
// or a child that holds an element, reads as no text.
TEST (TuningStateElement, AbsentOrOddElementsReadAsNoText)
{
    for (const auto& texts : { TuningTexts { "", "" }, TuningTexts { "x", "y" } })
    {
        juce::XmlElement root ("vantuState");
        writeTuningElement (root, texts);
        EXPECT_EQ (root.getChildByName ("vantuTuning"), nullptr);
    }

    const auto odd = juce::parseXML ("<vantuState><vantuTuning><scl><b>text</b></scl></vantuTuning></vantuState>");
    ASSERT_NE (odd, nullptr);
    EXPECT_EQ (readTuningElement (*odd).scale, "");
    EXPECT_EQ (readTuningElement (*odd).mapping, "");
    EXPECT_EQ (readTuningElement (juce::XmlElement ("vantuState")).scale, "");
}
