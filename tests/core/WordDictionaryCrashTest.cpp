// SPDX-License-Identifier: MIT
// Crash stops: a registration and a deletion through the word dictionary store, the rebuild of
// a stale index when the dictionary is opened, and a pack of its table, each stopped at every
// single change it makes to the disk (the tests' file layer refuses every change after the
// n-th, platform/FileFaults.h), for every n. After each stop the dictionary is opened as the
// pages open it, which runs whatever repair the store makes by itself (and that opening is in
// turn stopped at each of its own changes); then:
// - every entry that was there before is there with its word, form and explanation, and the
//   interrupted entry is wholly there or wholly absent;
// - the checker of soldaon-dict check finds nothing;
// - no memo block is left outside both the free chain and every text (the journal undoes the
//   interrupted change, the text being stored or freed with it);
// - a further registration works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/app/Notices.h"
#include "core/user/CardExport.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "index/DbIndex.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"
#include "platform/FileFaults.h"
#include "platform/FileLock.h"
#include "platform/RollbackJournal.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/WordFaults.h"
#include "tests/support/WordSamples.h"
#include "tools/soldaon-dict/DictionaryChecker.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::WordRecord;
using test::WriteBytes;
using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;
// (word, form, explanation) of every entry, as the store gives them.
using Entries = test::WordEntries;

constexpr std::chrono::milliseconds kShortWait{100};

class WordDictionaryCrashTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.ok()); }
    void TearDown() override {
        faults::AllowAllChanges();
        faults::SwapsUnsupported(false);
    }

    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }
    std::string File(const char* name) const { return folder_.File(name); }

    // A dozen entries, not in key order, texts of one to five blocks, among 300 short ones
    // (so that a change moves many units of the index); with holes, when asked, in the
    // table's and the memo file's free chains.
    void MakeDictionary(bool withHoles) {
        const std::vector<WordRecord> records = test::MixedWordRecordsAmongMany();
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), records));
        if (withHoles) {
            for (int32_t p : {9, 4, 1}) {
                WordDictionary words(Paths());
                ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
                ASSERT_EQ(words.DeleteEntry(p), WordStatus::kOk);
            }
        }
        ASSERT_TRUE(Faults().empty());
        Save();
    }
    void Save() {
        saved_ = Files();
        before_ = ReadAll();
    }

    // Every entry, read as the word pages read them: the word at each position, then its text.
    Entries ReadAll() { return test::ReadAllEntries(Paths()); }

    std::vector<std::string> Faults() const { return test::WordFaults(folder_); }

    // Memo blocks that are neither free nor part of a live record's text. Runs on files the
    // checker has passed, so every chain it walks is sound.
    int64_t UnreachableBlocks() const {
        const Bytes table = ReadBytes(File("WordDic.dat"));
        const Bytes memo = ReadBytes(File("WordDic.mem"));
        const int64_t length = static_cast<int64_t>(table.size());
        const int64_t memoLength = static_cast<int64_t>(memo.size());
        std::set<int64_t> freeSlots;
        for (int64_t at = LoadI32(table.data()); at != length; at = LoadI32(table.data() + at)) {
            freeSlots.insert(at);
        }
        int64_t reachable = 0;
        auto walk = [&](int64_t block) {
            for (; block != 0; block = LoadI32(memo.data() + block)) ++reachable;
        };
        if (LoadI32(memo.data()) != memoLength) walk(LoadI32(memo.data()));
        for (int64_t at = 8; at < length; at += 19) {
            if (freeSlots.count(at) == 0) walk(LoadI32(table.data() + at + 15));
        }
        return (memoLength - 4) / 32 - reachable;
    }

    // The three files, the journal and the index's replacement (an empty journal, which is
    // never hot, stands for none; so does an empty replacement, which undoing removes).
    static constexpr const char* kNames[] = {"WordDic.dat", "WordDic.idx", "WordDic.mem",
                                             "WordDic.jnl", "WordDic.idx.new"};
    std::vector<Bytes> Files() const {
        std::vector<Bytes> files;
        for (const char* name : kNames) files.push_back(ReadBytes(File(name)));
        return files;
    }
    void PutFiles(const std::vector<Bytes>& files) {
        for (size_t i = 0; i < files.size(); ++i) {
            if (i >= 3 && files[i].empty()) {
                std::remove(File(kNames[i]).c_str());
            } else {
                WriteBytes(File(kNames[i]), files[i]);
            }
        }
    }

    // Runs action once per crash point n = 0, 1, ... until it runs through without a stop.
    // After each stop, the opening that repairs the files is itself stopped at every change
    // m = 0, 1, ... (a second crash during the repair), and the dictionary is then checked
    // as the top of the file says.
    template <typename Action>
    void StopAtEveryChange(Action action, const Entries* after) {
        int stops = 0;
        for (int64_t n = 0;; ++n) {
            SCOPED_TRACE("stopped after change " + std::to_string(n));
            PutFiles(saved_);
            faults::StopChangesAfter(n);
            action();
            const bool stopped = faults::ChangesStopped();
            faults::AllowAllChanges();
            if (!stopped) break;
            ++stops;
            const std::vector<Bytes> crashed = Files();
            for (int64_t m = 0;; ++m) {
                SCOPED_TRACE("its repair stopped after change " + std::to_string(m));
                PutFiles(crashed);
                faults::StopChangesAfter(m);
                {
                    WordDictionary words(Paths());
                    words.Open(Access::kRead, Texts::kWith);
                }
                const bool repairStopped = faults::ChangesStopped();
                faults::AllowAllChanges();
                // A further registration (which syncs, and so is slow) once per stop of the
                // action, after its repair has run through.
                CheckAfterStop(after, !repairStopped);
                if (HasFatalFailure() || !repairStopped) break;
            }
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(stops, 0);
        RecordProperty("crash_points", stops);
    }

    void CheckAfterStop(const Entries* after, bool registerAfter) {
        {
            // The word list opens the table and its index only.
            WordDictionary words(Paths());
            ASSERT_EQ(words.Open(Access::kRead, Texts::kWithout), WordStatus::kOk);
        }
        const Entries entries = ReadAll();
        const std::vector<std::string> faults = Faults();
        ASSERT_TRUE(faults.empty()) << faults.front();
        if (after == nullptr || entries != *after) {
            ASSERT_EQ(entries, before_) << "neither before nor after the action";
        }
        ASSERT_EQ(UnreachableBlocks(), 0);
        if (!registerAfter) return;
        {
            WordDictionary words(Paths());
            ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
            ASSERT_EQ(words.AddEntry(u"가가", u"家家", u""), WordStatus::kOk);
        }
        ASSERT_TRUE(Faults().empty());
    }

    test::TempDir folder_;
    std::vector<Bytes> saved_;
    Entries before_;
};

struct Start {
    const char* name;
    bool withHoles;
};
constexpr Start kStarts[] = {{"no free slot or block", false}, {"free slots and blocks", true}};

TEST_F(WordDictionaryCrashTest, RegistrationIsWhollyThereOrWhollyAbsent) {
    struct NewEntry {
        const char* name;
        std::u16string word, form, explanation;
    };
    const NewEntry entries[] = {
        {"one block, mid-index", u"나비", u"羅飛", u""},
        {"four blocks, near the start", u"가게", u"假揭", std::u16string(48, u'게')},
        {"three blocks, after every word", u"힘힘", u"力力",
         u"line\r\nbreak" + std::u16string(60, u'z')},
    };
    for (const Start& start : kStarts) {
        for (const NewEntry& e : entries) {
            SCOPED_TRACE(std::string(start.name) + ", adding: " + e.name);
            ASSERT_NO_FATAL_FAILURE(MakeDictionary(start.withHoles));
            Entries after = before_;
            after.emplace(e.word, e.form, e.explanation);
            StopAtEveryChange(
                [&] {
                    WordDictionary words(Paths());
                    if (words.Open(Access::kChange, Texts::kWith) == WordStatus::kOk) {
                        words.AddEntry(e.word, e.form, e.explanation);
                    }
                },
                &after);
            if (HasFatalFailure()) return;
        }
    }
}

// An import of several entries in one change: more than the free slots and blocks hold, so
// that both the filling of holes and the appending at the end are stopped part-way.
// The import's merge rewrites the whole index (가게 and 가나 sort near the start), so the index
// is written into a replacement that takes its place at the commit; where names cannot be
// swapped, the replacement is copied into the index in place instead.
TEST_F(WordDictionaryCrashTest, ImportIsWhollyThereOrWhollyAbsent) {
    const std::vector<NewWordEntry> entries = {
        {u"한자", u"寒字", u"먼저 온 같은 단어"},
        {u"가게", u"假揭", std::u16string(48, u'게')},
        {u"나비", u"羅飛", u""},
        {u"힘힘", u"力力", u"line\r\nbreak" + std::u16string(60, u'z')},
        {u"가나", u"佳那", u"x"},
    };
    for (const bool streamed : {false, true}) {
        for (const bool swaps : {true, false}) {
            for (const Start& start : kStarts) {
                SCOPED_TRACE(std::string(start.name) + (swaps ? "" : ", names cannot be swapped") +
                             (streamed ? ", streamed" : ""));
                faults::SwapsUnsupported(!swaps);
                ASSERT_NO_FATAL_FAILURE(MakeDictionary(start.withHoles));
                Entries after = before_;
                for (const NewWordEntry& e : entries) after.emplace(e.word, e.form, e.explanation);
                StopAtEveryChange(
                    [&] {
                        WordDictionary words(Paths());
                        if (words.Open(Access::kChange, Texts::kWith) != WordStatus::kOk) return;
                        if (!streamed) {
                            words.AddEntries(entries);
                            return;
                        }
                        // The streamed import, its runs and batches as small as they go.
                        CardImport import(words, {1, 1});
                        for (const NewWordEntry& e : entries) {
                            import.Add({e.word, e.form, e.explanation, u""});
                        }
                        import.Finish();
                    },
                    &after);
                if (HasFatalFailure()) return;
                EXPECT_EQ(ReadAll(), after);
            }
        }
    }
}

TEST_F(WordDictionaryCrashTest, DeletionIsWhollyDoneOrNotAtAll) {
    for (const Start& start : kStarts) {
        for (int32_t p : {0, 5, -1}) {  // -1: the last entry
            SCOPED_TRACE(std::string(start.name) + ", deleting entry " + std::to_string(p));
            ASSERT_NO_FATAL_FAILURE(MakeDictionary(start.withHoles));
            int32_t at = p;
            Entries after = before_;
            {
                WordDictionary words(Paths());
                ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
                if (at < 0) at = words.WordCount() - 1;
                std::u16string word;
                WordEntry entry;
                ASSERT_EQ(words.WordAt(at, word), WordStatus::kOk);
                ASSERT_EQ(words.EntryAt(at, entry), WordStatus::kOk);
                after.erase(after.find({word, entry.form, entry.explanation}));
            }
            StopAtEveryChange(
                [&] {
                    WordDictionary words(Paths());
                    if (words.Open(Access::kChange, Texts::kWith) == WordStatus::kOk) {
                        words.DeleteEntry(at);
                    }
                },
                &after);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(WordDictionaryCrashTest, RebuildOfAStaleIndexLosesNothing) {
    for (const Start& start : kStarts) {
        SCOPED_TRACE(start.name);
        ASSERT_NO_FATAL_FAILURE(MakeDictionary(start.withHoles));
        // One entry short, as an insertion that failed leaves it; a lost index, recreated
        // empty, is rebuilt the same way.
        saved_[1].resize(saved_[1].size() - 19);
        StopAtEveryChange(
            [&] {
                WordDictionary words(Paths());
                words.Open(Access::kRead, Texts::kWithout);
            },
            nullptr);
        if (HasFatalFailure()) return;
    }
}

// Opening a dictionary that holds a slot in flight writes (the index settles the slot), so
// even a reader must hold the dictionary alone; a sound dictionary is read beside other readers.
TEST_F(WordDictionaryCrashTest, ReadingASlotInFlightTakesTheDictionaryAlone) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary(false));
    FileLock reader;
    ASSERT_EQ(reader.Acquire(File("WordDic.dat"), FileLock::Mode::kShared, kShortWait),
              FileLock::Result::kLocked);
    {
        WordDictionary words(Paths(), kShortWait);
        EXPECT_EQ(words.Open(Access::kRead, Texts::kWithout), WordStatus::kOk);
    }
    // The last slot as a stopped registration leaves it: written, neither counted nor indexed.
    Bytes table = saved_[0];
    StoreI32(table.data() + 4, LoadI32(table.data() + 4) - 1);
    WriteBytes(File("WordDic.dat"), table);
    Bytes index = saved_[1];
    const int32_t last = static_cast<int32_t>(table.size()) - 19;
    for (size_t at = 0; at < index.size(); at += 19) {
        if (LoadI32(index.data() + at + 15) == last)
            index.erase(index.begin() + static_cast<std::ptrdiff_t>(at),
                        index.begin() + static_cast<std::ptrdiff_t>(at + 19));
    }
    WriteBytes(File("WordDic.idx"), index);
    {
        WordDictionary words(Paths(), kShortWait);
        EXPECT_EQ(words.Open(Access::kRead, Texts::kWithout), WordStatus::kBusy);
    }
    reader.Release();
    {
        WordDictionary words(Paths(), kShortWait);
        ASSERT_EQ(words.Open(Access::kRead, Texts::kWithout), WordStatus::kOk);
        EXPECT_EQ(words.WordCount(), static_cast<int32_t>(before_.size()) - 1);
    }
    EXPECT_TRUE(Faults().empty());
    EXPECT_EQ(UnreachableBlocks(), 1);  // the text of the record that never was
}

TEST_F(WordDictionaryCrashTest, PackLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary(true));
    StopAtEveryChange(
        [&] {
            DbTable table(File("WordDic.dat"), WordSchema::kFieldCount);
            WordSchema::kRecord.DeclareIn(table);
            DbField* word = table.Field(WordSchema::kWord);
            if (table.Open() != 0) return;
            if (table.AttachIndex(File("WordDic.idx"), 0, WordSchema::kKeyLength, word->Value(),
                                  CompareWideText) == 0) {
                // The stop makes the pack fail part-way; what this test checks is the files.
                (void)table.Pack(0);
            }
        },
        nullptr);
}

// A registration stopped after its journal was written, and then other files copied over the
// dictionary's (a backup restored): the next opening must not play the journal back into
// them. At every stop that leaves a hot journal, for a larger backup and for one of the same
// size, the restored entries are all there afterwards, the journal is kept aside and the
// opening says so once.
TEST_F(WordDictionaryCrashTest, AJournalOfFilesSinceReplacedIsSetAsideNotPlayedBack) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary(false));
    struct Backup {
        const char* name;
        std::vector<Bytes> files;
        Entries entries;
    };
    std::vector<Backup> backups;
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        ASSERT_EQ(words.AddEntries({{u"복원", u"復元", u"백업에만 있는 단어"},
                                    {u"가가가", u"家家家", u""},
                                    {u"힘힘힘", u"力力力", u"끝"}}),
                  WordStatus::kOk);
    }
    backups.push_back({"a larger dictionary", Files(), ReadAll()});
    PutFiles(saved_);
    {
        // The same lengths, other bytes: one word's record and index key changed in place.
        Bytes table = saved_[0];
        Bytes index = saved_[1];
        const uint8_t first = table[8];
        for (size_t at = 8; at + 19 <= table.size(); at += 19) {
            if (table[at] == first) table[at + 1] = static_cast<uint8_t>(table[at + 1] ^ 1);
        }
        for (size_t at = 0; at + 19 <= index.size(); at += 19) {
            if (index[at] == first) index[at + 1] = static_cast<uint8_t>(index[at + 1] ^ 1);
        }
        WriteBytes(File("WordDic.dat"), table);
        WriteBytes(File("WordDic.idx"), index);
        ASSERT_TRUE(Faults().empty());
        backups.push_back({"a dictionary of the same size", Files(), ReadAll()});
        ASSERT_NE(backups.back().entries, before_);
    }
    int hot = 0;
    for (int64_t n = 0;; ++n) {
        SCOPED_TRACE("stopped after change " + std::to_string(n));
        PutFiles(saved_);
        faults::StopChangesAfter(n);
        {
            WordDictionary words(Paths());
            if (words.Open(Access::kChange, Texts::kWith) == WordStatus::kOk) {
                words.AddEntry(u"나비", u"羅飛", u"");
            }
        }
        const bool stopped = faults::ChangesStopped();
        faults::AllowAllChanges();
        if (!stopped) break;
        if (ReadBytes(File("WordDic.jnl")).empty()) continue;
        ++hot;
        const Bytes journal = ReadBytes(File("WordDic.jnl"));
        for (const Backup& backup : backups) {
            SCOPED_TRACE(backup.name);
            for (size_t i = 0; i < 3; ++i) WriteBytes(File(kNames[i]), backup.files[i]);
            WriteBytes(File("WordDic.jnl"), journal);
            NoticeRecorder notices;
            {
                WordDictionary words(Paths());
                ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
            }
            EXPECT_EQ(notices.notices().size(), 1u);
            EXPECT_EQ(ReadAll(), backup.entries);
            EXPECT_TRUE(Faults().empty());
            EXPECT_FALSE(std::filesystem::exists(File("WordDic.jnl")));
            EXPECT_EQ(ReadBytes(File("WordDic.jnl-stale")), journal);
            std::remove(File("WordDic.jnl-stale").c_str());
        }
    }
    EXPECT_GT(hot, 0);
}

// A replacement index left behind by a change that finished (its removal failed, or a power
// cut lost it) is removed by the next opening that may write, and never by a reader.
TEST_F(WordDictionaryCrashTest, ALeftoverReplacementIndexIsRemovedByTheNextChange) {
    ASSERT_NO_FATAL_FAILURE(MakeDictionary(false));
    WriteBytes(File("WordDic.idx.new"), saved_[1]);
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
    }
    EXPECT_TRUE(std::filesystem::exists(File("WordDic.idx.new")));
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
    }
    EXPECT_FALSE(std::filesystem::exists(File("WordDic.idx.new")));
    EXPECT_EQ(ReadAll(), before_);
}

// The index's own moves on an index longer than one of its passes (DbIndex::kWorkBytes), kept
// by the journal as moved ranges, as the store's changes keep them: a stop after every single
// write is undone byte for byte. A pass that began or ended inside a unit would leave it half
// moved, and the journal could not tell it.
TEST_F(WordDictionaryCrashTest, AMoveOfAnIndexLongerThanOnePassIsUndoneFromEveryStop) {
    constexpr int32_t kCount = 60'000;  // 1.14 MB, two passes
    constexpr int64_t kE = WordSchema::kEntrySize;
    constexpr int64_t kUnit = RollbackJournal::kShiftUnit;
    Bytes original(static_cast<size_t>(kCount * kE), 0);
    for (int32_t i = 0; i < kCount; ++i) {
        const std::u16string word = {static_cast<char16_t>(u'가' + i / 400),
                                     static_cast<char16_t>(u'가' + i % 400)};
        const std::string key = cp949::Encode(word);
        std::memcpy(original.data() + i * kE, key.data(), key.size());
        StoreI32(original.data() + i * kE + WordSchema::kKeyLength, 8 + 19 * i);
    }
    const std::string path = File("moves.idx");
    const std::string journalPath = File("moves.jnl");
    struct Move {
        const char* name;
        bool insert;
        int32_t position;
    };
    for (const Move& move : {Move{"an insertion at the start", true, 0},
                             Move{"an insertion in the middle", true, kCount / 2},
                             Move{"a removal near the start", false, 3}}) {
        SCOPED_TRACE(move.name);
        const int64_t at = move.position * kE;
        const int32_t address = move.insert ? 8 + 19 * kCount : 8 + 19 * move.position;
        Bytes after = original;
        if (move.insert) {
            Bytes entry(original.begin() + at, original.begin() + at + kE);
            StoreI32(entry.data() + WordSchema::kKeyLength, address);
            after.insert(after.begin() + at, entry.begin(), entry.end());
        } else {
            after.erase(after.begin() + at, after.begin() + at + kE);
        }
        int stops = 0;
        for (int64_t n = 0;; ++n) {
            SCOPED_TRACE("stopped after change " + std::to_string(n));
            WriteBytes(path, original);
            bool stopped = false;
            bool committed = false;  // the journal emptied: done, whatever stopped after it
            {
                RollbackJournal journal(journalPath);
                uint8_t key[WordSchema::kKeyLength] = {};
                std::memcpy(key, original.data() + at, sizeof key);
                DbIndex index(path, 0, WordSchema::kKeyLength, key, CompareWideText);
                ASSERT_TRUE(journal.Begin({&index.file()}, {path}));
                std::vector<RollbackJournal::Range> ranges;
                std::vector<RollbackJournal::Shift> shifts;
                const int64_t end = kCount * kE;
                if (move.insert) {
                    const int64_t movedFrom = (at + kE + kUnit - 1) / kUnit * kUnit;
                    ranges.push_back({0, at, movedFrom - at});
                    shifts.push_back({0, movedFrom, end, static_cast<int32_t>(kE)});
                } else {
                    const int64_t movedFrom = (at + kUnit - 1) / kUnit * kUnit;
                    ranges.push_back({0, at, movedFrom - at});
                    ranges.push_back({0, end - kE, kE});
                    shifts.push_back({0, movedFrom, end - kE, -static_cast<int32_t>(kE)});
                }
                faults::StopChangesAfter(n);
                const bool kept = journal.KeepAhead(ranges, shifts);
                const int16_t moved = !kept         ? -1
                                      : move.insert ? index.InsertEntry(address)
                                                    : index.RemoveEntry(address);
                committed = moved == 0 && journal.Commit();
                stopped = faults::ChangesStopped();
                faults::AllowAllChanges();
            }
            if (!stopped) {
                EXPECT_EQ(ReadBytes(path), after);
                break;
            }
            ++stops;
            const RollbackJournal::Recovery recovered =
                RollbackJournal::Recover(journalPath, {path});
            EXPECT_NE(recovered, RollbackJournal::Recovery::kFailed);
            EXPECT_NE(recovered, RollbackJournal::Recovery::kSetAside);
            ASSERT_TRUE(ReadBytes(path) == (committed ? after : original));
        }
        EXPECT_GT(stops, 4);
    }
}

}  // namespace
}  // namespace soldaon
