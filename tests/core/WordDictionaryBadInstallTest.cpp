// SPDX-License-Identifier: MIT
// The word dictionary store with a bad installation: the paths a page keeps when InstallDir is
// missing, an empty InstallDir, a folder without the files, files that cannot be opened; and
// dictionary files that are cut short, empty or garbage. Each opening gets its status (and
// through it the page's message) and an action that stops writes nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/words/WordDictionary.h"
#include "platform/ByteOrder.h"
#include "store/DbTable.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/WordFaults.h"
#include "tools/soldaon-dict/DictionaryChecker.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::SnapshotOf;
using test::TempDir;
using test::WordRecord;
using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;

const std::vector<WordRecord> kRecords = {
    {u"한자", u"漢字@"}, {u"가나", u"可那@가나"}, {u"학교", u"學校@배우는 곳"}};

struct Opening {
    Access access;
    Texts texts;
};
constexpr Opening kOpenings[] = {{Access::kRead, Texts::kWithout},
                                 {Access::kRead, Texts::kWith},
                                 {Access::kChange, Texts::kWith}};

class WordDictionaryBadInstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok() && root_.ok());
        setenv("SOLDAON_DEVICE_ROOT", root_.path().c_str(), 1);
    }
    void TearDown() override { unsetenv("SOLDAON_DEVICE_ROOT"); }

    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }
    std::string File(const char* name) const { return folder_.File(name); }

    // The message the pages show for an opening's status.
    static std::u16string Shown(WordStatus status) {
        NoticeRecorder notices;
        ShowWordStatus(status);
        return notices.notices().empty() ? u"" : notices.notices().front();
    }

    int CheckerFaults() const { return static_cast<int>(test::WordFaults(folder_).size()); }

    TempDir folder_;
    TempDir root_;  // the device root
};

// Paths that name no dictionary: every opening reports the table, and nothing is made.
TEST_F(WordDictionaryBadInstallTest, PathsThatNameNoDictionary) {
    struct Case {
        const char* what;
        WordDictionaryPaths paths;
    };
    const Case cases[] = {
        // A page that could not read InstallDir keeps empty paths.
        {"InstallDir missing", WordDictionaryPaths{}},
        // An empty InstallDir puts the file names right after the device root's "\".
        {"InstallDir empty", WordDictionaryPaths::In(u"")},
        {"a folder that is not there", WordDictionaryPaths::In(folder_.dir() + u"/none")},
        {"a folder without the files", Paths()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = SnapshotOf(folder_.path());
        const auto rootBefore = SnapshotOf(root_.path());
        for (const Opening& o : kOpenings) {
            WordDictionary words(c.paths);
            const WordStatus status = words.Open(o.access, o.texts);
            EXPECT_EQ(status, WordStatus::kTableError);
            EXPECT_EQ(Shown(status), msg::kWordDataError);
            EXPECT_FALSE(words.IsOpen());
        }
        EXPECT_EQ(SnapshotOf(folder_.path()), before);
        EXPECT_EQ(SnapshotOf(root_.path()), rootBefore);
    }
}

// Files that are missing or cannot be opened (a folder stands in their place, which the file
// layer never opens): the first one the opening needs gives its status, and nothing is written,
// not even the index that an opening makes when it is missing.
TEST_F(WordDictionaryBadInstallTest, FilesThatCannotBeOpenedStopTheOpeningFirst) {
    struct Case {
        const char* what;
        std::vector<const char*> missing;  // removed
        std::vector<const char*> folders;  // replaced by a folder
        WordStatus withTexts;              // opening with texts
        WordStatus withoutTexts;           // the word list's opening
    };
    const Case cases[] = {
        {"the table is a folder",
         {},
         {"WordDic.dat"},
         WordStatus::kTableError,
         WordStatus::kTableError},
        {"only the table",
         {"WordDic.idx", "WordDic.mem"},
         {},
         WordStatus::kMemoError,
         WordStatus::kOk},
        {"the memo file is a folder", {}, {"WordDic.mem"}, WordStatus::kMemoError, WordStatus::kOk},
        {"the index is a folder",
         {},
         {"WordDic.idx"},
         WordStatus::kIndexError,
         WordStatus::kIndexError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directory(folder_.path());
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), kRecords));
        for (const char* name : c.missing) std::filesystem::remove(File(name));
        for (const char* name : c.folders) {
            std::filesystem::remove(File(name));
            std::filesystem::create_directory(File(name));
        }
        const auto before = SnapshotOf(folder_.path());
        for (Access access : {Access::kRead, Access::kChange}) {
            WordDictionary words(Paths());
            EXPECT_EQ(words.Open(access, Texts::kWith), c.withTexts);
        }
        EXPECT_EQ(SnapshotOf(folder_.path()), before);
        if (c.withTexts != WordStatus::kOk) {
            EXPECT_FALSE(Shown(c.withTexts).empty());
        }
        WordDictionary list(Paths());
        EXPECT_EQ(list.Open(Access::kRead, Texts::kWithout), c.withoutTexts);
        if (c.withoutTexts == WordStatus::kOk) {
            EXPECT_EQ(list.WordCount(), 3);
        }
    }
}

// Damaged files: the opening repairs what the engine repairs and then reports every entry it
// can read; a second opening finds nothing left to write, and a registration works.
TEST_F(WordDictionaryBadInstallTest, DamagedFilesAreRepairedOnceAndStayUsable) {
    std::mt19937 rng(511);
    auto garbage = [&](size_t n) {
        Bytes b(n);
        for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
        return b;
    };
    struct Case {
        const char* what;
        const char* file;
        std::function<Bytes(const Bytes&)> damage;
        int words;   // words after the opening; -1: any number
        bool sound;  // the checker passes after the opening
    };
    const Case cases[] = {
        {"an empty table", "WordDic.dat", [](const Bytes&) { return Bytes(); }, 0, true},
        {"a table cut inside its last record", "WordDic.dat",
         [](const Bytes& b) { return Bytes(b.begin(), b.end() - 5); }, 2, true},
        {"a table of garbage", "WordDic.dat", [&](const Bytes& b) { return garbage(b.size()); }, -1,
         false},
        {"an index cut inside an entry", "WordDic.idx",
         [](const Bytes& b) { return Bytes(b.begin(), b.end() - 4); }, 3, true},
        {"an index of garbage", "WordDic.idx", [&](const Bytes& b) { return garbage(b.size()); }, 3,
         false},
        {"an empty memo file", "WordDic.mem", [](const Bytes&) { return Bytes(); }, 3, false},
        {"a memo file cut inside a block", "WordDic.mem",
         [](const Bytes& b) { return Bytes(b.begin(), b.end() - 9); }, 3, true},
        {"a memo file of garbage", "WordDic.mem", [&](const Bytes& b) { return garbage(b.size()); },
         3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), kRecords));
        const std::string path = File(c.file);
        test::WriteBytes(path, c.damage(test::ReadBytes(path)));
        {
            WordDictionary words(Paths());
            ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
            if (c.words >= 0) {
                EXPECT_EQ(words.WordCount(), c.words);
            }
            for (int32_t p = 0; p < words.WordCount(); ++p) {
                std::u16string word;
                WordEntry entry;
                const WordStatus read = words.WordAt(p, word);
                EXPECT_TRUE(read == WordStatus::kOk || read == WordStatus::kBadPosition);
                const WordStatus text = words.EntryAt(p, entry);
                EXPECT_TRUE(text == WordStatus::kOk || text == WordStatus::kBadText ||
                            text == WordStatus::kBadPosition);
            }
        }
        if (c.sound) {
            EXPECT_EQ(CheckerFaults(), 0);
        }
        const auto repaired = SnapshotOf(folder_.path());
        {
            WordDictionary words(Paths());
            ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
        }
        EXPECT_EQ(SnapshotOf(folder_.path()), repaired);
        WordDictionary words(Paths());
        const WordStatus opened = words.Open(Access::kChange, Texts::kWith);
        // Files that the opening could not make sound are not changed: a change on them would
        // write over what the damage hides (an emptied memo file's first block is some
        // record's text).
        if (!c.sound && opened == WordStatus::kDamaged) {
            EXPECT_EQ(SnapshotOf(folder_.path()), repaired);
            continue;
        }
        ASSERT_EQ(opened, WordStatus::kOk);
        const int32_t before = words.WordCount();
        WordStatus added = words.AddEntry(u"나비", u"羅飛", u"");
        EXPECT_EQ(added, WordStatus::kOk);
        EXPECT_EQ(words.WordCount(), before + 1);
        int32_t first = -1, last = -1;
        EXPECT_EQ(words.FindWord(u"나비", first, last), WordStatus::kOk);
        if (c.sound) {
            EXPECT_GE(first, 0);
        }
    }
}

}  // namespace
}  // namespace soldaon

namespace soldaon {
namespace {

// A free chain that runs into a record (a deleted slot whose link was overwritten with the
// address of a live one): cutting the chain where the walk stops would overwrite that record.
// Reading leaves every file as it is and finds every word; a change is refused.
TEST_F(WordDictionaryBadInstallTest, AFreeChainIntoARecordIsReadAsItIsAndNeverCut) {
    ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), kRecords));
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(words.FindWord(u"가나", first, last), WordStatus::kOk);
        ASSERT_GE(first, 0);
        ASSERT_EQ(words.DeleteEntry(first), WordStatus::kOk);
    }
    Bytes table = test::ReadBytes(File("WordDic.dat"));
    const int32_t freed = LoadI32(table.data());
    ASSERT_GE(freed, DbTable::kHeaderSize);
    // The first slot whose record is live: the one the freed slot now links to.
    const int32_t live = freed == DbTable::kHeaderSize
                             ? DbTable::kHeaderSize + WordSchema::kRecord.RecordSize()
                             : DbTable::kHeaderSize;
    StoreI32(table.data() + freed, live);
    test::WriteBytes(File("WordDic.dat"), table);
    const auto damaged = SnapshotOf(folder_.path());

    for (const Texts texts : {Texts::kWithout, Texts::kWith}) {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kRead, texts), WordStatus::kOk);
        std::vector<std::u16string> found;
        for (int32_t p = 0; p < words.WordCount(); ++p) {
            std::u16string word;
            ASSERT_EQ(words.WordAt(p, word), WordStatus::kOk);
            found.push_back(word);
        }
        EXPECT_EQ(found, (std::vector<std::u16string>{u"학교", u"한자"}));
        if (texts == Texts::kWith) {
            WordEntry entry;
            ASSERT_EQ(words.EntryAt(1, entry), WordStatus::kOk);
            EXPECT_EQ(entry.form, u"漢字");
        }
    }
    {
        WordDictionary words(Paths());
        EXPECT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kDamaged);
    }
    EXPECT_EQ(SnapshotOf(folder_.path()), damaged) << "nothing was written";

    // Without an index in step the chain cannot be told from the records: a lookup then
    // reports the damage instead of cutting the chain through a word to rebuild the index.
    std::remove(File("WordDic.idx").c_str());
    const auto withoutIndex = SnapshotOf(folder_.path());
    for (const Texts texts : {Texts::kWithout, Texts::kWith}) {
        WordDictionary words(Paths());
        EXPECT_EQ(words.Open(Access::kRead, texts), WordStatus::kDamaged);
    }
    EXPECT_EQ(SnapshotOf(folder_.path()), withoutIndex) << "nothing was written";
    EXPECT_EQ(test::ReadBytes(File("WordDic.dat")), table);
}

}  // namespace
}  // namespace soldaon
