#include "SettingsFile.h"

#include "LibraryFiles.h"
#include "UserFolders.h"
#include "VantuAudioProcessor.h"

#include "processor/core/BlockControls.h"
#include "processor/core/ControllerAssignments.h"
#include "tuning/Utf8Text.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string_view>

namespace settingsfile
{
namespace
{
bool containsIgnoringCase (std::string_view text, std::string_view word) noexcept
{
    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c; };
    for (size_t i = 0; i + word.size() <= text.size(); ++i)
    {
        size_t k = 0;
        while (k < word.size() && lower (text[i + k]) == lower (word[k]))
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

// XML text that JUCE's parser gets through safely: with few elements (it recurses once per
// level), without a document type (whose entities it expands without end, and which may name
// other files) and without processing instructions past the declaration (on some it loops
// for ever).
bool isSafeXmlText (std::string_view text) noexcept
{
    return ! containsIgnoringCase (text, "<!DOCTYPE") && ! statetext::hasInnerProcessingInstruction (text)
        && statetext::elementStartsWithin (text, kMaxElements);
}

bool depthWithin (const juce::XmlElement& e, int limit)
{
    if (limit < 1)
        return false;
    for (const auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (! depthWithin (*child, limit - 1))
            return false;
    return true;
}

// Whether JUCE can write the element on one line, as a properties file reads an XML value:
// it reaches for a line break it has not got at an element that follows text.
bool writesOnOneLine (const juce::XmlElement& e)
{
    bool afterText = false;
    for (const auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
            afterText = true;
        else if (afterText || ! writesOnOneLine (*child))
            return false;
    }
    return true;
}

// Whether a value survives a save and the next read: a save stores a value that parses as XML
// as that XML, two levels below the document's root, which the next read writes on one line.
bool isSafeValue (const juce::String& value)
{
    if (! isSafeXmlText (value.toStdString()))
        return false;
    const auto xml = juce::parseXML (value);
    return xml == nullptr || (depthWithin (*xml, kMaxDepth - 2) && writesOnOneLine (*xml));
}
} // namespace

juce::File location()
{
    return userfolders::settingsFolder().getChildFile ("Kovra.xml");
}

std::optional<settings::Entries> parse (const void* data, size_t size)
{
    if (data == nullptr || size > kMaxFileBytes)
        return std::nullopt;
    const std::string_view text (static_cast<const char*> (data), size);
    const std::string_view body = text.substr (0, 3) == "\xEF\xBB\xBF" ? text.substr (3) : text;
    const size_t first = body.find_first_not_of (" \t\r\n");
    if (first == std::string_view::npos || body[first] != '<' || ! isSafeXmlText (body))
        return std::nullopt;  // binary, another encoding, or XML that is no settings file

    // Made well-formed UTF-8 first: JUCE's parser reads past the end of a text with a
    // sequence cut short.
    const std::string utf8 = Tunings::validUtf8 (body);
    const auto document = juce::parseXMLIfTagMatches (textFromUtf8 (utf8), "PROPERTIES");
    if (document == nullptr || ! depthWithin (*document, kMaxDepth))
        return std::nullopt;
    settings::Entries entries;
    for (const auto* e : document->getChildWithTagNameIterator ("VALUE"))
    {
        const juce::String name = e->getStringAttribute ("name");
        if (name.isEmpty())
            continue;
        const auto* xmlValue = e->getFirstChildElement();
        if (xmlValue != nullptr && ! writesOnOneLine (*xmlValue))
            return std::nullopt;
        const juce::String value = xmlValue != nullptr ? xmlValue->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                       : e->getStringAttribute ("val");
        if (! isSafeValue (value))
            return std::nullopt;
        entries.emplace_back (name.toStdString(), value.toStdString());
    }
    return entries;
}

std::optional<settings::Entries> read (const juce::File& file)
{
    if (! file.exists())
        return settings::Entries {};
    std::vector<uint8_t> bytes;
    if (! readRegularFile (file, kMaxFileBytes, bytes))
        return std::nullopt;
    return parse (bytes.data(), bytes.size());
}

bool write (const juce::File& file, const settings::Values& v)
{
    // JUCE's properties file would read the file it replaces with a parser that a file that
    // is no settings file may bring down, and its save neither checks that the bytes arrived
    // nor keeps the old file when they do not. So the keys worth keeping are read here, the
    // new file is made beside the old one and read back whole, and only then put in its
    // place: a save that fails leaves the old file as it was, readable or not.
    const juce::TemporaryFile fresh (file);
    juce::PropertiesFile::Options options;  // XML, keys compared with case, no process lock
    options.millisecondsBeforeSaving = -1;  // saved once, below
    juce::PropertiesFile properties (fresh.getFile(), options);
    for (const auto& [name, value] : read (file).value_or (settings::Entries {}))
        properties.setValue (juce::String (name), juce::String (value));

    properties.setValue ("normalizeDxVelocity", v.normalizeDxVelocity);
    properties.setValue ("pitchRange", v.pitchBendRangeUp);
    properties.setValue ("pitchRangeUp", v.pitchBendRangeUp);
    properties.setValue ("pitchRangeDn", v.pitchBendRangeDown);
    properties.setValue ("pitchStep", v.pitchBendStep);
    properties.setValue ("sysexIn", juce::String (v.sysexIn.value_or (std::string())));
    properties.setValue ("sysexOut", juce::String (v.sysexOut.value_or (std::string())));
    properties.setValue ("sysexChl", v.sysexChannel);
    properties.setValue ("showKeyboard", v.showKeyboard);
    properties.setValue ("wheelMod", juce::String (assignmentText (v.wheelMod)));
    properties.setValue ("footMod", juce::String (assignmentText (v.footMod)));
    properties.setValue ("breathMod", juce::String (assignmentText (v.breathMod)));
    properties.setValue ("aftertouchMod", juce::String (assignmentText (v.aftertouchMod)));
    properties.setValue ("dspType", v.engineType);
    properties.setValue ("zoomFactor", static_cast<double> (v.zoomFactor));
    if (! properties.save())
        return false;

    std::vector<uint8_t> bytes;
    if (! readRegularFile (fresh.getFile(), kMaxFileBytes, bytes))
        return false;
    const auto written = parse (bytes.data(), bytes.size());
    if (! written.has_value() || written->size() != static_cast<size_t> (properties.getAllProperties().size()))
        return false;  // cut short
    return writeFileSafely (file, bytes.data(), bytes.size());
}
} // namespace settingsfile

//==============================================================================
// The processor's settings.

namespace
{
// What the settings file would hold for the instance now. A port is named by its open
// device; while none is open, by the name the settings file chose, so that a start without
// the device keeps the choice for the next one with it.
settings::Values settingsOf (const VantuAudioProcessor& p)
{
    const auto port = [] (const juce::String& openName, const juce::String& chosenName) {
        return (openName.isNotEmpty() ? openName : chosenName).toStdString();
    };
    settings::Values v;
    v.normalizeDxVelocity = p.normalizeDxVelocity;
    v.pitchBendRangeUp = p.synthControls.pitchBendRangeUp;
    v.pitchBendRangeDown = p.synthControls.pitchBendRangeDown;
    v.pitchBendStep = p.synthControls.pitchBendStep;
    v.sysexIn = port (p.hardwareMidi.getInputName(), p.settingsMidiInput);
    v.sysexOut = port (p.hardwareMidi.getOutputName(), p.settingsMidiOutput);
    v.sysexChannel = p.hardwareMidi.getChannel();
    v.showKeyboard = p.showKeyboard;
    v.wheelMod = valuesOf (p.synthControls.wheelMod);
    v.footMod = valuesOf (p.synthControls.footMod);
    v.breathMod = valuesOf (p.synthControls.breathMod);
    v.aftertouchMod = valuesOf (p.synthControls.aftertouchMod);
    v.engineType = p.getDspType();
    v.zoomFactor = p.zoomFactor;
    return v;
}
} // namespace

// Message thread, from the constructor.
void VantuAudioProcessor::loadSettings()
{
    const auto entries = settingsfile::read (settingsfile::location());
    if (! entries.has_value())
        return;  // unreadable: everything stays as constructed

    settings::Values v = settingsOf (*this);
    v.sysexIn.reset();
    v.sysexOut.reset();
    settings::read (*entries, v);

    normalizeDxVelocity = v.normalizeDxVelocity;
    synthControls.pitchBendRangeUp = v.pitchBendRangeUp;
    synthControls.pitchBendRangeDown = v.pitchBendRangeDown;
    synthControls.pitchBendStep = v.pitchBendStep;
    if (v.sysexIn.has_value())
    {
        settingsMidiInput = juce::String (*v.sysexIn);
        hardwareMidi.setInputDevice (settingsMidiInput);
    }
    if (v.sysexOut.has_value())
    {
        settingsMidiOutput = juce::String (*v.sysexOut);
        hardwareMidi.setOutputDevice (settingsMidiOutput);
    }
    hardwareMidi.setChannel (v.sysexChannel);
    showKeyboard = v.showKeyboard;
    applyAssignment (synthControls.wheelMod, v.wheelMod);
    applyAssignment (synthControls.footMod, v.footMod);
    applyAssignment (synthControls.breathMod, v.breathMod);
    applyAssignment (synthControls.aftertouchMod, v.aftertouchMod);
    setDspType (v.engineType);
    zoomFactor = v.zoomFactor;
    recomputeControllerModulation (synthControls);
}

// Message thread. A failure to write leaves the old file and is not reported.
void VantuAudioProcessor::saveSettings()
{
    settingsfile::write (settingsfile::location(), settingsOf (*this));
}
