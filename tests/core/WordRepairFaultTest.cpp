// SPDX-License-Identifier: MIT
// Faults under the repair of a damaged word dictionary, with the tests' file layer
// (platform/FileFaults.h): every call that layer counts (each opening, each read asked of the
// system, each write, length change, create, remove, rename and sync of a file or a folder) is
// made to fail in turn, all others succeeding. After each, and the next opening:
// - a repair that reports done has left what a sound repair leaves: the same entries, the same
//   entries listed as cut and as lost, the old files kept byte for byte;
// - a repair that reports failure has left the dictionary's files as they were, and no copy;
// - a failed read or opening of the dictionary's files, or of the copies kept of them, is
//   never followed by a report of success.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/words/WordDictionary.h"
#include "core/words/WordRepair.h"
#include "platform/ByteOrder.h"
#include "platform/FileFaults.h"
#include "platform/RollbackJournal.h"
#include "platform/Utf8.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/WordSamples.h"

namespace soldaon {
namespace {

using test::Bytes;
using Files = std::map<std::string, std::string>;
using Listed = std::vector<std::tuple<int64_t, std::u16string, std::u16string>>;

constexpr const char* kNames[] = {"WordDic.dat", "WordDic.idx", "WordDic.mem"};
constexpr int64_t kSlot = 19;

Listed ListOf(const std::vector<WordRepair::Lost>& entries) {
    Listed out;
    for (const WordRepair::Lost& e : entries) out.emplace_back(e.address, e.word, e.reason);
    return out;
}

class WordRepairFaultTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }
    void TearDown() override { faults::AllowAllChanges(); }

    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }

    // Six entries, a long one among them; then the long text's chain broken after its second
    // block (kept cut) and one record's text address put past the memo file (lost).
    void MakeDamagedDictionary() {
        const std::vector<test::WordRecord> records = {
            {u"가가", u"歌歌@노래"},
            {u"하늘", u"河訥@하늘"},
            {u"하하하", u"河河河@긴 뜻풀이" + std::u16string(60, u'풀')},
            {u"나라", u"羅喇@나라"},
            {u"학교", u"學校@학교"},
            {u"한자", u"漢字@" + std::u16string(40, u'자')},
        };
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), records));
        Bytes table = test::ReadBytes(folder_.File("WordDic.dat"));
        Bytes memo = test::ReadBytes(folder_.File("WordDic.mem"));
        const int32_t first = LoadI32(table.data() + 8 + 2 * kSlot + 15);
        const int32_t second = LoadI32(memo.data() + first);
        StoreI32(memo.data() + second, second + 3);
        StoreI32(table.data() + 8 + 4 * kSlot + 15, 1 << 20);
        test::WriteBytes(folder_.File("WordDic.dat"), table);
        test::WriteBytes(folder_.File("WordDic.mem"), memo);
    }

    void Restore(const Files& files) {
        for (const auto& [name, bytes] : test::SnapshotOf(folder_.path())) {
            std::remove(folder_.File(name).c_str());
        }
        for (const auto& [name, bytes] : files) {
            test::WriteBytes(folder_.File(name), Bytes(bytes.begin(), bytes.end()));
        }
    }

    test::TempDir folder_;
};

TEST_F(WordRepairFaultTest, AFailedCallNeverLosesAnEntryNorReportsSuccess) {
    ASSERT_NO_FATAL_FAILURE(MakeDamagedDictionary());
    const Files start = test::SnapshotOf(folder_.path());

    // The sound repair, and the calls it makes.
    faults::FailOnlyCall(INT64_MAX);
    const WordRepair::Outcome sound = WordRepair::Run(Paths());
    const int64_t calls = faults::OperationsSoFar();
    faults::AllowAllChanges();
    ASSERT_EQ(sound.status, WordStatus::kOk);
    ASSERT_EQ(sound.kept, 5);
    ASSERT_EQ(sound.cut.size(), 1U);
    ASSERT_EQ(sound.lost.size(), 1U);
    const test::WordEntries repaired = test::ReadAllEntries(Paths());
    ASSERT_EQ(repaired.size(), 5U);

    int64_t struck = 0;
    int64_t failedReads = 0;
    int64_t reportedDone = 0;
    for (int64_t n = 0; n < calls; ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls));
        Restore(start);
        faults::FailOnlyCall(n);
        const WordRepair::Outcome outcome = WordRepair::Run(Paths());
        const bool hit = faults::FaultStruck();
        const faults::Call call = faults::StruckCall();
        const std::string struckName = std::filesystem::path(faults::StruckPath()).filename();
        faults::AllowAllChanges();
        if (!hit) continue;
        ++struck;
        // The next opening plays back what a change left unfinished.
        ASSERT_NE(RollbackJournal::Recover(Paths().Journal(),
                                           {Paths().table, Paths().index, Paths().memo}),
                  RollbackJournal::Recovery::kFailed);
        const Files now = test::SnapshotOf(folder_.path());
        const std::string report = Utf16ToUtf8(WordRepair::Report(outcome));
        // What the repair keeps, it must have read: the dictionary's files, and the copies of
        // them it reads back. (A failed read of the new files is allowed for: they are read
        // back and salvaged again before they are used.)
        const bool keptFile =
            struckName.starts_with("WordDic.") || struckName.starts_with("WordDic-broken.");
        if (call != faults::Call::kOperation && keptFile) {
            ++failedReads;
            EXPECT_NE(outcome.status, WordStatus::kOk)
                << "success after a failed read of " << struckName;
        }
        if (outcome.status == WordStatus::kOk) {
            ++reportedDone;
            EXPECT_EQ(outcome.kept, sound.kept);
            EXPECT_EQ(ListOf(outcome.cut), ListOf(sound.cut));
            EXPECT_EQ(ListOf(outcome.lost), ListOf(sound.lost));
            EXPECT_EQ(test::ReadAllEntries(Paths()), repaired);
            for (const char* name : kNames) {
                const std::string copy = std::string(name).insert(7, "-broken");
                ASSERT_EQ(now.count(copy), 1U) << copy;
                EXPECT_EQ(now.at(copy), start.at(name)) << copy;
            }
        } else {
            EXPECT_NE(report.find("바꾸지 않았습니다"), std::string::npos) << report;
            for (const char* name : kNames) EXPECT_EQ(now.at(name), start.at(name)) << name;
            for (const auto& [name, bytes] : now) {
                EXPECT_EQ(name.find("-broken"), std::string::npos) << name << " left behind";
            }
        }
        if (HasFailure()) return;
    }
    std::printf(
        "repair faults: %lld calls, %lld struck, %lld of them reads or openings of the "
        "dictionary or its copies, %lld reported done\n",
        static_cast<long long>(calls), static_cast<long long>(struck),
        static_cast<long long>(failedReads), static_cast<long long>(reportedDone));
    EXPECT_GT(failedReads, 10);
    EXPECT_GT(struck - reportedDone, 10);
}

}  // namespace
}  // namespace soldaon
