#include "ProcessorTestSupport.h"

#include "processor/TuningStateElement.h"
#include "tests/support/TuningTexts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

using kovratest::blockOf;
using kovratest::documentOf;
using kovratest::ReportRecorder;
using kovratest::restore;
using kovratest::stateOf;

namespace
{
// Through the binary frame the host stores.
std::unique_ptr<juce::XmlElement> throughTheHost (const juce::XmlElement& root)
{
    return kovratest::documentOf (kovratest::blockOf (root));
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

namespace
{
const std::string fiveNotes = "! five.scl\n!\nFive\n 5\n!\n 240.0\n 480.0\n 720.0\n 960.0\n 2/1\n";
using audiotest::fiveKeysAtA;
} // namespace

// The state carries the texts in its second element, and a fresh instance restores the same
// tuning from them, key for key.
TEST (TuningState, SavedTextsRestoreTheSameTuning)
{
    VantuAudioProcessor saved;
    saved.applyScaleText (fiveNotes);
    saved.applyMappingText (fiveKeysAtA);
    const auto block = stateOf (saved);
    const auto document = documentOf (block);
    ASSERT_NE (document, nullptr);
    ASSERT_GE (document->getNumChildElements(), 2);
    EXPECT_EQ (document->getChildElement (0)->getTagName(), "vantuBlob");
    EXPECT_EQ (document->getChildElement (1)->getTagName(), "vantuTuning");

    VantuAudioProcessor loaded;
    restore (loaded, block);
    EXPECT_EQ (loaded.getTuningTexts().scale, fiveNotes);
    EXPECT_EQ (loaded.getTuningTexts().mapping, fiveKeysAtA);
    const auto a = saved.getCurrentTuning(), b = loaded.getCurrentTuning();
    EXPECT_EQ (b->notesPerPeriod(), 5);
    for (int key = -256; key < 256; ++key)
        ASSERT_EQ (a->noteToLogFrequency (key), b->noteToLogFrequency (key)) << key;

    // Under the standard tuning no element is written.
    VantuAudioProcessor plain;
    EXPECT_EQ (documentOf (stateOf (plain))->getChildByName ("vantuTuning"), nullptr);
}

// A restored state sets exactly the tuning it carries: one without the element, or with
// texts of one character, brings back the standard tuning; a scale alone is not combined
// with the mapping in force.
TEST (TuningState, RestoreSetsExactlyTheCarriedTuning)
{
    VantuAudioProcessor plain;
    const auto withoutTuning = stateOf (plain);
    VantuAudioProcessor scaleOnly;
    scaleOnly.applyScaleText (fiveNotes);
    const auto withScale = stateOf (scaleOnly);

    VantuAudioProcessor p;
    p.applyScaleText (fiveNotes);
    p.applyMappingText (fiveKeysAtA);
    restore (p, withScale);
    EXPECT_EQ (p.getTuningTexts().mapping, "");
    EXPECT_EQ (p.getCurrentTuning()->noteToLogFrequency (60), 134743857) << "the default mapping";

    restore (p, withoutTuning);
    EXPECT_TRUE (p.getCurrentTuning()->isDefaultTuning());
    EXPECT_EQ (p.getTuningTexts().scale, "");

    auto document = documentOf (withScale);
    auto* scl = document->getChildByName ("vantuTuning")->getChildByName ("scl");
    scl->deleteAllChildElements();
    scl->addTextElement ("!");
    p.applyScaleText (fiveNotes);
    restore (p, blockOf (*document));
    EXPECT_TRUE (p.getCurrentTuning()->isDefaultTuning());
    EXPECT_EQ (p.getTuningTexts().scale, "");
}

// A state whose scale gives no tuning is reported; the tuning in force stays, and the rest
// of the state is restored all the same. A state without a usable sound still brings its
// tuning.
TEST (TuningState, BadScaleInAStateIsReportedAndTheRestRestores)
{
    ReportRecorder recorder;
    VantuAudioProcessor p;
    p.setTuningErrorReporter (recorder.reporter());
    p.applyScaleText (fiveNotes);
    const auto before = p.getCurrentTuning();

    VantuAudioProcessor source;
    source.applyScaleText (fiveNotes);
    auto document = documentOf (stateOf (source));
    auto* scl = document->getChildByName ("vantuTuning")->getChildByName ("scl");
    scl->deleteAllChildElements();
    scl->addTextElement ("not a scale\n");
    document->setAttribute ("currentProgram", 7);
    restore (p, blockOf (*document));

    ASSERT_EQ (recorder.errors.size(), 1u);
    EXPECT_EQ (recorder.errors[0].title, "Error parsing SCL data for SCL tuning");
    EXPECT_EQ (p.getCurrentTuning(), before);
    EXPECT_EQ (p.getTuningTexts().scale, fiveNotes);
    EXPECT_EQ (p.getCurrentProgram(), 7);

    // No usable sound: the settings and the tuning only.
    auto soundless = documentOf (stateOf (source));
    soundless->removeChildElement (soundless->getChildByName ("vantuBlob"), true);
    VantuAudioProcessor q;
    restore (q, blockOf (*soundless));
    EXPECT_EQ (q.getTuningTexts().scale, fiveNotes);
    EXPECT_EQ (q.getCurrentTuning()->notesPerPeriod(), 5);
}
