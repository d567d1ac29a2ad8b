// SPDX-License-Identifier: MIT
// The compaction of the word dictionary after deletions: every entry stays, in the same index
// order, the deleted ones stay gone, and the files hold no free slot or block.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/words/HanjaWordIndex.h"
#include "core/words/WordCompactor.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "platform/ByteOrder.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/WordFaults.h"
#include "tests/support/WordSamples.h"

namespace soldaon {
namespace {

using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;
// (word, form, explanation) at each index position.
using Listing = std::vector<std::tuple<std::u16string, std::u16string, std::u16string>>;

// The names of the files that differ between two snapshots; an empty journal, which any
// opening may remove, is as good as none.
std::set<std::string> Differing(std::map<std::string, std::string> a,
                                std::map<std::string, std::string> b) {
    for (auto* files : {&a, &b}) {
        if (auto it = files->find("WordDic.jnl"); it != files->end() && it->second.empty()) {
            files->erase(it);
        }
    }
    std::set<std::string> names;
    for (const auto& [name, bytes] : a) {
        if (!b.contains(name) || b.at(name) != bytes) names.insert(name);
    }
    for (const auto& [name, bytes] : b) {
        if (!a.contains(name)) names.insert(name);
    }
    return names;
}

class WordCompactorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_NO_FATAL_FAILURE(
            test::WriteWordDictionary(folder_.path(), test::MixedWordRecordsAmongMany()));
    }

    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }

    Listing ListAll() {
        Listing out;
        WordDictionary words(Paths());
        EXPECT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
        for (int32_t p = 0; p < words.WordCount(); ++p) {
            std::u16string word;
            WordEntry entry;
            EXPECT_EQ(words.WordAt(p, word), WordStatus::kOk);
            EXPECT_EQ(words.EntryAt(p, entry), WordStatus::kOk);
            out.emplace_back(word, entry.form, entry.explanation);
        }
        return out;
    }

    // Deletes every third entry of 나가…, and 한자 韓字 (one of two entries of its word); then
    // registers two words, which take freed space.
    void DeleteMany(std::set<std::u16string>& deleted) {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        for (int i = 0; i < 300; i += 3) {
            const std::u16string word{u'나', static_cast<char16_t>(u'가' + i)};
            int32_t first = -1;
            int32_t last = -1;
            ASSERT_EQ(words.FindWord(word, first, last), WordStatus::kOk);
            ASSERT_GE(first, 0);
            ASSERT_EQ(words.DeleteEntry(first), WordStatus::kOk);
            deleted.insert(word);
        }
        int32_t first = -1;
        int32_t last = -1;
        ASSERT_EQ(words.FindWord(u"한자", first, last), WordStatus::kOk);
        for (int32_t p = first; p <= last; ++p) {
            WordEntry entry;
            ASSERT_EQ(words.EntryAt(p, entry), WordStatus::kOk);
            if (entry.form == u"韓字") {
                ASSERT_EQ(words.DeleteEntry(p), WordStatus::kOk);
                break;
            }
        }
        ASSERT_EQ(words.AddEntry(u"구름", u"具凜", std::u16string(40, u'름')), WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(u"가게", u"假揭", u""), WordStatus::kOk);
    }

    test::TempDir folder_;
};

TEST_F(WordCompactorTest, EveryWordSurvivesInOrderAndTheFreedSpaceIsGiven) {
    std::set<std::u16string> deleted;
    ASSERT_NO_FATAL_FAILURE(DeleteMany(deleted));
    // The words-with index, made before the compaction, names records by their old addresses.
    HanjaWordIndex withIndex(folder_.dir());
    std::vector<WordUse> uses;
    ASSERT_EQ(withIndex.WordsWith(U'羅', uses), HanjaWordIndex::Status::kOk);
    ASSERT_GT(uses.size(), 100U);

    const Listing before = ListAll();
    const WordCompactor::Outcome outcome = WordCompactor::Run(Paths());
    ASSERT_EQ(outcome.status, WordStatus::kOk);
    EXPECT_TRUE(outcome.compacted);
    EXPECT_EQ(outcome.words, static_cast<int32_t>(before.size()));

    EXPECT_EQ(ListAll(), before);
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
        for (const std::u16string& word : deleted) {
            int32_t first = 0;
            int32_t last = 0;
            ASSERT_EQ(words.FindWord(word, first, last), WordStatus::kOk);
            EXPECT_EQ(first, -1) << "a deleted word is back";
        }
    }
    EXPECT_TRUE(test::WordFaults(folder_).empty());

    // The table holds its records and nothing else, in the index's order; the memo file is
    // its texts' blocks and nothing else.
    const test::Bytes table = test::ReadBytes(folder_.File("WordDic.dat"));
    const test::Bytes memo = test::ReadBytes(folder_.File("WordDic.mem"));
    const int64_t slot = WordSchema::kRecord.RecordSize();
    ASSERT_EQ(static_cast<int64_t>(table.size()),
              DbTable::kHeaderSize + static_cast<int64_t>(before.size()) * slot);
    EXPECT_EQ(LoadI32(table.data()), static_cast<int32_t>(table.size()));  // no free slot
    EXPECT_EQ(LoadI32(memo.data()), static_cast<int32_t>(memo.size()));    // no free block
    const std::vector<int32_t> addresses =
        test::EntryAddresses(folder_.File("WordDic.idx"), WordSchema::kKeyLength);
    ASSERT_EQ(addresses.size(), before.size());
    for (size_t j = 0; j < addresses.size(); ++j) {
        ASSERT_EQ(addresses[j], DbTable::kHeaderSize + static_cast<int64_t>(j) * slot);
    }
    int64_t textBlocks = 0;
    for (const auto& [word, form, explanation] : before) {
        const int64_t bytes = static_cast<int64_t>(test::Cp949(form + u"@" + explanation).size());
        const int64_t payload = WordSchema::kMemoBlockSize - MemoFile::kLinkSize;
        textBlocks += std::max<int64_t>((bytes + payload - 1) / payload, 1);
    }
    EXPECT_EQ(static_cast<int64_t>(memo.size()),
              MemoFile::kHeaderSize + textBlocks * WordSchema::kMemoBlockSize);
    EXPECT_EQ(outcome.after.table, static_cast<int64_t>(table.size()));
    EXPECT_EQ(outcome.after.memo, static_cast<int64_t>(memo.size()));
    EXPECT_LT(outcome.after.table, outcome.before.table);
    EXPECT_LT(outcome.after.memo, outcome.before.memo);
    EXPECT_EQ(outcome.after.index, outcome.before.index);
    for (const char* side : {"WordDic-compact.dat", "WordDic-compact.idx", "WordDic-compact.mem",
                             "WordDic-compact.dau"}) {
        EXPECT_FALSE(std::filesystem::exists(folder_.File(side))) << side;
    }

    // The words-with index is made again for the new addresses, and gives the same words.
    HanjaWordIndex after(folder_.dir());
    std::vector<WordUse> usesAfter;
    ASSERT_EQ(after.WordsWith(U'羅', usesAfter), HanjaWordIndex::Status::kOk);
    auto named = [](const std::vector<WordUse>& list) {
        std::multiset<std::pair<std::u16string, std::u16string>> out;
        for (const WordUse& u : list) out.emplace(u.word, u.form);
        return out;
    };
    EXPECT_EQ(named(usesAfter), named(uses));

    // Changes go on as before, and a second compaction finds nothing to give.
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(u"나비", u"羅飛", u"나비"), WordStatus::kOk);
        int32_t first = -1;
        int32_t last = -1;
        ASSERT_EQ(words.FindWord(u"나비", first, last), WordStatus::kOk);
        ASSERT_EQ(words.DeleteEntry(first), WordStatus::kOk);
    }
    ASSERT_EQ(WordCompactor::Run(Paths()).status, WordStatus::kOk);
    const auto files = test::SnapshotOf(folder_.path());
    const WordCompactor::Outcome again = WordCompactor::Run(Paths());
    EXPECT_EQ(again.status, WordStatus::kOk);
    EXPECT_FALSE(again.compacted);
    EXPECT_EQ(Differing(test::SnapshotOf(folder_.path()), files), std::set<std::string>{});
    EXPECT_EQ(ListAll(), before);
}

TEST_F(WordCompactorTest, RefusesBrokenOrLockedFilesAndChangesNothing) {
    std::set<std::u16string> deleted;
    ASSERT_NO_FATAL_FAILURE(DeleteMany(deleted));
    const auto start = test::SnapshotOf(folder_.path());
    {
        // Another program's change in progress.
        WordDictionary holder(Paths());
        ASSERT_EQ(holder.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        EXPECT_EQ(WordCompactor::Run(Paths(), std::chrono::milliseconds(50)).status,
                  WordStatus::kBusy);
    }
    EXPECT_EQ(Differing(test::SnapshotOf(folder_.path()), start), std::set<std::string>{});

    // A free chain that runs back into itself: packing would trust it.
    test::Bytes table = test::ReadBytes(folder_.File("WordDic.dat"));
    const int32_t head = LoadI32(table.data());
    ASSERT_LT(head, static_cast<int32_t>(table.size()));
    StoreI32(table.data() + head, head);
    test::WriteBytes(folder_.File("WordDic.dat"), table);
    const auto broken = test::SnapshotOf(folder_.path());
    const WordCompactor::Outcome outcome = WordCompactor::Run(Paths());
    EXPECT_EQ(outcome.status, WordStatus::kDamaged);
    EXPECT_NE(WordCompactor::Report(outcome), u"");
    EXPECT_EQ(Differing(test::SnapshotOf(folder_.path()), broken), std::set<std::string>{});
}

}  // namespace
}  // namespace soldaon
