#include "UiTestSupport.h"

#include "tests/support/SysexTestData.h"
#include "tests/support/TuningTexts.h"

#include <gtest/gtest.h>

#include <string>

using uitest::EditorRig;

namespace
{
// A folder of its own for the files of one test.
struct DropFolder
{
    DropFolder() { folder.createDirectory(); }
    ~DropFolder() { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, const std::string& text) const
    {
        auto f = folder.getChildFile (name);
        f.replaceWithData (text.data(), text.size());
        return f;
    }

    juce::File folder { juce::File::createTempFile ("kovra-drop") };
};

// A valid keyboard mapping of exactly `size` bytes, padded with a comment.
std::string mappingOfSize (size_t size)
{
    const std::string& body = audiotest::fiveKeysAtA;
    std::string text = "!";
    text.append (size - body.size() - 2, 'x');
    text += "\n" + body;
    return text;
}
} // namespace

TEST (EditorDrop, OneFileOfAKnownKindIsTaken)
{
    EditorRig rig;
    auto& e = rig.editor();
    EXPECT_TRUE (e.isInterestedInFileDrag ({ "/x/scale.SCL" }));
    for (const char* name : { "a.kbm", "a.syx", "a.KVB", "a.kvq" })
        EXPECT_TRUE (e.isInterestedInFileDrag ({ juce::String ("/x/") + name })) << name;
    EXPECT_FALSE (e.isInterestedInFileDrag ({ "/x/notes.txt" }));
    EXPECT_FALSE (e.isInterestedInFileDrag ({ "/x/a.scl", "/x/b.scl" }));
    EXPECT_FALSE (e.isInterestedInFileDrag ({}));
}

TEST (EditorDrop, ScaleAndMappingFilesUpToTheirLimit)
{
    EditorRig rig;
    auto& e = rig.editor();
    DropFolder files;

    const std::string& scale = audiotest::mixedScale;
    e.filesDropped ({ files.write ("mixed.SCL", scale).getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.processor.getTuningTexts().scale, scale);

    const auto largest = mappingOfSize (16384);
    ASSERT_EQ (largest.size(), 16384u);
    e.filesDropped ({ files.write ("largest.kbm", largest).getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.processor.getTuningTexts().mapping, largest);
    EXPECT_TRUE (rig.warnings.empty());

    const auto tooLarge = mappingOfSize (16385);
    e.filesDropped ({ files.write ("huge.kbm", tooLarge).getFullPathName() }, 0, 0);
    ASSERT_EQ (rig.warnings.size(), 1u);
    EXPECT_EQ (rig.warnings[0].first, "File size error");
    EXPECT_EQ (rig.warnings[0].second, "huge.kbm is too large.");
    EXPECT_EQ (rig.processor.getTuningTexts().mapping, largest);

    // An empty file, or two at once, does nothing.
    e.filesDropped ({ files.write ("empty.scl", "").getFullPathName() }, 0, 0);
    e.filesDropped ({ files.write ("b.scl", scale).getFullPathName(), files.write ("c.scl", scale).getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.warnings.size(), 1u);
}

TEST (EditorDrop, AnUnreadableSysexFileIsReported)
{
    EditorRig rig;
    DropFolder files;
    // A folder by that name: it has a size, but no bytes can be read from it.
    auto syx = files.folder.getChildFile ("broken.syx");
    syx.createDirectory();
    files.write ("broken.syx/inside", "x");
    ASSERT_GT (syx.getSize(), 0);

    rig.editor().filesDropped ({ syx.getFullPathName() }, 0, 0);
    ASSERT_EQ (rig.warnings.size(), 1u);
    EXPECT_EQ (rig.warnings[0].first, "Kovra");
    EXPECT_EQ (rig.warnings[0].second, "Unable to open: " + syx.getFullPathName());
}

TEST (EditorDrop, ASysexBankBecomesTheBank)
{
    EditorRig rig;
    DropFolder files;
    const auto dump = audiotest::bulkDumpOf (audiotest::numberedCartridge());
    auto syx = files.folder.getChildFile ("Numbers.syx");
    syx.replaceWithData (dump.data(), dump.size());

    rig.editor().filesDropped ({ syx.getFullPathName() }, 0, 0);
    EXPECT_TRUE (rig.warnings.empty());
    EXPECT_EQ (rig.processor.getSlotListing().bankName, "Numbers");
}
