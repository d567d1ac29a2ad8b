// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "FailingAllocator.h"
#include "IndexFixture.h"
#include "index/DbIndex.h"
#include "index/EngineError.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::Entries;

// Keys k0000, k0001, ... in order.
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
        char buf[16];
        // Five digits with leading zeros make text order equal number order, up to k99999 for the
        // 100000 keys of the merge sort test. A key has 6 characters, so with its terminator it
        // fills K = 7.
        std::snprintf(buf, sizeof buf, "k%05d", i);
        keys.push_back(buf);
    }
    return keys;
}

// Makes chosen nothrow array allocations fail while a DbIndex works on t.idx, then checks the
// error it reports and the state of the file. Failing is switched on shortly before the call under
// test and off after it.
class AllocationFailureTest : public test::TempDirTest {
  protected:
    void TearDown() override {
        // The switch is not part of the fixture object, so it is turned off here even when a test
        // stopped early, and before the base class cleans up.
        test::StopFailing();
        TempDirTest::TearDown();
    }
    std::unique_ptr<DbIndex> Open(int16_t k) {
        return std::make_unique<DbIndex>(Path("t.idx"), 0, k, record_.data(), CompareText);
    }
    // The record buffer handed to every index opened here; the insert test puts its key at the
    // start.
    std::array<uint8_t, 32> record_{};
};

TEST_F(AllocationFailureTest, OpeningWithoutAnEntryBufferStaysClosed) {
    test::FailNothrowArraysOfAtLeast(0);
    SetLastError(0);
    auto index = Open(3);
    // Allocation works again from here, so the refusals below come from the index having stayed
    // closed.
    test::StopFailing();
    EXPECT_FALSE(index->IsOpen());
    EXPECT_EQ(LastError(), kNoMemory);
    EXPECT_FALSE(Exists(Path("t.idx")));
    EXPECT_EQ(index->ReadEntry(0), -3);
    EXPECT_EQ(index->AppendEntry(8), kFileNotOpen);  // does nothing, reads no buffer
    index->BuildEntry(8);
    EXPECT_FALSE(index->Reopen(true));
}

TEST_F(AllocationFailureTest, InsertWithoutAWorkBufferWritesNothing) {
    Bytes file = Entries(Keys(100), 7);
    WriteFile(Path("t.idx"), file);
    auto index = Open(7);
    std::memcpy(record_.data(), "a", 2);  // goes to 0: the whole file would move
    // Arrays of up to 256 are still granted. The file is larger than that: 100 entries of 11 bytes
    // make 1100.
    test::FailNothrowArraysOfAtLeast(257);
    EXPECT_EQ(index->InsertEntry(5), kNoMemory);
    test::StopFailing();
    EXPECT_EQ(index->EntryCount(), 100);
    EXPECT_EQ(ReadFile(Path("t.idx")), file);
}

TEST_F(AllocationFailureTest, RemoveWithoutAWorkBufferFailsWithNoMemory) {
    Bytes file = Entries(Keys(100), 7);
    WriteFile(Path("t.idx"), file);
    auto index = Open(7);
    test::FailNothrowArraysOfAtLeast(257);
    SetLastError(0);
    EXPECT_EQ(index->RemoveEntry(8), kNoMemory);
    test::StopFailing();
    EXPECT_EQ(LastError(), kNoMemory);
    EXPECT_EQ(index->EntryCount(), 100);
    EXPECT_EQ(ReadFile(Path("t.idx")), file);
}

TEST_F(AllocationFailureTest, InMemorySortWithoutABufferLeavesTheFile) {
    std::vector<std::string> keys = Keys(500);
    // One swap puts the file out of order, so a sort that had gone through would have changed its
    // bytes.
    std::swap(keys[0], keys[499]);
    Bytes file = Entries(keys, 7);
    WriteFile(Path("t.idx"), file);
    auto index = Open(7);
    test::FailNothrowArraysOfAtLeast(1000);
    SetLastError(0);
    EXPECT_EQ(index->SortEntries(), kNoMemory);
    test::StopFailing();
    EXPECT_EQ(LastError(), kNoMemory);
    EXPECT_EQ(ReadFile(Path("t.idx")), file);
}

// A merge sort allocates its run buffer, then the run lists and readers, in that order;
// whichever fails, the result is -1, the index is unchanged and no work file is left.
TEST_F(AllocationFailureTest, MergeSortFailuresLeaveNoWorkFile) {
    std::vector<std::string> keys = Keys(100000);  // 1,100,000 bytes with K = 7
    std::reverse(keys.begin(), keys.end());
    Bytes file = Entries(keys, 7);
    for (int nth = 1; nth <= 4; ++nth) {
        WriteFile(Path("t.idx"), file);
        auto index = Open(7);
        test::NothrowArraysSinceLastCall();
        // Set after Open, so that the failure falls in the sort itself; 1 is the run buffer.
        test::FailNthNothrowArray(nth);
        SetLastError(0);
        EXPECT_EQ(index->SortEntries(), kNoMemory) << nth;
        test::StopFailing();
        EXPECT_EQ(LastError(), kNoMemory) << nth;
        EXPECT_TRUE(ReadFile(Path("t.idx")) == file) << nth;
        EXPECT_FALSE(Exists(Path("tmp.idx"))) << nth;
    }
    // With no failure the same sort allocates exactly those four and succeeds.
    WriteFile(Path("t.idx"), file);
    auto index = Open(7);
    test::NothrowArraysSinceLastCall();
    EXPECT_EQ(index->SortEntries(), 0);
    // Confirms that the loop above covered each allocation. If the sort comes to need another,
    // both this number and the loop's limit must change.
    EXPECT_EQ(test::NothrowArraysSinceLastCall(), 4);
    EXPECT_FALSE(Exists(Path("tmp.idx")));
}

TEST_F(AllocationFailureTest, FindRangeWithoutAWorkKeyFindsNothing) {
    // A key of 300 bytes makes the work key too large to sit on the stack.
    WriteFile(Path("t.idx"), Entries({"a"}, 300));
    auto index = Open(300);
    test::FailNothrowArraysOfAtLeast(300);
    SetLastError(0);
    // 99 cannot be an answer for a file of one entry, so the -1 below must have been written by
    // FindRange.
    int32_t first = 99, last = 99;
    // The call returns 0 even without its work key; the failure shows only in the range of -1 and
    // in LastError.
    ASSERT_EQ(index->FindRange(reinterpret_cast<const uint8_t*>("a"), 1, first, last), 0);
    test::StopFailing();
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(-1, -1));
    EXPECT_EQ(LastError(), kNoMemory);
    // The same search succeeds once memory is granted, which proves that the key was there: entry
    // 0 is both first and last.
    ASSERT_EQ(index->FindRange(reinterpret_cast<const uint8_t*>("a"), 1, first, last), 0);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 0));
}

}  // namespace
}  // namespace soldaon
