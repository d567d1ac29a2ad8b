// SPDX-License-Identifier: MIT
// Damaged word dictionaries: a change is refused before it writes anything, and the repair
// keeps every entry that can be read in a sound dictionary, the old files kept beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/words/WordDictionary.h"
#include "core/words/WordRepair.h"
#include "platform/ByteOrder.h"
#include "platform/Utf8.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/WordFaults.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::WordRecord;
using test::WriteBytes;
using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;
using Entries = std::multiset<std::tuple<std::u16string, std::u16string, std::u16string>>;
using Files = std::map<std::string, std::string>;

const std::vector<WordRecord> kRecords = {
    {u"가가", u"歌歌@노래"}, {u"마음", u"心情@"},
    {u"하늘", u"河訥@하늘"}, {u"다리", u"多利@다리"},
    {u"바다", u"婆多@"},     {u"나라", u"羅喇@나라"},
    {u"학교", u"學校@학교"}, {u"한자", u"漢字@" + std::u16string(40, u'자')},
};
constexpr int64_t kSlot = 19;

class WordRepairTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), kRecords));
        // Two slots on the free chain, two blocks on the memo file's.
        for (const char16_t* word : {u"바다", u"다리"}) {
            WordDictionary words(Paths());
            ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
            int32_t first = -1;
            int32_t last = -1;
            EXPECT_EQ(words.FindWord(word, first, last), WordStatus::kOk);
            ASSERT_EQ(words.DeleteEntry(first), WordStatus::kOk);
        }
        sound_ = ReadAll();
        ASSERT_EQ(sound_.size(), kRecords.size() - 2);
    }

    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }
    std::string File(const char* name) const { return folder_.File(name); }

    Entries ReadAll() {
        Entries entries;
        WordDictionary words(Paths());
        EXPECT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
        for (int32_t p = 0; p < words.WordCount(); ++p) {
            std::u16string word;
            WordEntry entry;
            if (words.WordAt(p, word) == WordStatus::kOk &&
                words.EntryAt(p, entry) == WordStatus::kOk) {
                entries.emplace(word, entry.form, entry.explanation);
            }
        }
        return entries;
    }

    test::TempDir folder_;
    Entries sound_;
};

// Damage of the kinds a change relies on. Each is refused before anything is written; the
// repair then gives a sound dictionary with every entry whose slot and text survived.
TEST_F(WordRepairTest, ChangesOnDamagedFilesAreRefusedAndTheRepairKeepsWhatIsReadable) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(Bytes&)> damage;
        size_t kept;  // entries the repair keeps
        // Whether a change relies on what is damaged; a record whose own text is lost does
        // not stop the others from changing.
        bool refused = true;
    };
    const Case cases[] = {
        {"an empty memo file", "WordDic.mem", [](Bytes& b) { b.clear(); }, 0},
        {"a zero-filled memo file", "WordDic.mem", [](Bytes& b) { b.assign(b.size(), 0); }, 0},
        {"a memo free chain that loops", "WordDic.mem",
         [](Bytes& b) {
             const int32_t head = LoadI32(b.data());
             StoreI32(b.data() + head, head);
         },
         6},
        {"a free chain through a live record", "WordDic.dat",
         [](Bytes& b) { StoreI32(b.data() + LoadI32(b.data()), 8); }, 6},
        {"a free chain that loops", "WordDic.dat",
         [](Bytes& b) {
             const int32_t head = LoadI32(b.data());
             StoreI32(b.data() + head, head);
         },
         6},
        {"an emptied table", "WordDic.dat", [](Bytes& b) { b.clear(); }, 0},
        {"a record's text cut off", "WordDic.dat",
         [](Bytes& b) { StoreI32(b.data() + 8 + 15, 1 << 20); }, 5, false},
    };
    const Files start = test::SnapshotOf(folder_.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, bytes] : test::SnapshotOf(folder_.path())) {
            std::remove(File(name.c_str()).c_str());
        }
        for (const auto& [name, bytes] : start) {
            WriteBytes(File(name.c_str()), Bytes(bytes.begin(), bytes.end()));
        }
        Bytes file = ReadBytes(File(c.file));
        c.damage(file);
        WriteBytes(File(c.file), file);
        const Files damaged = test::SnapshotOf(folder_.path());

        if (c.refused) {
            WordDictionary words(Paths());
            const WordStatus opened = words.Open(Access::kChange, Texts::kWith);
            const WordStatus added =
                opened == WordStatus::kOk ? words.AddEntry(u"나비", u"羅飛", u"").status : opened;
            EXPECT_EQ(added, WordStatus::kDamaged);
            words.Close();
            EXPECT_EQ(test::SnapshotOf(folder_.path()), damaged) << "the refusal wrote";
        }

        const WordRepair::Outcome outcome = WordRepair::Run(Paths());
        ASSERT_EQ(outcome.status, WordStatus::kOk);
        EXPECT_EQ(outcome.kept, static_cast<int32_t>(c.kept));
        // Every entry whose slot still holds its word is either kept or reported lost.
        const size_t withWord = std::string(c.what) == "an emptied table" ? 0 : sound_.size();
        EXPECT_EQ(c.kept + outcome.lost.size(), withWord);
        EXPECT_EQ(test::WordFaults(folder_), std::vector<std::string>{});
        const Entries now = ReadAll();
        EXPECT_EQ(now.size(), c.kept);
        for (const auto& entry : now) EXPECT_EQ(sound_.count(entry), 1U);
        // The old files are kept as they were.
        for (const char* name : {"WordDic.dat", "WordDic.idx", "WordDic.mem"}) {
            const std::string old = std::string(name).insert(7, "-broken");
            EXPECT_EQ(test::SnapshotOf(folder_.path())[old], damaged.at(name)) << old;
        }
        EXPECT_FALSE(WordRepair::Report(outcome).empty());
        // The repaired dictionary takes changes again.
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        EXPECT_EQ(words.AddEntry(u"나비", u"羅飛", u""), WordStatus::kOk);
        words.Close();
        EXPECT_EQ(test::WordFaults(folder_), std::vector<std::string>{});
    }
}

// A long text whose chain breaks after its second block: the form and the explanation up to
// the break are kept, cut after the last whole character, and the entry is listed as cut,
// whichever way the link is broken.
TEST_F(WordRepairTest, AnEntryWhoseTextBreaksOffIsKeptUpToTheBreakAndListedAsCut) {
    const std::u16string explanation = u"긴 뜻풀이 " + std::u16string(60, u'풀');
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(u"하하하", u"河河河", explanation), WordStatus::kOk);
    }
    const Bytes table = ReadBytes(File("WordDic.dat"));
    const Bytes memo = ReadBytes(File("WordDic.mem"));
    // The new entry took the slot of the last deletion (다리, the fourth record).
    const int64_t slot = 8 + 3 * kSlot;
    ASSERT_EQ(test::Cp949(u"하하하"), std::string(reinterpret_cast<const char*>(&table[slot])));
    const int32_t first = LoadI32(table.data() + slot + 15);
    const int32_t second = LoadI32(memo.data() + first);
    ASSERT_NE(LoadI32(memo.data() + second), 0) << "the text is to run past its second block";
    // Two blocks of 28 bytes hold "河河河@" (7 bytes) and 49 bytes of the explanation: "긴 뜻풀이 "
    // (10 bytes), 19 syllables and the first byte of a 20th, which is dropped.
    const std::u16string kept = explanation.substr(0, 25);

    const Files start = test::SnapshotOf(folder_.path());
    const int32_t links[] = {second + 3, static_cast<int32_t>(memo.size()) + 32, first};
    for (const int32_t link : links) {
        SCOPED_TRACE("link " + std::to_string(link));
        for (const auto& [name, bytes] : start) {
            WriteBytes(File(name.c_str()), Bytes(bytes.begin(), bytes.end()));
        }
        Bytes damaged = memo;
        StoreI32(damaged.data() + second, link);
        WriteBytes(File("WordDic.mem"), damaged);

        const WordRepair::Outcome outcome = WordRepair::Run(Paths());
        ASSERT_EQ(outcome.status, WordStatus::kOk) << Utf16ToUtf8(WordRepair::Report(outcome));
        EXPECT_EQ(outcome.kept, static_cast<int32_t>(sound_.size() + 1));
        EXPECT_TRUE(outcome.lost.empty());
        ASSERT_EQ(outcome.cut.size(), 1U);
        EXPECT_EQ(outcome.cut[0].word, u"하하하");
        EXPECT_EQ(outcome.cut[0].address, slot);
        EXPECT_NE(WordRepair::Report(outcome).find(u"뜻풀이가 잘린 항목 1개"),
                  std::u16string::npos);
        Entries expected = sound_;
        expected.emplace(u"하하하", u"河河河", kept);
        EXPECT_EQ(ReadAll(), expected);
        EXPECT_EQ(test::WordFaults(folder_), std::vector<std::string>{});
        for (const auto& [name, bytes] : test::SnapshotOf(folder_.path())) {
            if (name.find("-broken") != std::string::npos) std::remove(File(name.c_str()).c_str());
        }
    }
}

TEST_F(WordRepairTest, ASoundDictionaryKeepsEveryEntryAndASecondRepairKeepsTheFirstCopy) {
    const Files before = test::SnapshotOf(folder_.path());
    ASSERT_EQ(WordRepair::Run(Paths()).status, WordStatus::kOk);
    EXPECT_EQ(ReadAll(), sound_);
    const WordRepair::Outcome again = WordRepair::Run(Paths());
    ASSERT_EQ(again.status, WordStatus::kOk);
    EXPECT_TRUE(again.lost.empty());
    EXPECT_EQ(ReadAll(), sound_);
    const Files after = test::SnapshotOf(folder_.path());
    EXPECT_EQ(after.at("WordDic-broken.dat"), before.at("WordDic.dat"));
    EXPECT_EQ(after.count("WordDic-broken2.dat"), 1U);
}

}  // namespace
}  // namespace soldaon
