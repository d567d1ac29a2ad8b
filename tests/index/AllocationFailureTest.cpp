#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "FailingAllocator.h"
#include "IndexFixture.h"
#include "index/DbIndex.h"
#include "index/EngineError.h"

namespace soldaon {
namespace {

using testing::Bytes;
using testing::Entries;

// Keys k0000, k0001, ... in order.
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "k%05d", i);
        keys.push_back(buf);
    }
    return keys;
}

class AllocationFailureTest : public testing::TempDirTest {
  protected:
    void TearDown() override {
        testing::StopFailing();
        TempDirTest::TearDown();
    }
    std::unique_ptr<DbIndex> Open(int16_t k) {
        return std::make_unique<DbIndex>(PathOf("t.idx"), 0, k, record_.data(), CompareText);
    }
    std::array<uint8_t, 32> record_{};
};

TEST_F(AllocationFailureTest, OpeningWithoutAnEntryBufferStaysClosed) {
    testing::FailNothrowArraysOfAtLeast(0);
    SetLastError(0);
    auto index = Open(3);
    testing::StopFailing();
    EXPECT_FALSE(index->IsOpen());
    EXPECT_EQ(LastError(), kNoMemory);
    EXPECT_FALSE(Exists(PathOf("t.idx")));
    EXPECT_EQ(index->ReadEntry(0), -3);
    index->AppendEntry(8);  // does nothing, reads no buffer
    index->BuildEntry(8);
    EXPECT_FALSE(index->Reopen(true));
}

TEST_F(AllocationFailureTest, InsertWithoutAWorkBufferWritesNothing) {
    Bytes file = Entries(Keys(100), 7);
    WriteFile(PathOf("t.idx"), file);
    auto index = Open(7);
    std::memcpy(record_.data(), "a", 2);  // goes to 0: the whole file would move
    testing::FailNothrowArraysOfAtLeast(257);
    index->InsertEntry(5);
    testing::StopFailing();
    EXPECT_EQ(index->EntryCount(), 100);
    EXPECT_EQ(ReadFile(PathOf("t.idx")), file);
}

TEST_F(AllocationFailureTest, RemoveWithoutAWorkBufferFailsWithNoMemory) {
    Bytes file = Entries(Keys(100), 7);
    WriteFile(PathOf("t.idx"), file);
    auto index = Open(7);
    testing::FailNothrowArraysOfAtLeast(257);
    SetLastError(0);
    EXPECT_EQ(index->RemoveEntry(8), kNoMemory);
    testing::StopFailing();
    EXPECT_EQ(LastError(), kNoMemory);
    EXPECT_EQ(index->EntryCount(), 100);
    EXPECT_EQ(ReadFile(PathOf("t.idx")), file);
}

TEST_F(AllocationFailureTest, InMemorySortWithoutABufferLeavesTheFile) {
    std::vector<std::string> keys = Keys(500);
    std::swap(keys[0], keys[499]);
    Bytes file = Entries(keys, 7);
    WriteFile(PathOf("t.idx"), file);
    auto index = Open(7);
    testing::FailNothrowArraysOfAtLeast(1000);
    SetLastError(0);
    EXPECT_EQ(index->SortEntries(), kNoMemory);
    testing::StopFailing();
    EXPECT_EQ(LastError(), kNoMemory);
    EXPECT_EQ(ReadFile(PathOf("t.idx")), file);
}

// A merge sort allocates its run buffer, then the run lists and readers, in that order;
// whichever fails, the result is -1, the index is unchanged and no work file is left.
TEST_F(AllocationFailureTest, MergeSortFailuresLeaveNoWorkFile) {
    std::vector<std::string> keys = Keys(100000);  // 1,100,000 bytes with K = 7
    std::reverse(keys.begin(), keys.end());
    Bytes file = Entries(keys, 7);
    for (int nth = 1; nth <= 4; ++nth) {
        WriteFile(PathOf("t.idx"), file);
        auto index = Open(7);
        testing::NothrowArraysSinceLastCall();
        testing::FailNthNothrowArray(nth);
        SetLastError(0);
        EXPECT_EQ(index->SortEntries(), kNoMemory) << nth;
        testing::StopFailing();
        EXPECT_EQ(LastError(), kNoMemory) << nth;
        EXPECT_TRUE(ReadFile(PathOf("t.idx")) == file) << nth;
        EXPECT_FALSE(Exists(PathOf("tmp.idx"))) << nth;
    }
    // With no failure the same sort allocates exactly those four and succeeds.
    WriteFile(PathOf("t.idx"), file);
    auto index = Open(7);
    testing::NothrowArraysSinceLastCall();
    EXPECT_EQ(index->SortEntries(), 0);
    EXPECT_EQ(testing::NothrowArraysSinceLastCall(), 4);
    EXPECT_FALSE(Exists(PathOf("tmp.idx")));
}

TEST_F(AllocationFailureTest, FindRangeWithoutAWorkKeyFindsNothing) {
    // A key of 300 bytes makes the work key too large to sit on the stack.
    WriteFile(PathOf("t.idx"), Entries({"a"}, 300));
    auto index = Open(300);
    testing::FailNothrowArraysOfAtLeast(300);
    SetLastError(0);
    int32_t first = 99, last = 99;
    index->FindRange(reinterpret_cast<const uint8_t*>("a"), 1, first, last);
    testing::StopFailing();
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(-1, -1));
    EXPECT_EQ(LastError(), kNoMemory);
    index->FindRange(reinterpret_cast<const uint8_t*>("a"), 1, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 0));
}

}  // namespace
}  // namespace soldaon
