#pragma once

#include "ProcessorTestSupport.h"
#include "processor/SettingsFile.h"
#include "processor/UserFolders.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace kovratest
{
// While it lives, every instance's user folders (and so its settings file) lie in a fresh
// folder of their own, inside the test run's own folder; afterwards they are the run's again.
struct ScopedUserFolders
{
    ScopedUserFolders()
        : root (runFolder().getNonexistentChildFile ("folders", ""))
    {
        root.createDirectory();
        userfolders::setRootForTesting (root);
    }

    ~ScopedUserFolders()
    {
        restoreRunUserFolders();
        root.deleteRecursively();
    }

    ScopedUserFolders (const ScopedUserFolders&) = delete;
    ScopedUserFolders& operator= (const ScopedUserFolders&) = delete;

    juce::File settingsFile() const { return settingsfile::location(); }

    void writeSettings (const void* data, size_t size) const
    {
        settingsFile().getParentDirectory().createDirectory();
        settingsFile().deleteFile();
        if (size == 0)
            settingsFile().create();  // replaceWithData deletes the file instead
        else
            settingsFile().replaceWithData (data, size);
    }
    void writeSettings (const std::string& text) const { writeSettings (text.data(), text.size()); }

    juce::File root;
};

// A properties document as JUCE writes it, with these keys and texts.
inline std::string propertiesText (std::initializer_list<std::pair<const char*, const char*>> values)
{
    juce::XmlElement document ("PROPERTIES");
    for (const auto& [key, text] : values)
    {
        auto* e = document.createNewChildElement ("VALUE");
        e->setAttribute ("name", key);
        e->setAttribute ("val", text);
    }
    return document.toString().toStdString();
}

// The child process of the crash test: writes the settings file at the path over and over,
// each time with another bend range, until it is killed.
inline constexpr const char* kSettingsWriterFlag = "--write-settings-until-killed";

inline int writeSettingsUntilKilled (const char* path)
{
    const juce::File file (path);
    for (int i = 0;; ++i)
    {
        settings::Values v;
        v.pitchBendRangeUp = i % (settings::kMaxBendRange + 1);
        settingsfile::write (file, v);
    }
}
} // namespace kovratest
