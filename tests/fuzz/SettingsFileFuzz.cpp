// Fuzzes the settings file's reader: the first byte chooses between a whole file's bytes and
// one key's text. Whatever the bytes, every value read lies within its bounds, and a file that
// reads reads the same once saved.
#include "processor/SettingsFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}

void checkInRange (const statetext::ControllerAssignmentValues& a)
{
    check (a.range >= 0 && a.range <= 127);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;

    settings::Entries entries;
    if (mode % 2 == 0)
    {
        const auto parsed = settingsfile::parse (data, size);
        if (! parsed.has_value())
            return 0;
        entries = *parsed;

        // What a save writes of them (as JUCE's properties file does: a value that parses as
        // XML is stored as that XML) reads back: the same keys, and the same texts where they
        // are no XML.
        juce::XmlElement saved ("PROPERTIES");
        for (const auto& [key, text] : entries)
        {
            auto* e = saved.createNewChildElement ("VALUE");
            e->setAttribute ("name", juce::String (key));
            if (auto xml = juce::parseXML (juce::String (text)))
                e->addChildElement (xml.release());
            else
                e->setAttribute ("val", juce::String (text));
        }
        const std::string savedText = saved.toString().toStdString();
        const auto again = settingsfile::parse (savedText.data(), savedText.size());
        check (again.has_value() && again->size() == entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            check ((*again)[i].first == entries[i].first);
            check ((*again)[i].second == entries[i].second || juce::parseXML (juce::String (entries[i].second)) != nullptr);
        }
    }
    else
    {
        entries.emplace_back (settings::kKeys[(mode / 2) % settings::kNumKeys], std::string (reinterpret_cast<const char*> (data), size));
    }

    settings::Values v;
    settings::read (entries, v);
    check (v.pitchBendRangeUp >= 0 && v.pitchBendRangeUp <= settings::kMaxBendRange);
    check (v.pitchBendRangeDown >= 0 && v.pitchBendRangeDown <= settings::kMaxBendRange);
    check (v.pitchBendStep >= 0 && v.pitchBendStep <= settings::kMaxBendStep);
    check (v.sysexChannel >= 0 && v.sysexChannel <= 15);
    check (v.engineType >= 0 && v.engineType < settings::kNumEngineTypes);
    check (std::isfinite (v.zoomFactor) && v.zoomFactor >= settings::kMinZoom && v.zoomFactor <= settings::kMaxZoom);
    for (const auto* a : { &v.wheelMod, &v.footMod, &v.breathMod, &v.aftertouchMod })
        checkInRange (*a);
    return 0;
}
