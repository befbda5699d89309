/*
 * Hands file paths straight to the editor's drag-and-drop methods and reads the outcome back from
 * the processor and from the open dialog. The files are written to a temporary folder and dropped
 * by full path. A good one shows up as a tuning text, a bank name or a patch name; a refused one
 * leaves a warning whose title and text are compared. Where a good file was loaded before a
 * refused one, the tests also check that its content stays.
 */
#include "ProcessorTestSupport.h"
#include "UiTestSupport.h"

#include "tests/support/LibraryImages.h"
#include "tests/support/SysexTestData.h"
#include "tests/support/TuningTexts.h"

#include <gtest/gtest.h>

#include <string>

using uitest::EditorRig;

namespace
{
// Text as the bytes of a file.
std::vector<uint8_t> bytesOf (const std::string& text)
{
    return { text.begin(), text.end() };
}

// A valid keyboard mapping of exactly `size` bytes, padded with a comment.
std::string mappingOfSize (size_t size)
{
    const std::string& body = audiotest::fiveKeysAtA;
    std::string text = "!";
    // Two bytes go to the '!' and the line break, so `size` must be at least body.size() + 2, or
    // the unsigned subtraction wraps. The body has 32 bytes: a size of 16384 takes 16350 'x', and
    // 1 + 16350 + 1 + 32 = 16384.
    text.append (size - body.size() - 2, 'x');
    text += "\n" + body;
    return text;
}
} // namespace

TEST (EditorDrop, OneFileOfAKnownKindIsTaken)
{
    EditorRig rig;
    auto& e = rig.editor();
    // Upper-case endings, here and in the list below, show that the match ignores case.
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
    kovratest::TempFolder files;

    const std::string& scale = audiotest::mixedScale;
    e.filesDropped ({ files.write ("mixed.SCL", bytesOf (scale)).getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.processor.getTuningTexts().scale, scale);

    const auto largest = mappingOfSize (16384);
    // Guards the helper: the limit is tested to the byte, so a text one byte off would make the
    // checks below meaningless.
    ASSERT_EQ (largest.size(), 16384u);
    e.filesDropped ({ files.write ("largest.kbm", bytesOf (largest)).getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.processor.getTuningTexts().mapping, largest);
    // Neither the scale nor the largest mapping raised a warning, so 16384 bytes are still
    // accepted.
    EXPECT_EQ (rig.dialog(), nullptr);

    // One byte past the limit. The file is still a valid mapping, so its size is what gets it
    // refused.
    const auto tooLarge = mappingOfSize (16385);
    e.filesDropped ({ files.write ("huge.kbm", bytesOf (tooLarge)).getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.takeDialog(), std::make_pair (juce::String ("File size error"), juce::String ("huge.kbm is too large.")));
    EXPECT_EQ (rig.processor.getTuningTexts().mapping, largest);

    // An empty file, or two at once, does nothing.
    e.filesDropped ({ files.write ("empty.scl", bytesOf ("")).getFullPathName() }, 0, 0);
    // Calls filesDropped directly, so the drop itself has to cope with two files even though
    // isInterestedInFileDrag already declines them.
    e.filesDropped ({ files.write ("b.scl", bytesOf (scale)).getFullPathName(), files.write ("c.scl", bytesOf (scale)).getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.dialog(), nullptr);
}

TEST (EditorDrop, AnUnreadableSysexFileIsReported)
{
    EditorRig rig;
    kovratest::TempFolder files;
    // A folder by that name: it has a size, but no bytes can be read from it.
    auto syx = files.folder.getChildFile ("broken.syx");
    syx.createDirectory();
    files.write ("broken.syx/inside", bytesOf ("x"));
    // An empty file can be passed over without a dialog, as the empty scale above is, so a size of
    // zero here might not reach the failing read.
    ASSERT_GT (syx.getSize(), 0);

    rig.editor().filesDropped ({ syx.getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.takeDialog(), std::make_pair (juce::String ("Kovra"), "Unable to open: " + syx.getFullPathName()));
}

TEST (EditorDrop, BankPatchAndSysexFilesLoad)
{
    EditorRig rig;
    kovratest::TempFolder files;
    const auto dump = audiotest::bulkDumpOf (audiotest::numberedCartridge());
    const auto syx = files.write ("Numbers.syx", dump);

    rig.editor().filesDropped ({ syx.getFullPathName() }, 0, 0);
    // The expected bank name is the file's name without its ending.
    EXPECT_EQ (rig.processor.getSlotListing().bankName, "Numbers");

    const auto bank = files.write ("Dropped.KVB", librarytest::bankImage (librarytest::numberedRecords (32), "Dropped"));
    rig.editor().filesDropped ({ bank.getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.processor.getSlotListing().bankName, "Dropped");
    // The name of a single record shows that the bank's contents arrived, and not just its title.
    EXPECT_EQ (rig.processor.getProgramName (3), "P3");

    const auto patch = files.write ("Tried.kvq", xdsp::writePatchFile (librarytest::namedRecord ("TRIED ONE")));
    rig.editor().filesDropped ({ patch.getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.processor.getSlotListing().loadedPatchName, "TRIED ONE");

    // One check after the last drop covers all three files.
    EXPECT_EQ (rig.dialog(), nullptr);
}

// A bank or patch file that does not load says so as a SysEx file does: not of its kind,
// unreadable, or too large.
TEST (EditorDrop, RefusedBankAndPatchFilesSaySo)
{
    EditorRig rig;
    kovratest::TempFolder files;
    const auto bank = files.write ("Kept.kvb", librarytest::bankImage (librarytest::numberedRecords (32), "Kept"));
    rig.editor().filesDropped ({ bank.getFullPathName() }, 0, 0);
    // Without a bank known to be loaded, the last check of this test could not tell a kept bank
    // from one that was never there.
    ASSERT_EQ (rig.processor.getSlotListing().bankName, "Kept");

    auto unreadable = files.folder.getChildFile ("Folder.kvq");
    unreadable.createDirectory();
    files.write ("Folder.kvq/inside", bytesOf ("x"));
    // Two files with the wrong content, one a single byte over the size limit, and a folder that
    // cannot be read as a file.
    const juce::File refused[] = {
        files.write ("Broken.kvb", bytesOf ("not a bank")),
        files.write ("Broken.kvq", bytesOf ("not a patch")),
        files.write ("Huge.KVB", std::vector<uint8_t> (xdsp::kMaxLibraryFileBytes + 1, 0)),
        unreadable,
    };
    for (const auto& f : refused)
    {
        rig.editor().filesDropped ({ f.getFullPathName() }, 0, 0);
        // The message carries the full path, so a dialog left over from the previous file would
        // not match.
        EXPECT_EQ (rig.takeDialog(), std::make_pair (juce::String ("Kovra"), "Unable to open: " + f.getFullPathName()));
    }
    EXPECT_EQ (rig.processor.getSlotListing().bankName, "Kept");
}
