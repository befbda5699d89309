#include "ProcessorTestSupport.h"

#include "processor/FactoryContent.h"
#include "processor/UserFolders.h"

#include <gtest/gtest.h>

using namespace kovratest;

namespace
{
std::vector<uint8_t> embedded (char letter)
{
    int size = 0;
    const auto* data = static_cast<const uint8_t*> (getEmbeddedResource ((std::string ("Kovra_Bank_") + letter + "_kvb").c_str(), size));
    return std::vector<uint8_t> (data, data + size);
}

std::vector<uint8_t> bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return std::vector<uint8_t> (data, data + block.getSize());
}

void write (const juce::File& file, const std::vector<uint8_t>& bytes)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}

const std::vector<uint8_t> kUserBytes = { 'm', 'i', 'n', 'e' };
} // namespace

TEST (FactoryContent, EmbeddedResourcesByIdentifier)
{
    int size = -1;
    EXPECT_NE (getEmbeddedResource ("Kovra_Bank_D_kvb", size), nullptr);
    EXPECT_EQ (static_cast<size_t> (size), embedded ('D').size());
    EXPECT_STREQ (getEmbeddedResourceFileName ("Kovra_Bank_B_kvb"), "Kovra_Bank_B.kvb");
    EXPECT_EQ (getEmbeddedResource ("Kovra_Bank_E_kvb", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (getEmbeddedResourceFileName ("nothing"), nullptr);
}

// A first start makes both folders, the four banks and both markers, and plays bank A as the
// bank it saves back to; nothing goes to the backup.
TEST (FactoryContent, FirstStartInstallsTheFourBanks)
{
    FreshUser user;
    VantuAudioProcessor p;
    EXPECT_TRUE (userfolders::settingsFolder().isDirectory());
    for (const char letter : { 'A', 'B', 'C', 'D' })
        EXPECT_EQ (bytesOf (user.bank (letter)), embedded (letter)) << letter;
    EXPECT_TRUE (user.factory().getChildFile (".kovra-factory-2").existsAsFile());
    EXPECT_TRUE (user.factory().getChildFile (".kovra-factory-content-3").existsAsFile());
    EXPECT_FALSE (user.library().getChildFile ("Backup").exists());

    EXPECT_EQ (p.activeBankFile, user.bank ('A'));
    EXPECT_EQ (p.bankName, "Kovra Bank A");
    EXPECT_EQ (p.getProgramName (0), "Tine Piano");
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

// With both markers, a deleted bank comes back and a changed one stays the user's.
TEST (FactoryContent, LaterStartsRestoreOnlyMissingBanks)
{
    FreshUser user;
    {
        VantuAudioProcessor first;
    }
    user.bank ('B').deleteFile();
    write (user.bank ('C'), kUserBytes);
    VantuAudioProcessor p;
    EXPECT_EQ (bytesOf (user.bank ('B')), embedded ('B'));
    EXPECT_EQ (bytesOf (user.bank ('C')), kUserBytes);
    EXPECT_FALSE (user.library().getChildFile ("Backup").exists());
}

// Without the comparison's marker a changed bank is backed up, read back, and only then
// replaced; a backup of that name with other bytes stays beside the new one. When the backup
// cannot be written the bank stays as it is and the marker stays absent, to try again.
TEST (FactoryContent, ChangedBankIsReplacedOnlyAfterItsBackup)
{
    FreshUser user;
    installFactoryContent ("2024-05-06");
    const auto marker = user.factory().getChildFile (".kovra-factory-content-3");
    const auto backup = user.library().getChildFile ("Backup/Factory 2024-05-06/Kovra Bank C.kvb");

    write (user.bank ('C'), kUserBytes);
    write (backup, { 'o', 'l', 'd' });
    marker.deleteFile();
    const auto timeOfA = user.bank ('A').getLastModificationTime();
    installFactoryContent ("2024-05-06");
    EXPECT_EQ (bytesOf (user.bank ('C')), embedded ('C'));
    EXPECT_EQ (bytesOf (backup), std::vector<uint8_t> ({ 'o', 'l', 'd' }));
    EXPECT_EQ (bytesOf (backup.getParentDirectory().getChildFile ("Kovra Bank C(2).kvb")), kUserBytes);
    EXPECT_EQ (user.bank ('A').getLastModificationTime(), timeOfA);
    EXPECT_EQ (bytesOf (user.bank ('A')), embedded ('A'));
    EXPECT_TRUE (marker.existsAsFile());

    // "Backup" a plain file: nothing can be backed up, so nothing is replaced.
    write (user.bank ('C'), kUserBytes);
    marker.deleteFile();
    user.library().getChildFile ("Backup").deleteRecursively();
    write (user.library().getChildFile ("Backup"), { 'x' });
    installFactoryContent ("2024-05-07");
    EXPECT_EQ (bytesOf (user.bank ('C')), kUserBytes);
    EXPECT_FALSE (marker.existsAsFile());
}

// The first start after older factory content moves its files and folders aside, next to a
// backup of the same name that is already there.
TEST (FactoryContent, OldFactoryContentMovesToTheBackup)
{
    FreshUser user;
    write (user.factory().getChildFile ("Bass.kvb"), kUserBytes);
    write (user.library().getChildFile ("DX7 Library/rom1.syx"), { 1, 2, 3 });
    const auto old = user.library().getChildFile ("Backup/Old Factory");
    write (old.getChildFile ("Bass.kvb"), { 'o', 'l', 'd' });
    installFactoryContent ("2024-05-06");

    EXPECT_FALSE (user.factory().getChildFile ("Bass.kvb").exists());
    EXPECT_EQ (bytesOf (old.getChildFile ("Bass.kvb")), std::vector<uint8_t> ({ 'o', 'l', 'd' }));
    EXPECT_EQ (bytesOf (old.getChildFile ("Bass(2).kvb")), kUserBytes);
    EXPECT_EQ (bytesOf (old.getChildFile ("DX7 Library/rom1.syx")), std::vector<uint8_t> ({ 1, 2, 3 }));
    EXPECT_FALSE (user.library().getChildFile ("DX7 Library").exists());
    EXPECT_TRUE (user.factory().getChildFile (".kovra-factory-2").existsAsFile());
}

TEST (FactoryContent, FactoryBankFilesAndTheirRestore)
{
    FreshUser user;
    installFactoryContent ("2024-05-06");
    const auto copy = user.root.folder.getChildFile ("Kovra Bank A.kvb");
    ASSERT_TRUE (user.bank ('A').copyFileTo (copy));
    EXPECT_TRUE (isFactoryBankFile (user.bank ('A')));
    EXPECT_FALSE (isFactoryBankFile (copy));
    EXPECT_FALSE (isFactoryBankFile (user.factory().getChildFile ("kovra bank a.kvb")));

    write (user.bank ('D'), kUserBytes);
    EXPECT_TRUE (restoreFactoryBankFile (user.bank ('D')));
    EXPECT_EQ (bytesOf (user.bank ('D')), embedded ('D'));
    EXPECT_FALSE (restoreFactoryBankFile (copy));
}

// Whatever is wrong with the installed bank A or its folder, the embedded bank A plays, and
// no file is taken for the bank the slots are saved to.
TEST (FactoryContent, UnusableBankAPlaysTheEmbeddedOne)
{
    std::vector<std::function<void (const FreshUser&)>> spoil = {
        [] (const FreshUser& u) { write (u.bank ('A'), { 'K', 'V', 'D' }); },
        [] (const FreshUser& u) { u.factory().deleteRecursively(); write (u.factory(), { 'x' }); },
    };
    if (symbolicLinksCanBeMade())
        spoil.push_back ([] (const FreshUser& u) {
            u.factory().deleteRecursively();
            ASSERT_TRUE (makeSymbolicLink (u.factory(), u.factory().getFullPathName()));
        });
    for (const auto& s : spoil)
    {
        FreshUser user;
        installFactoryContent ("2024-05-06");
        s (user);
        VantuAudioProcessor p;
        EXPECT_EQ (p.activeBankFile, juce::File());
        EXPECT_EQ (p.getProgramName (0), "Tine Piano");
        EXPECT_EQ (p.bankName, "Kovra Bank A");
    }
    if (! symbolicLinksCanBeMade())
        GTEST_SKIP() << "the Factory folder as a link to itself was not tried: " << kNoSymbolicLinks;
}
