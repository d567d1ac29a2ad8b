// SPDX-License-Identifier: MIT
// Faults under the compaction of the word dictionary, with the tests' file layer
// (platform/FileFaults.h), on a dictionary with deletions and registrations behind it:
// - failed calls: every call the layer counts (each opening, read, write, length change,
//   create, remove, rename and sync) fails in turn, all others succeeding;
// - crash stops: every change after the n-th is refused, for every n;
// - power cuts: a stop at a random change, then the folder as a power cut leaves it, with a
//   random part of what was not synced lost.
// After each, and the next opening: the dictionary's three files are byte for byte either as
// they were or as a sound compaction leaves them (and the latter whenever the compaction
// reported done), every entry is there, the checker finds nothing, and a change works.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "core/words/WordCompactor.h"
#include "core/words/WordDictionary.h"
#include "platform/FileFaults.h"
#include "platform/RollbackJournal.h"
#include "platform/Utf8.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/WordFaults.h"
#include "tests/support/WordSamples.h"

namespace soldaon {
namespace {

using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;
using Files = std::map<std::string, std::string>;

constexpr const char* kNames[] = {"WordDic.dat", "WordDic.idx", "WordDic.mem"};

class WordCompactorFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_NO_FATAL_FAILURE(
            test::WriteWordDictionary(folder_.path(), test::MixedWordRecordsAmongMany()));
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        for (int32_t p : {200, 150, 90, 40, 9, 4, 1}) {
            ASSERT_EQ(words.DeleteEntry(p), WordStatus::kOk);
        }
        ASSERT_EQ(words.AddEntry(u"구름", u"具凜", std::u16string(40, u'름')), WordStatus::kOk);
        words.Close();
        start_ = Dictionary();
        entries_ = test::ReadAllEntries(Paths());
        everything_ = test::SnapshotOf(folder_.path());

        // The sound compaction.
        ASSERT_EQ(WordCompactor::Run(Paths()).status, WordStatus::kOk);
        compacted_ = Dictionary();
        ASSERT_NE(compacted_, start_);
        Restore();
    }
    void TearDown() override { faults::AllowAllChanges(); }

    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }

    // The dictionary's three files.
    Files Dictionary() const {
        Files out;
        const Files all = test::SnapshotOf(folder_.path());
        for (const char* name : kNames) {
            auto it = all.find(name);
            out[name] = it == all.end() ? "<missing>" : it->second;
        }
        return out;
    }

    void Restore() {
        for (const auto& [name, bytes] : test::SnapshotOf(folder_.path())) {
            std::remove(folder_.File(name).c_str());
        }
        for (const auto& [name, bytes] : everything_) {
            test::WriteBytes(folder_.File(name), test::Bytes(bytes.begin(), bytes.end()));
        }
    }

    // The checks of the top of this file, after the next opening; done: the compaction
    // reported done. Counts the runs that left the compact files.
    void CheckAfter(bool done, int64_t& leftCompact) {
        EXPECT_EQ(test::ReadAllEntries(Paths()), entries_);  // the opening recovers first
        const Files now = Dictionary();
        if (now == compacted_) {
            ++leftCompact;
        } else {
            EXPECT_EQ(now, start_) << "neither the old dictionary nor the compact one";
            EXPECT_FALSE(done) << "reported done, yet not compacted";
        }
        const std::vector<std::string> lines = test::WordFaults(folder_);
        EXPECT_TRUE(lines.empty()) << lines.front();
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(u"나비", u"羅飛", u"나비"), WordStatus::kOk);
    }

    test::TempDir folder_;
    Files start_;
    Files compacted_;
    Files everything_;
    test::WordEntries entries_;
};

TEST_F(WordCompactorFaultTest, AFailedCallLeavesTheOldOrTheCompactDictionary) {
    faults::FailOnlyCall(INT64_MAX);
    ASSERT_EQ(WordCompactor::Run(Paths()).status, WordStatus::kOk);
    const int64_t calls = faults::OperationsSoFar();
    faults::AllowAllChanges();
    ASSERT_EQ(Dictionary(), compacted_);

    int64_t struck = 0;
    int64_t reportedDone = 0;
    int64_t leftCompact = 0;
    for (int64_t n = 0; n < calls; ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls));
        Restore();
        faults::FailOnlyCall(n);
        const WordCompactor::Outcome outcome = WordCompactor::Run(Paths());
        const bool hit = faults::FaultStruck();
        const std::string struckPath = faults::StruckPath();
        faults::AllowAllChanges();
        if (!hit) continue;
        SCOPED_TRACE("struck " + struckPath + " status " +
                     std::to_string(static_cast<int>(outcome.status)));
        ++struck;
        const bool done = outcome.status == WordStatus::kOk;
        if (done) {
            ++reportedDone;
        } else {
            // A failure says so, and names nothing as done.
            EXPECT_NE(Utf16ToUtf8(WordCompactor::Report(outcome)).find("않았습니다"),
                      std::string::npos);
        }
        CheckAfter(done, leftCompact);
        if (HasFailure()) return;
    }
    std::printf("compact faults: %lld calls, %lld struck, %lld reported done, %lld compacted\n",
                static_cast<long long>(calls), static_cast<long long>(struck),
                static_cast<long long>(reportedDone), static_cast<long long>(leftCompact));
    EXPECT_GT(struck - reportedDone, 20);
}

TEST_F(WordCompactorFaultTest, ACrashAtAnyChangeLeavesTheOldOrTheCompactDictionary) {
    int64_t stops = 0;
    int64_t leftCompact = 0;
    for (int64_t n = 0;; ++n) {
        SCOPED_TRACE("stopped after " + std::to_string(n) + " changes");
        Restore();
        faults::StopChangesAfter(n);
        const bool done = WordCompactor::Run(Paths()).status == WordStatus::kOk;
        const bool stopped = faults::ChangesStopped();
        faults::AllowAllChanges();
        if (!stopped) {
            EXPECT_TRUE(done);
            break;
        }
        ++stops;
        CheckAfter(done, leftCompact);
        if (HasFailure()) return;
    }
    std::printf("compact crash stops: %lld, compacted %lld\n", static_cast<long long>(stops),
                static_cast<long long>(leftCompact));
    EXPECT_GT(stops, 20);
    EXPECT_GT(leftCompact, 0);  // stops after the commit
}

TEST_F(WordCompactorFaultTest, APowerCutLeavesTheOldOrTheCompactDictionary) {
    // How many changes a compaction makes.
    faults::StopChangesAfter(INT64_MAX);
    ASSERT_EQ(WordCompactor::Run(Paths()).status, WordStatus::kOk);
    const int64_t changes = faults::ChangesSoFar();
    faults::AllowAllChanges();

    constexpr int kTrials = 120;
    std::mt19937 rng(20270101);
    int64_t dropped = 0;
    int64_t leftCompact = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        Restore();
        faults::WatchFolder(folder_.path());
        // Every fifth trial runs to its end before the power goes.
        if (trial % 5 != 4)
            faults::StopChangesAfter(static_cast<int64_t>(rng() % static_cast<uint64_t>(changes)));
        const bool done = WordCompactor::Run(Paths()).status == WordStatus::kOk;
        faults::AllowAllChanges();
        dropped += faults::LosePower(static_cast<uint32_t>(rng()));
        CheckAfter(done, leftCompact);
        if (HasFailure()) return;
    }
    std::printf("compact power cuts: %d trials, %lld unsynced operations dropped, %lld compacted\n",
                kTrials, static_cast<long long>(dropped), static_cast<long long>(leftCompact));
    EXPECT_GT(dropped, 0);
    EXPECT_GT(leftCompact, 0);
}

}  // namespace
}  // namespace soldaon
