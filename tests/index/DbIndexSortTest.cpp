// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>

#include "IndexFixture.h"
#include "index/DbIndex.h"
#include "index/EngineError.h"
#include "index/SortPlan.h"
#include "platform/FileFaults.h"
#include "platform/FileLock.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::Cp;
using test::Entry;

constexpr int kWordKey = 15;
constexpr int kWordEntry = kWordKey + 4;
using WordEntry = std::array<uint8_t, kWordEntry>;

// Distinct Korean words of two to seven syllables, in random order.
std::vector<std::string> RandomWords(size_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> syllable(0xAC00, 0xD7A3);
    std::uniform_int_distribution<int> length(2, 7);
    std::set<std::string> seen;
    std::vector<std::string> words;
    while (words.size() < count) {
        std::u16string w;
        for (int n = length(rng); n > 0; --n) w.push_back(static_cast<char16_t>(syllable(rng)));
        std::string cp = Cp(w);
        if (seen.insert(cp).second) words.push_back(cp);
    }
    return words;
}

Bytes WordIndexFile(const std::vector<std::string>& words) {
    Bytes out;
    out.reserve(words.size() * kWordEntry);
    for (size_t i = 0; i < words.size(); ++i) {
        Bytes e = Entry(words[i], kWordKey, static_cast<int32_t>(8 + i * 19));
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

std::vector<WordEntry> Split(const Bytes& file) {
    std::vector<WordEntry> entries(file.size() / kWordEntry);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(i * kWordEntry), kWordEntry,
                    entries[i].begin());
    }
    return entries;
}

// The order a correct sort must give: the same entries under the same comparator.
std::vector<WordEntry> Reference(const Bytes& file) {
    std::vector<WordEntry> entries = Split(file);
    const CompareBound bound(kWordKey);
    std::sort(entries.begin(), entries.end(), [](const WordEntry& a, const WordEntry& b) {
        return CompareWideText(a.data(), b.data()) < 0;
    });
    return entries;
}

class SortTest : public test::TempDirTest {
  protected:
    std::unique_ptr<DbIndex> OpenWords(const std::string& path) {
        return std::make_unique<DbIndex>(path, 0, kWordKey, record_.data(), CompareWideText);
    }
    // Sorts a word index of the given words and returns its result; the file is t.idx.
    int16_t SortWords(const std::vector<std::string>& words) {
        WriteFile(Path("t.idx"), WordIndexFile(words));
        auto index = OpenWords(Path("t.idx"));
        return index->SortEntries();
    }
    std::array<uint8_t, 32> record_{};
};

TEST(SortPlan, BudgetsRunsAndTheInMemoryLimit) {
    struct Case {
        int e, runEntries, bufferBytes, inMemoryUpTo;
    };
    const Case cases[] = {
        {7, 146284, 1023988, 146283},
        {8, 127999, 1023992, 127998},
        {19, 53893, 1023967, 53892},
    };
    for (const Case& c : cases) {
        SortPlan below = SortPlan::For(int64_t{c.inMemoryUpTo} * c.e, c.e);
        EXPECT_EQ(below.runEntries, c.runEntries) << c.e;
        EXPECT_EQ(below.bufferBytes, c.bufferBytes) << c.e;
        EXPECT_TRUE(below.inMemory) << c.e;
        SortPlan at = SortPlan::For(int64_t{c.inMemoryUpTo + 1} * c.e, c.e);
        EXPECT_FALSE(at.inMemory) << c.e;
        EXPECT_EQ(at.runCount, 2) << c.e;  // one full run and an empty one
        EXPECT_EQ(SortPlan::For(int64_t{2 * c.runEntries + 1} * c.e, c.e).runCount, 3) << c.e;
    }
}

TEST_F(SortTest, EmptyIndexSortsToAnEmptyFile) {
    auto index = OpenWords(Path("e.idx"));
    EXPECT_EQ(index->SortEntries(), 0);
    EXPECT_EQ(index->EntryCount(), 0);
    EXPECT_EQ(ReadFile(Path("e.idx")).size(), 0u);
}

TEST_F(SortTest, SmallIndexSortsInMemoryAndKeepsTrailingBytes) {
    std::vector<std::string> words = RandomWords(500, 1);
    Bytes file = WordIndexFile(words);
    Bytes expected;
    for (const WordEntry& e : Reference(file)) expected.insert(expected.end(), e.begin(), e.end());
    file.insert(file.end(), {0xEE, 0xEE, 0xEE});  // a cut-off entry after the last
    expected.insert(expected.end(), {0xEE, 0xEE, 0xEE});
    WriteFile(Path("t.idx"), file);
    auto index = OpenWords(Path("t.idx"));
    index->SetEntryCount(3);  // the sort counts the entries itself
    EXPECT_EQ(index->SortEntries(), 0);
    EXPECT_EQ(index->EntryCount(), 500);
    EXPECT_EQ(ReadFile(Path("t.idx")), expected);
}

// With equal keys the order among equals is free: the result must equal the reference key for
// key and hold the same entries overall.
void ExpectSortedLike(const Bytes& sortedFile, const Bytes& original) {
    std::vector<WordEntry> got = Split(sortedFile);
    std::vector<WordEntry> want = Reference(original);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_TRUE(std::equal(got[i].begin(), got[i].begin() + kWordKey, want[i].begin())) << i;
    }
    std::multiset<WordEntry> a(got.begin(), got.end()), b(want.begin(), want.end());
    EXPECT_TRUE(a == b);
}

TEST_F(SortTest, SortsEqualKeysTogetherInMemoryAndAcrossRuns) {
    std::mt19937 rng(7);
    std::vector<std::string> few = RandomWords(40, 8);
    for (size_t count : {size_t{3000}, size_t{2 * 53893 + 500}}) {
        std::vector<std::string> keys;
        for (size_t i = 0; i < count; ++i) keys.push_back(few[rng() % few.size()]);
        // The entries in an order unrelated to their record addresses.
        std::vector<WordEntry> entries = Split(WordIndexFile(keys));
        std::shuffle(entries.begin(), entries.end(), rng);
        Bytes file;
        for (const WordEntry& e : entries) file.insert(file.end(), e.begin(), e.end());
        WriteFile(Path("t.idx"), file);
        EXPECT_EQ(OpenWords(Path("t.idx"))->SortEntries(), 0);
        Bytes sorted = ReadFile(Path("t.idx"));
        ExpectSortedLike(sorted, file);
        // Equal keys by record address, the lowest first.
        std::vector<WordEntry> out = Split(sorted);
        const CompareBound bound(kWordKey);
        auto address = [](const WordEntry& e) {
            return e[kWordKey] | e[kWordKey + 1] << 8 | e[kWordKey + 2] << 16 |
                   e[kWordKey + 3] << 24;
        };
        for (size_t i = 1; i < out.size(); ++i) {
            if (CompareWideText(out[i - 1].data(), out[i].data()) != 0) continue;
            ASSERT_LT(address(out[i - 1]), address(out[i])) << count << " at " << i;
        }
    }
}

// The names of the folder that begin with the work file's name.
std::vector<std::string> WorkFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("tmp.idx", 0) == 0) names.push_back(name);
    }
    return names;
}

// 53,893 entries of 19 bytes fill the run length exactly: the sort goes through the work
// file in two runs, the second empty. The first operation failing shows which way a sort
// went: the creation of the work file (-2) for a merge sort, the writing back of the entries
// for one in memory.
TEST_F(SortTest, ExactlyOneRunLengthGoesThroughTheWorkFile) {
    std::vector<std::string> words = RandomWords(53893, 2);
    Bytes file = WordIndexFile(words);
    WriteFile(Path("t.idx"), file);
    auto index = OpenWords(Path("t.idx"));
    EXPECT_EQ(index->SortEntries(), 0);
    EXPECT_EQ(index->EntryCount(), 53893);
    std::vector<WordEntry> want = Reference(file);
    EXPECT_TRUE(Split(ReadFile(Path("t.idx"))) == want);
    EXPECT_TRUE(WorkFilesIn(dir_).empty());
    index.reset();

    WriteFile(Path("t.idx"), file);
    SetLastError(0);
    index = OpenWords(Path("t.idx"));
    faults::FailOnly(0);
    EXPECT_EQ(index->SortEntries(), kCannotCreateData);
    faults::AllowAllChanges();
    EXPECT_EQ(LastError(), kCannotCreateData);
    EXPECT_TRUE(ReadFile(Path("t.idx")) == file);
}

TEST_F(SortTest, OneFewerThanARunSortsInMemory) {
    std::vector<std::string> words = RandomWords(53892, 3);
    Bytes file = WordIndexFile(words);
    WriteFile(Path("t.idx"), file);
    auto index = OpenWords(Path("t.idx"));
    faults::FailOnly(0);
    EXPECT_EQ(index->SortEntries(), kWriteError);
    faults::AllowAllChanges();
    WriteFile(Path("t.idx"), file);
    EXPECT_EQ(OpenWords(Path("t.idx"))->SortEntries(), 0);
    EXPECT_TRUE(Split(ReadFile(Path("t.idx"))) == Reference(file));
    EXPECT_TRUE(WorkFilesIn(dir_).empty());
}

TEST_F(SortTest, MergesThreeRunsAndMore) {
    // 2R + 1000 entries: three runs, the last a short one; then 4 full runs plus an empty.
    for (size_t count : {size_t{2 * 53893 + 1000}, size_t{4 * 53893}}) {
        std::vector<std::string> words = RandomWords(count, static_cast<uint32_t>(count));
        Bytes file = WordIndexFile(words);
        WriteFile(Path("t.idx"), file);
        auto index = OpenWords(Path("t.idx"));
        ASSERT_EQ(index->SortEntries(), 0);
        EXPECT_EQ(index->EntryCount(), static_cast<int32_t>(count));
        EXPECT_TRUE(Split(ReadFile(Path("t.idx"))) == Reference(file)) << count;
        EXPECT_TRUE(WorkFilesIn(dir_).empty());
    }
}

// A work file left by a stopped sort is removed by the next sort in the same folder (the
// index's), and only there; one that a running sort holds (locked) is left alone.
TEST_F(SortTest, WorkFileGoesInTheIndexFolderAndLeftoversThereAreRemoved) {
    std::filesystem::create_directory(Path("sub"));
    const Bytes stale(100, 0x33);
    for (const char* name : {"tmp.idx", "sub/tmp.idx", "sub/tmp.idx.1-0", "sub/tmp.idx.held"}) {
        WriteFile(Path(name), stale);
    }
    FileLock held;
    ASSERT_EQ(held.Acquire(Path("sub/tmp.idx.held"), FileLock::Mode::kExclusive,
                           std::chrono::milliseconds(0)),
              FileLock::Result::kLocked);
    std::vector<std::string> words = RandomWords(53893, 4);
    Bytes file = WordIndexFile(words);
    WriteFile(Path("sub/t.idx"), file);
    EXPECT_EQ(OpenWords(Path("sub/t.idx"))->SortEntries(), 0);
    EXPECT_TRUE(Split(ReadFile(Path("sub/t.idx"))) == Reference(file));
    EXPECT_EQ(WorkFilesIn(Path("sub")), std::vector<std::string>{"tmp.idx.held"});
    EXPECT_EQ(ReadFile(Path("tmp.idx")), stale);  // another folder's
}

TEST_F(SortTest, NeverFollowsALinkNamedLikeTheWorkFile) {
    Bytes target = {'k', 'e', 'e', 'p'};
    WriteFile(Path("target"), target);
    ASSERT_EQ(symlink(Path("target").c_str(), Path("tmp.idx").c_str()), 0);
    std::filesystem::create_directory(Path("tmp.idx.2-0"));
    std::vector<std::string> words = RandomWords(53893, 5);
    Bytes file = WordIndexFile(words);
    WriteFile(Path("t.idx"), file);
    EXPECT_EQ(OpenWords(Path("t.idx"))->SortEntries(), 0);
    EXPECT_EQ(ReadFile(Path("target")), target);
    EXPECT_TRUE(std::filesystem::is_symlink(Path("tmp.idx")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("tmp.idx.2-0")));
    EXPECT_TRUE(Split(ReadFile(Path("t.idx"))) == Reference(file));
}

// Two programs sorting two indexes of one folder at once each sort through a work file of
// their own.
TEST_F(SortTest, SortsInTwoProgramsAtOnceEachUseTheirOwnWorkFile) {
    std::vector<Bytes> files;
    for (uint32_t k = 0; k < 2; ++k) {
        files.push_back(WordIndexFile(RandomWords(3 * 53893, 10 + k)));
        WriteFile(Path("t" + std::to_string(k) + ".idx"), files.back());
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<pid_t> children;
        for (int k = 0; k < 2; ++k) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                const std::string name = Path("t" + std::to_string(k) + ".idx");
                _exit(OpenWords(name)->SortEntries() == 0 ? 0 : 1);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        for (int k = 0; k < 2; ++k) {
            const std::string name = Path("t" + std::to_string(k) + ".idx");
            EXPECT_TRUE(Split(ReadFile(name)) == Reference(files[static_cast<size_t>(k)]));
            WriteFile(name, files[static_cast<size_t>(k)]);
        }
        EXPECT_TRUE(WorkFilesIn(dir_).empty());
    }
}

TEST_F(SortTest, NumberIndexUnderDefaultComparatorSortsByBytes) {
    // An index opened without a comparator compares its K key bytes as unsigned bytes.
    std::vector<Bytes> keys = {{0x02, 0x01}, {0x01, 0xFF}, {0x01, 0x00}, {0xFF, 0x00}};
    Bytes file;
    for (size_t i = 0; i < keys.size(); ++i) {
        Bytes e = keys[i];
        e.resize(6);
        StoreI32(e.data() + 2, static_cast<int32_t>(i));
        file.insert(file.end(), e.begin(), e.end());
    }
    WriteFile(Path("n.idx"), file);
    DbIndex index(Path("n.idx"), 0, 2, record_.data(), nullptr);
    EXPECT_EQ(index.SortEntries(), 0);
    EXPECT_EQ(ReadFile(Path("n.idx")), (Bytes{0x01, 0x00, 2, 0, 0, 0, 0x01, 0xFF, 1, 0, 0, 0,
                                              0x02, 0x01, 0, 0, 0, 0, 0xFF, 0x00, 3, 0, 0, 0}));
}

}  // namespace
}  // namespace soldaon
