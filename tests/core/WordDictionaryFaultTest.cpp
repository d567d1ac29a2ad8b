// SPDX-License-Identifier: MIT
// Write faults and power cuts under the word dictionary's changes, with the tests' file layer
// (platform/FileFaults.h).
//
// Write faults: every single operation (write, flush, length change, create, remove, rename,
// sync of a file or of a folder) of an addition, an addition into freed space, a deletion of a
// word that was there from the start and of one registered just before, and the rebuild of a
// stale index is made to fail in turn, all others succeeding. After each, the next opening
// runs, and then: the checker finds nothing, a lookup finds a word, a further registration and
// deletion work, and the whole dictionary is what was acknowledged: the change when it was
// reported done, the state before when it was reported failed.
//
// Power cuts: a series of changes runs with the folder watched; at a random point of a random
// change the program stops, and the folder is then left as a power cut leaves it, with a
// random subset of everything not yet synced (writes, cuts, creates, renames, removes) lost.
// After the next opening every acknowledged change is there, the interrupted one wholly or not
// at all, and the checker finds nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/Notices.h"
#include "core/user/CardExport.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordStatus.h"
#include "platform/DevicePath.h"
#include "platform/FileFaults.h"
#include "platform/Utf8.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/WordFaults.h"
#include "tests/support/WordSamples.h"

namespace soldaon {
namespace {

using test::WordRecord;
using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;
// (word, form, explanation) of every entry, as the store gives them.
using Entry = std::tuple<std::u16string, std::u16string, std::u16string>;
using Entries = test::WordEntries;
using Files = std::map<std::string, std::string>;

const std::vector<WordRecord> kRecords = test::MixedWordRecordsAmongMany();

// What the fault runs found, summed over a test.
struct Tally {
    int64_t tried = 0;               // actions run with a fault or a cut
    int64_t failedButApplied = 0;    // reported failed, yet there after the next opening
    int64_t doneButMissing = 0;      // reported done, yet not there
    int64_t faultsAfterOpening = 0;  // checker lines after the next opening
    int64_t wordsLostOrChanged = 0;  // entries neither before nor after
};

class WordFaultFixture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }
    void TearDown() override { faults::AllowAllChanges(); }

    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }

    void MakeDictionary(bool withHoles) {
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), kRecords));
        if (withHoles) {
            for (int32_t p : {9, 4, 1}) {
                WordDictionary words(Paths());
                ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
                ASSERT_EQ(words.DeleteEntry(p), WordStatus::kOk);
            }
        }
        ASSERT_TRUE(test::WordFaults(folder_).empty());
    }

    // Every entry, read as the word pages read them.
    Entries ReadAll() { return test::ReadAllEntries(Paths()); }

    void Restore(const Files& files) {
        for (const auto& [name, bytes] : test::SnapshotOf(folder_.path())) {
            std::remove(folder_.File(name).c_str());
        }
        for (const auto& [name, bytes] : files) {
            test::WriteBytes(folder_.File(name), test::Bytes(bytes.begin(), bytes.end()));
        }
    }

    // The next opening, then the checks of the top of this file. reported: whether the action
    // said it was done; before and after: the dictionary without and with the change.
    void CheckAfter(bool reported, const Entries& before, const Entries& after, Tally& tally) {
        const Entries now = ReadAll();
        const std::vector<std::string> lines = test::WordFaults(folder_);
        tally.faultsAfterOpening += static_cast<int64_t>(lines.size());
        EXPECT_TRUE(lines.empty()) << lines.front();
        if (now == after && before != after) {
            if (!reported) ++tally.failedButApplied;
            EXPECT_TRUE(reported) << "reported failed, yet applied";
        } else if (now == before) {
            if (reported && before != after) ++tally.doneButMissing;
            EXPECT_TRUE(!reported || before == after) << "reported done, yet not there";
        } else {
            ++tally.wordsLostOrChanged;
            ADD_FAILURE() << "neither before nor after the change";
        }

        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        int32_t first = -1;
        int32_t last = -1;
        if (!now.empty()) {
            EXPECT_EQ(words.FindWord(std::get<0>(*now.begin()), first, last), WordStatus::kOk);
            EXPECT_GE(first, 0);
        }
        ASSERT_EQ(words.AddEntry(u"나비", u"羅飛", u"나비"), WordStatus::kOk);
        EXPECT_EQ(words.FindWord(u"나비", first, last), WordStatus::kOk);
        ASSERT_GE(first, 0);
        ASSERT_EQ(words.DeleteEntry(last), WordStatus::kOk);
        words.Close();
        EXPECT_TRUE(test::WordFaults(folder_).empty());
        EXPECT_EQ(ReadAll(), now);
    }

    static void Report(const char* name, const Tally& t) {
        ::testing::Test::RecordProperty("actions_tried", static_cast<int>(t.tried));
        ::testing::Test::RecordProperty("failed_but_applied", static_cast<int>(t.failedButApplied));
        ::testing::Test::RecordProperty("faults_after_opening",
                                        static_cast<int>(t.faultsAfterOpening));
        ::testing::Test::RecordProperty("words_lost_or_changed",
                                        static_cast<int>(t.wordsLostOrChanged));
        std::printf(
            "%s: actions tried %lld, failed but applied %lld, done but missing %lld, "
            "faults surviving the next opening %lld, words lost or changed %lld\n",
            name, static_cast<long long>(t.tried), static_cast<long long>(t.failedButApplied),
            static_cast<long long>(t.doneButMissing), static_cast<long long>(t.faultsAfterOpening),
            static_cast<long long>(t.wordsLostOrChanged));
    }

    test::TempDir folder_;
};

// One change under test: set up from the start state, then run (true: reported done).
struct Change {
    const char* name;
    bool withHoles;
    bool (*run)(const WordDictionaryPaths& paths);
    // Prepares the start state (after MakeDictionary); may be null.
    void (*prepare)(const WordDictionaryPaths& paths, const test::TempDir& folder);
};

bool Add(const WordDictionaryPaths& paths, const std::u16string& word, const std::u16string& form,
         const std::u16string& explanation) {
    WordDictionary words(paths);
    return words.Open(Access::kChange, Texts::kWith) == WordStatus::kOk &&
           words.AddEntry(word, form, explanation) == WordStatus::kOk;
}

bool DeleteFirst(const WordDictionaryPaths& paths, const std::u16string& word) {
    WordDictionary words(paths);
    if (words.Open(Access::kChange, Texts::kWith) != WordStatus::kOk) return false;
    int32_t first = -1;
    int32_t last = -1;
    EXPECT_EQ(words.FindWord(word, first, last), WordStatus::kOk);
    return first >= 0 && words.DeleteEntry(first) == WordStatus::kOk;
}

// An import of a few words in one change. 가가 sorts before every word there, so the merge
// rewrites the whole index and the index file is replaced (RollbackJournal::Replace).
const std::vector<NewWordEntry> kImported = {
    {u"가가", u"家家", u"맨 앞에 드는 단어"},
    {u"사랑", u"思郞", std::u16string(40, u'랑')},
    {u"한자", u"寒字", u"먼저 온 같은 단어"},
};

bool Import(const WordDictionaryPaths& paths) {
    WordDictionary words(paths);
    return words.Open(Access::kChange, Texts::kWith) == WordStatus::kOk &&
           words.AddEntries(kImported) == WordStatus::kOk;
}

// The same import in bounded memory, its runs and batches as small as they go, so that its
// work file is written, merged and read back.
ImportReport ImportInRuns(const WordDictionaryPaths& paths) {
    WordDictionary words(paths);
    ImportReport report;
    report.failure = words.Open(Access::kChange, Texts::kWith);
    if (report.failure != WordStatus::kOk) return report;
    CardImport import(words, {1, 1});
    for (const NewWordEntry& e : kImported) import.Add({e.word, e.form, e.explanation, u""});
    return import.Finish();
}

const Change kChanges[] = {
    {"an addition", false,
     [](const WordDictionaryPaths& p) {
         return Add(p, u"가게", u"假揭", std::u16string(48, u'게'));
     },
     nullptr},
    {"an addition into freed space", true,
     [](const WordDictionaryPaths& p) { return Add(p, u"힘힘", u"力力", u"line\r\nbreak"); },
     nullptr},
    {"a deletion of a word there from the start", true,
     [](const WordDictionaryPaths& p) { return DeleteFirst(p, u"한자"); }, nullptr},
    {"a deletion of a registered word", false,
     [](const WordDictionaryPaths& p) { return DeleteFirst(p, u"구름"); },
     [](const WordDictionaryPaths& p, const test::TempDir&) {
         Add(p, u"구름", u"具凜", std::u16string(40, u'름'));
     }},
    {"an import that replaces the index", false, Import, nullptr},
    {"an import into freed space", true, Import, nullptr},
    {"an import in bounded memory", true,
     [](const WordDictionaryPaths& p) { return ImportInRuns(p).failure == WordStatus::kOk; },
     nullptr},
    {"the rebuild of a stale index", true,
     [](const WordDictionaryPaths& p) {
         WordDictionary words(p);
         return words.Open(Access::kRead, Texts::kWith) == WordStatus::kOk;
     },
     [](const WordDictionaryPaths&, const test::TempDir& folder) {
         std::remove(folder.File("WordDic.idx").c_str());
     }},
};

using WordDictionaryWriteFaultTest = WordFaultFixture;

TEST_F(WordDictionaryWriteFaultTest, EveryFailedOperationLeavesTheChangeWhollyDoneOrUndone) {
    Tally tally;
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeDictionary(c.withHoles));
        if (c.prepare != nullptr) c.prepare(Paths(), folder_);
        const Files start = test::SnapshotOf(folder_.path());
        const Entries before = ReadAll();
        Restore(start);

        // How many operations the change makes when nothing fails.
        faults::FailOnly(INT64_MAX);
        ASSERT_TRUE(c.run(Paths()));
        const int64_t operations = faults::OperationsSoFar();
        faults::AllowAllChanges();
        const Entries after = ReadAll();
        ASSERT_GT(operations, 0);

        for (int64_t n = 0; n < operations; ++n) {
            SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(operations));
            Restore(start);
            faults::FailOnly(n);
            const bool reported = c.run(Paths());
            const bool struck = faults::FaultStruck();
            faults::AllowAllChanges();
            if (!struck) continue;
            ++tally.tried;
            CheckAfter(reported, before, after, tally);
            if (HasFatalFailure()) return;
        }
    }
    Report("write faults", tally);
    EXPECT_GT(tally.tried, 50);
}

// The import's work file lies beside the dictionary, inside the file layer: a failed call on
// it (its opening, a read of a run) is reported as the work file's, naming it, and leaves the
// dictionary as it was.
TEST_F(WordDictionaryWriteFaultTest, AFailedCallOnTheImportsWorkFileNamesIt) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary(true));
    const Files start = test::SnapshotOf(folder_.path());
    const Entries before = ReadAll();
    faults::FailOnlyCall(INT64_MAX);
    ASSERT_EQ(ImportInRuns(Paths()).failure, WordStatus::kOk);
    const int64_t calls = faults::OperationsSoFar();
    faults::AllowAllChanges();
    int64_t onWorkFile = 0;
    for (int64_t n = 0; n < calls; ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls));
        Restore(start);
        faults::FailOnlyCall(n);
        const ImportReport report = ImportInRuns(Paths());
        const bool struck = faults::FaultStruck();
        const std::string path = faults::StruckPath();
        faults::AllowAllChanges();
        if (!struck || path.find("WordDic.import") == std::string::npos) continue;
        ++onWorkFile;
        EXPECT_EQ(report.failure, WordStatus::kWriteFailed);
        EXPECT_NE(Utf16ToUtf8(ImportWorkFileMessage(report)).find("WordDic.import"),
                  std::string::npos);
        EXPECT_EQ(ReadAll(), before);
        if (HasFailure()) return;
    }
    EXPECT_GT(onWorkFile, 0);
}

// A failed write tells the user which file and why: the page's message stays as it is, and a
// line below it names the file and gives the system's reason, a full disk's for a refused
// write and a failing device's for a refused sync.
TEST_F(WordDictionaryWriteFaultTest, AFailedWriteNamesTheFileAndTheSystemsReason) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary(false));
    const Files start = test::SnapshotOf(folder_.path());
    int64_t fullDisks = 0;
    int64_t failedWrites = 0;
    for (int64_t n = 0; n < 200; ++n) {
        Restore(start);
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        faults::FailOnly(n);
        const WordResult added = words.AddEntry(u"나비", u"羅飛", u"나비");
        const bool struck = faults::FaultStruck();
        faults::AllowAllChanges();
        words.Close();
        if (!struck) break;
        if (added.status != WordStatus::kWriteFailed) continue;
        SCOPED_TRACE("operation " + std::to_string(n));
        ++failedWrites;
        const int error = added.cause.systemError();
        ASSERT_TRUE(error == ENOSPC || error == EIO) << added.cause.ToString();
        if (error == ENOSPC) ++fullDisks;
        const std::string host = DevicePathToHost(added.cause.path());
        EXPECT_EQ(host.rfind(folder_.path() + "/", 0), 0u) << host;

        NoticeRecorder notices;
        ShowWordStatus(added);
        ASSERT_EQ(notices.notices().size(), 1u);
        EXPECT_EQ(notices.notices()[0], WordStatusText(WordStatus::kWriteFailed) + u"\n" +
                                            Utf8ToUtf16(host + ": " + std::strerror(error)));
    }
    EXPECT_GT(failedWrites, 0);
    EXPECT_GT(fullDisks, 0);
}

using WordDictionaryPowerLossTest = WordFaultFixture;

TEST_F(WordDictionaryPowerLossTest, APowerCutKeepsEveryAcknowledgedChange) {
    constexpr int kTrials = 300;
    constexpr int kChangesPerTrial = 4;
    Tally tally;
    int64_t dropped = 0;
    std::mt19937 rng(20261218);
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_NO_FATAL_FAILURE(MakeDictionary(trial % 2 == 1));
        // Every third trial starts with a stale index, which the first opening rebuilds and
        // puts in place with a rename.
        if (trial % 3 == 2) std::remove(folder_.File("WordDic.idx").c_str());
        Entries acknowledged = ReadAll();
        if (trial % 3 == 2) std::remove(folder_.File("WordDic.idx").c_str());

        faults::WatchFolder(folder_.path());
        const int cutIn = static_cast<int>(rng() % kChangesPerTrial);
        Entries interrupted;
        bool interruptedReported = false;
        for (int i = 0; i <= cutIn; ++i) {
            // An addition, an import, or the deletion of the first entry of a word that is there.
            const bool import = rng() % 4 == 0;
            const bool add = !import && (acknowledged.empty() || rng() % 3 != 0);
            Entries next = acknowledged;
            std::u16string word;
            if (import) {
                for (const NewWordEntry& e : kImported) next.emplace(e.word, e.form, e.explanation);
                if (i == cutIn) faults::StopChangesAfter(static_cast<int64_t>(rng() % 40));
                const bool done = Import(Paths());
                if (i < cutIn) {
                    ASSERT_TRUE(done);
                } else {
                    interruptedReported = done;
                }
            } else if (add) {
                word = {static_cast<char16_t>(u'가' + rng() % 400), u'나'};
                const std::u16string explanation(rng() % 70, u'뜻');
                next.emplace(word, u"可那", explanation);
                if (i == cutIn) faults::StopChangesAfter(static_cast<int64_t>(rng() % 40));
                const bool done = Add(Paths(), word, u"可那", explanation);
                if (i < cutIn) {
                    ASSERT_TRUE(done);
                } else {
                    interruptedReported = done;
                }
            } else {
                auto it = acknowledged.begin();
                std::advance(it, static_cast<long>(rng() % acknowledged.size()));
                word = std::get<0>(*it);
                // The store deletes the first entry of the word in index order, which for a
                // word with several entries is not known here: the model takes it from a read.
                WordDictionary reader(Paths());
                ASSERT_EQ(reader.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
                int32_t first = -1;
                int32_t last = -1;
                EXPECT_EQ(reader.FindWord(word, first, last), WordStatus::kOk);
                WordEntry entry;
                ASSERT_EQ(reader.EntryAt(first, entry), WordStatus::kOk);
                reader.Close();
                next.erase(next.find({word, entry.form, entry.explanation}));
                if (i == cutIn) faults::StopChangesAfter(static_cast<int64_t>(rng() % 40));
                const bool done = DeleteFirst(Paths(), word);
                if (i < cutIn) {
                    ASSERT_TRUE(done);
                } else {
                    interruptedReported = done;
                }
            }
            if (i < cutIn) {
                acknowledged = next;
            } else {
                interrupted = next;
            }
        }
        faults::AllowAllChanges();
        dropped += faults::LosePower(static_cast<uint32_t>(rng()));
        ++tally.tried;
        // A change that was reported done must be there; one that was not may be either.
        if (interruptedReported) {
            CheckAfter(true, acknowledged, interrupted, tally);
        } else {
            const Entries now = ReadAll();
            if (now == interrupted) {
                CheckAfter(true, acknowledged, interrupted, tally);
            } else {
                CheckAfter(false, acknowledged, interrupted, tally);
            }
        }
        if (HasFatalFailure()) return;
    }
    Report("power cuts", tally);
    std::printf("power cuts: %lld unsynced operations dropped in all\n",
                static_cast<long long>(dropped));
    EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace soldaon
