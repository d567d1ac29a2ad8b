// SPDX-License-Identifier: MIT
// What an action costs must not grow with the deletions ever made. A table of 20,000 slots
// and its memo file are laid out with a given number of free slots and free blocks, chained in
// random order across the files, and the reads the file layer asks of the system are counted
// for a lookup and for a deletion.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "index/Compare.h"
#include "index/EngineError.h"
#include "platform/FileFaults.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "store/SlotLinks.h"
#include "store/TableProbe.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::PutBytes;
using test::PutWord;

constexpr int kSlots = 20000;
constexpr int kRecordSize = 20;  // a 16-byte word, then its memo address
constexpr int kBlockSize = 16;

class DeletionHistoryTest : public test::TempDirTest {
  protected:
    static std::string Word(int slot) {
        char text[16];
        std::snprintf(text, sizeof text, "w%05d", slot);
        return text;
    }
    static int32_t SlotAddress(int slot) { return 8 + slot * kRecordSize; }
    static int32_t BlockAddress(int block) { return 4 + block * kBlockSize; }

    // Slot i is record Word(i) with its text in memo block i, or, for `deleted` slots chosen at
    // random, a free slot; the freed blocks form the memo's free chain. Both chains run in a
    // random order, as deletions over the years leave them. The index is then built by the
    // engine, before anything is counted.
    void Lay(int deleted) {
        std::mt19937 rng(7);
        std::vector<int> order(kSlots);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<int> freed(order.begin(), order.begin() + deleted);
        std::vector<int32_t> next(kSlots, 0);  // the free link of each freed slot and block
        for (size_t j = 0; j + 1 < freed.size(); ++j) {
            next[static_cast<size_t>(freed[j])] = freed[j + 1];
        }
        std::vector<bool> isFree(kSlots, false);
        for (int f : freed) isFree[static_cast<size_t>(f)] = true;

        const int32_t tableLength = SlotAddress(kSlots);
        Bytes table;
        PutWord(table, deleted > 0 ? SlotAddress(freed[0]) : tableLength);
        PutWord(table, kSlots - deleted);
        Bytes memo;
        PutWord(memo, deleted > 0 ? BlockAddress(freed[0]) : BlockAddress(kSlots));
        for (int i = 0; i < kSlots; ++i) {
            const bool last = deleted > 0 && i == freed.back();
            const size_t at = static_cast<size_t>(i);
            if (isFree[at]) {
                PutWord(table, last ? tableLength : SlotAddress(next[at]));
                PutBytes(table, "", kRecordSize - 4);
                PutWord(memo, last ? 0 : BlockAddress(next[at]));
                PutBytes(memo, "", kBlockSize - 4);
            } else {
                PutBytes(table, Word(i), 16);
                PutWord(table, BlockAddress(i));
                PutWord(memo, 0);
                PutBytes(memo, "text@" + Word(i), kBlockSize - 4);
            }
        }
        WriteFile(Path("t.dat"), table);
        WriteFile(Path("t.mem"), memo);
        std::remove(Path("t.idx").c_str());
        DbTable building(Path("t.dat"), 2);
        DbField* word = building.AddField(1, 16);
        EXPECT_NE(building.AddField(9, 1), nullptr);
        ASSERT_EQ(building.Open(), kOk);
        ASSERT_EQ(building.AttachIndex(Path("t.idx"), 0, 16, word->Value(), CompareWideText), kOk);
        ASSERT_EQ(building.Index(0)->EntryCount(), kSlots - deleted);
    }

    // The live slot nearest the middle of the table.
    int LiveSlot(int deleted) const {
        std::mt19937 rng(7);
        std::vector<int> order(kSlots);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<bool> isFree(kSlots, false);
        for (size_t j = 0; j < static_cast<size_t>(deleted); ++j) {
            isFree[static_cast<size_t>(order[j])] = true;
        }
        int slot = kSlots / 2;
        while (isFree[static_cast<size_t>(slot)]) ++slot;
        return slot;
    }

    // Reads of one lookup: the files opened for reading, the word found, its record and text.
    int64_t LookupReads(int deleted) {
        Lay(deleted);
        const std::string key = Word(LiveSlot(deleted));
        faults::CountReadsFromZero();
        DbTable table(Path("t.dat"), 2);
        DbField* word = table.AddField(1, 16);
        DbField* text = table.AddField(9, 1);
        EXPECT_EQ(table.OpenReadOnly(), kOk);
        EXPECT_EQ(table.AttachIndex(Path("t.idx"), 0, 16, word->Value(), CompareWideText), kOk);
        MemoFile memo(Path("t.mem"));
        memo.SetBlockSize(kBlockSize);
        EXPECT_EQ(memo.OpenReadOnly(MemoFile::kTextMode), kOk);
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(table.Index(0)->FindRange(reinterpret_cast<const uint8_t*>(key.data()),
                                            static_cast<int32_t>(key.size()), first, last),
                  kOk);
        EXPECT_EQ(table.FindRec(0, first), kOk);
        char bytes[64];
        EXPECT_EQ(memo.ReadText(text->GetInt32(), bytes, sizeof bytes), 11);
        EXPECT_EQ(std::string(bytes), "text@" + key);
        return faults::ReadsSoFar();
    }

    // Reads of one deletion: the files opened for a change, the word found, its record deleted
    // from the table and the index, and its text freed.
    int64_t DeletionReads(int deleted) {
        Lay(deleted);
        const std::string key = Word(LiveSlot(deleted));
        faults::CountReadsFromZero();
        DbTable table(Path("t.dat"), 2);
        DbField* word = table.AddField(1, 16);
        DbField* text = table.AddField(9, 1);
        EXPECT_EQ(table.Open(), kOk);
        EXPECT_EQ(table.AttachIndex(Path("t.idx"), 0, 16, word->Value(), CompareWideText), kOk);
        MemoFile memo(Path("t.mem"));
        memo.SetBlockSize(kBlockSize);
        EXPECT_EQ(memo.Open(MemoFile::kTextMode), kOk);
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(table.Index(0)->FindRange(reinterpret_cast<const uint8_t*>(key.data()),
                                            static_cast<int32_t>(key.size()), first, last),
                  0);
        const int32_t address = table.Index(0)->ReadEntry(first);
        EXPECT_EQ(table.GotoRec(address), kOk);
        const int32_t memoAddress = text->GetInt32();
        EXPECT_EQ(table.DelRec(address), kOk);
        EXPECT_EQ(memo.DelText(memoAddress), kOk);
        EXPECT_EQ(table.RecCount(), kSlots - deleted - 1);
        return faults::ReadsSoFar();
    }
};

TEST_F(DeletionHistoryTest, ALookupAndADeletionCostTheSameAfterThousandsOfDeletions) {
    Lay(10);
    faults::CountReadsFromZero();
    EXPECT_EQ(TableProbe::Probe(Path("t.dat"), kRecordSize).state, TableProbe::State::kSound);
    const int64_t probeFew = faults::ReadsSoFar();
    Lay(5000);
    faults::CountReadsFromZero();
    EXPECT_EQ(TableProbe::Probe(Path("t.dat"), kRecordSize).state, TableProbe::State::kSound);
    const int64_t probeMany = faults::ReadsSoFar();
    const int64_t lookupFew = LookupReads(10);
    const int64_t lookupMany = LookupReads(5000);
    const int64_t deletionFew = DeletionReads(10);
    const int64_t deletionMany = DeletionReads(5000);
    RecordProperty("probe_reads_10_deletions", static_cast<int>(probeFew));
    RecordProperty("probe_reads_5000_deletions", static_cast<int>(probeMany));
    RecordProperty("lookup_reads_10_deletions", static_cast<int>(lookupFew));
    RecordProperty("lookup_reads_5000_deletions", static_cast<int>(lookupMany));
    RecordProperty("deletion_reads_10_deletions", static_cast<int>(deletionFew));
    RecordProperty("deletion_reads_5000_deletions", static_cast<int>(deletionMany));
    // A few reads of difference at most: the index is shorter by the deleted records, and a
    // chain longer than a few dozen links is read with its whole file in a few long reads
    // (the table's chain for the probe; the table's and the memo's for a deletion).
    constexpr int64_t kDirect = SlotLinks::kDirectLinks;
    EXPECT_LE(probeMany, probeFew + kDirect + 2);
    EXPECT_LE(lookupMany, lookupFew + 2);
    EXPECT_LE(deletionMany, deletionFew + 2 * kDirect + 4);
}

}  // namespace
}  // namespace soldaon
