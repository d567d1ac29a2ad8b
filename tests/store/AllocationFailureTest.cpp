// SPDX-License-Identifier: MIT
// The record store's paths for an allocation that fails: each keeps its result code and
// leaves the files as they were.
#include "../index/FailingAllocator.h"
#include "StoreFixture.h"
#include "index/EngineError.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::PutBytes;
using test::PutWord;
using test::Words;

// Each test writes a small table or memo file byte for byte, makes one nothrow array allocation
// fail, then compares the result code and the bytes on disk. An armed failure is spent on one
// allocation, so a retry runs normally and a further failure has to be armed again.
class StoreAllocationTest : public test::TempDirTest {
  protected:
    // The failing allocator is switched off before the base class cleans up, so a failure that was
    // armed but not reached cannot hit the clean-up or a later test.
    void TearDown() override {
        test::StopFailing();
        TempDirTest::TearDown();
    }
    // Four 8-byte records "r0".."r3", the one at 16 free.
    static Bytes FourRecords() {
        // The free chain's head, 16, then the count of records in use, 3. The records follow these
        // two words, at 8, 16, 24 and 32.
        Bytes out = Words({16, 3});
        for (int i = 0; i < 4; ++i) {
            if (i == 1) {
                // 40 is the file's length, 8 + 4 * 8; the free chain ends there, with 16 as its
                // only slot.
                PutWord(out, 40);
                PutWord(out, 0);
            } else {
                PutBytes(out, "r" + std::to_string(i), 8);
            }
        }
        return out;
    }
    std::unique_ptr<DbTable> NewTable() {
        auto table = std::make_unique<DbTable>(Path("t.dat"), 1);
        key_ = table->AddField(1, 8);
        return table;
    }
    // Null until NewTable sets it.
    DbField* key_ = nullptr;
};

TEST_F(StoreAllocationTest, OpenWithoutARecordBuffer) {
    WriteFile(Path("t.dat"), FourRecords());
    auto table = NewTable();
    test::FailNthNothrowArray(1, 16);  // the record buffer: 8 bytes and the spare ones
    SetLastError(0);
    EXPECT_EQ(table->Open(), kNoMemory);
    EXPECT_EQ(LastError(), kNoMemory);
    EXPECT_EQ(table->AddRec(), kFileNotOpen) << "an open table without a buffer refuses work";
    EXPECT_EQ(ReadFile(Path("t.dat")), FourRecords());
    EXPECT_EQ(table->Open(), 0) << "a second Open allocates again";
    EXPECT_EQ(table->RecCount(), 3);
}

TEST_F(StoreAllocationTest, OpenWithoutTheChainCheckMap) {
    WriteFile(Path("t.dat"), FourRecords());
    auto table = NewTable();
    test::FailNthNothrowArray(2);  // the record buffer, then the map of the free chain
    EXPECT_EQ(table->Open(), kNoMemory);
    EXPECT_EQ(ReadFile(Path("t.dat")), FourRecords());
}

TEST_F(StoreAllocationTest, ReindexWithoutItsFreeSlotMapLeavesTheIndex) {
    WriteFile(Path("t.dat"), FourRecords());
    auto table = NewTable();
    ASSERT_EQ(table->Open(), 0);
    ASSERT_EQ(table->AttachIndex(Path("t.idx"), 0, 8, key_->Value(), CompareText), 0);
    const Bytes index = ReadFile(Path("t.idx"));
    // Three records in use at 12 bytes an entry, 8 of them the key; the free slot has no entry.
    ASSERT_EQ(index.size(), 3u * 12);
    test::FailNthNothrowArray(1);
    SetLastError(0);
    EXPECT_EQ(table->Reindex(0, 3), kNoMemory);
    EXPECT_EQ(LastError(), kNoMemory);
    EXPECT_EQ(ReadFile(Path("t.idx")), index);
    EXPECT_EQ(table->Index(0)->EntryCount(), 3);
    SetLastError(0);
    test::FailNthNothrowArray(1);
    EXPECT_EQ(table->Pack(0), kNoMemory);
    EXPECT_EQ(ReadFile(Path("t.dat")), FourRecords());
    EXPECT_FALSE(File::Exists(Path("t.dau")));
}

TEST_F(StoreAllocationTest, AddTextWithoutAPayloadBufferTakesNoBlock) {
    WriteFile(Path("m.mem"), Words({4}));
    MemoFile memo(Path("m.mem"));
    memo.SetBlockSize(32);
    ASSERT_EQ(memo.Open(MemoFile::kTextMode), 0);
    test::FailNthNothrowArray(1);
    EXPECT_EQ(memo.AddText("abc", 0), kNoMemory);
    EXPECT_EQ(ReadFile(Path("m.mem")), Words({4}));
    // The retry gets the first block, at 4, so the failed call used up no space.
    EXPECT_EQ(memo.AddText("abc", 0), 4);
}

TEST_F(StoreAllocationTest, DelTextWithoutItsBlockMapStillFreesTheChain) {
    WriteFile(Path("m.mem"), Words({4}));
    MemoFile memo(Path("m.mem"));
    memo.SetBlockSize(32);
    ASSERT_EQ(memo.Open(MemoFile::kTextMode), 0);
    // Of each 32-byte block 28 bytes hold text, so 40 bytes take the blocks at 4 and 36, and the
    // next text starts at 68.
    ASSERT_EQ(memo.AddText(std::string(40, 'x')), 4);
    ASSERT_EQ(memo.AddText("y"), 68);
    // Freed first, so that 68 heads the free chain when the text at 4 goes; the chain then runs 4,
    // 36, 68.
    EXPECT_EQ(memo.DelText(68), 0);
    test::FailNthNothrowArray(1);
    EXPECT_EQ(memo.DelText(4), 0);
    EXPECT_EQ(memo.FreeHead(), 4);
    Bytes file = ReadFile(Path("m.mem"));
    EXPECT_EQ(WordAt(file, 36), 68) << "the freed chain leads on to the older free block";
    test::FailNthNothrowArray(1);
    EXPECT_EQ(memo.DelText(4),
              kBrokenChain);  // freed twice: the fallback still sees the free chain's head
    EXPECT_EQ(ReadFile(Path("m.mem")), file);
}

}  // namespace
}  // namespace soldaon
