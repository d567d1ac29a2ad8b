// SPDX-License-Identifier: MIT
// An index opened read-only: it never writes or creates its file, and what its searches have
// read of the halvings is kept for the later searches of the same opening. The reads and the
// changes are counted by the tests' file layer (platform/FileFaults.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "index/Compare.h"
#include "index/DbIndex.h"
#include "index/EngineError.h"
#include "platform/FileFaults.h"
#include "tests/index/IndexFixture.h"

namespace soldaon {
namespace {

using Opening = DbIndex::Opening;

constexpr int kKey = 8;
constexpr int kEntries = 50000;  // 600,000 bytes: far more than the file layer's two windows
constexpr int32_t kStep = 20;

std::string KeyOf(int i) {
    char text[kKey + 1];
    std::snprintf(text, sizeof text, "k%06d", i);
    return text;
}

class ReadOnlyIndexTest : public test::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::vector<std::string> keys;
        for (int i = 0; i < kEntries; ++i) keys.push_back(KeyOf(i));
        bytes_ = test::Entries(keys, kKey, kStep);
        WriteFile(Path("words.idx"), bytes_);
        faults::AllowAllChanges();
    }
    void TearDown() override {
        faults::AllowAllChanges();
        TempDirTest::TearDown();
    }

    std::unique_ptr<DbIndex> OpenReadOnly(const std::string& name) {
        return std::make_unique<DbIndex>(Path(name), 0, kKey, key_, CompareKeyBytes,
                                         Opening::kReadOnly);
    }

    uint8_t key_[kKey] = {};
    test::Bytes bytes_;
};

// Searches scattered over the index: a read-only opening's second round of them reads no more
// than the one or two blocks below the levels kept, where a read-write opening, which keeps
// nothing, reads a block at nearly every halving again; both find the same entries.
TEST_F(ReadOnlyIndexTest, LaterSearchesReadOnlyBelowTheKeptLevels) {
    std::vector<int> wanted;
    for (int k = 0; k < 128; ++k) wanted.push_back(k * 7919 % kEntries);
    wanted.push_back(kEntries - 1);
    const auto searches = static_cast<int64_t>(wanted.size());

    // The reads of each of two rounds of the searches in one opening.
    auto roundsOf = [&](Opening opening) {
        DbIndex index(Path("words.idx"), 0, kKey, key_, CompareKeyBytes, opening);
        EXPECT_TRUE(index.IsOpen());
        EXPECT_EQ(index.EntryCount(), kEntries);
        std::vector<int64_t> reads;
        for (int round = 0; round < 2; ++round) {
            faults::CountReadsFromZero();
            for (int i : wanted) {
                const std::string key = KeyOf(i);
                uint8_t search[kKey] = {};
                key.copy(reinterpret_cast<char*>(search), kKey);
                EXPECT_EQ(index.Find(search, 1), i) << key;
                EXPECT_EQ(index.ReadEntry(i), 8 + i * kStep);
            }
            reads.push_back(faults::ReadsSoFar());
        }
        return reads;
    };
    const std::vector<int64_t> readOnly = roundsOf(Opening::kReadOnly);
    const std::vector<int64_t> readWrite = roundsOf(Opening::kReadWrite);
    EXPECT_LE(readOnly[1], 2 * searches);
    EXPECT_GE(readWrite[1], 6 * searches);
    EXPECT_EQ(faults::ChangesSoFar(), 0);
}

// Each change of a read-only index is refused before anything reaches the file, and a missing
// file is never made.
TEST_F(ReadOnlyIndexTest, RefusesEveryChangeAndNeverCreatesItsFile) {
    auto index = OpenReadOnly("words.idx");
    ASSERT_TRUE(index->IsOpen());
    EXPECT_TRUE(index->IsReadOnly());
    const uint8_t merged[kKey + 4] = {'k', '0'};
    const struct {
        const char* name;
        int16_t result;
    } changes[] = {
        {"AppendEntry", index->AppendEntry(8)},
        {"InsertEntry", index->InsertEntry(8)},
        {"MergeEntries", index->MergeEntries(merged, 1)},
        {"RemoveEntry", index->RemoveEntry(8)},
        {"RewriteEntry", ((void)index->ReadEntry(0), index->RewriteEntry())},
        {"SortEntries", index->SortEntries()},
    };
    for (const auto& change : changes) EXPECT_EQ(change.result, kWriteError) << change.name;
    EXPECT_EQ(index->EntryCount(), kEntries);
    index.reset();
    EXPECT_EQ(faults::ChangesSoFar(), 0);
    EXPECT_EQ(ReadFile(Path("words.idx")), bytes_);

    auto missing = OpenReadOnly("missing.idx");
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_FALSE(missing->Reopen(true));
    EXPECT_FALSE(Exists(Path("missing.idx")));
}

}  // namespace
}  // namespace soldaon
