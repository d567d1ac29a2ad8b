// SPDX-License-Identifier: MIT
// The index engine on a word index of 250,000 entries with Korean keys: a word lookup from
// opening to closing, insertion and removal near the start of the index, and the sort of the
// whole index through the work file, with the in-memory sort of the same entries as the floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/AllocationProbe.h"
#include "bench/support/WordLookup.h"
#include "bench/support/WordTableFixture.h"
#include "index/Compare.h"
#include "index/DbIndex.h"
#include "platform/ByteOrder.h"
#include "platform/File.h"
#include "store/DbTable.h"
#include "tests/support/TempDir.h"

namespace soldaon::bench {
namespace {

constexpr int32_t kEntries = 250000;
constexpr uint64_t kSeed = 20030427;
constexpr int kLookupKeys = 64;
constexpr int32_t kEntrySize = WordSchema::kEntrySize;

// The folder and the word table, built once for the whole program.
struct Shared {
    test::TempDir folder{"soldaon-bench"};
    WordTableFixture table;
    std::vector<std::string> keys;  // words spread over the table, looked up in turn
    bool ok = false;

    Shared() {
        if (folder.path().empty()) return;
        ok = table.Build(folder.path(), kEntries, kSeed);
        for (int i = 0; i < kLookupKeys; ++i) {
            keys.push_back(table.Words()[static_cast<size_t>(i) * (kEntries / kLookupKeys)]);
        }
    }
};

Shared& Data() {
    static Shared shared;
    return shared;
}

bool Ready(benchmark::State& state) {
    if (Data().ok) return true;
    state.SkipWithError("the word table could not be built");
    return false;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    File f;
    if (!f.Create(path)) return false;
    bool ok = f.Write(bytes.data(), static_cast<int32_t>(bytes.size())) ==
              static_cast<int32_t>(bytes.size());
    return f.Close() && ok;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    File f;
    std::vector<uint8_t> bytes;
    if (!f.OpenReadOnly(path)) return bytes;
    bytes.resize(static_cast<size_t>(f.Length()));
    bytes.resize(static_cast<size_t>(f.Read(bytes.data(), static_cast<int32_t>(bytes.size()))));
    return bytes;
}

// Every entry in order and as many as the table has records.
bool IsSortedIndex(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != static_cast<size_t>(kEntries) * kEntrySize) return false;
    const CompareBound bound(WordTableFixture::kWordWidth);
    for (size_t at = kEntrySize; at < bytes.size(); at += kEntrySize) {
        if (static_cast<int16_t>(CompareWideText(&bytes[at - kEntrySize], &bytes[at])) > 0) {
            return false;
        }
    }
    return true;
}

void ReportMemory(benchmark::State& state, const AllocationProbe& probe) {
    state.counters["largest_alloc"] = static_cast<double>(probe.LargestAllocation());
    state.counters["heap_peak"] = static_cast<double>(probe.PeakHeapGrowth());
}

// The whole cost of looking up one word: table, fields, open, index, search, run, close.
void BM_FindRange_OpenToClose(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& d = Data();
    int i = 0;
    int64_t records = 0;
    AllocationProbe probe;
    for (auto _ : state) {
        int32_t read = LookUpWord(d.table.TablePath(), d.table.IndexPath(),
                                  d.keys[static_cast<size_t>(i++ % kLookupKeys)]);
        if (read <= 0) {
            state.SkipWithError("a word of the table was not found");
            break;
        }
        records += read;
    }
    state.counters["records_per_lookup"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kAvgIterations);
    ReportMemory(state, probe);
}
BENCHMARK(BM_FindRange_OpenToClose);

// FindRange alone, on an index kept open.
void BM_FindRange_IndexOpen(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& d = Data();
    uint8_t keyLocation[WordTableFixture::kWordWidth] = {};
    DbIndex index(d.table.IndexPath(), 0, WordTableFixture::kWordWidth, keyLocation,
                  CompareWideText);
    int i = 0;
    for (auto _ : state) {
        const std::string& key = d.keys[static_cast<size_t>(i++ % kLookupKeys)];
        int32_t first = -1;
        int32_t last = -1;
        const int16_t found = index.FindRange(reinterpret_cast<const uint8_t*>(key.data()),
                                              static_cast<int32_t>(key.size()), first, last);
        benchmark::DoNotOptimize(last);
        if (found < 0) {
            state.SkipWithError("the search failed");
            break;
        }
        if (first < 0) {
            state.SkipWithError("a word of the table was not found");
            break;
        }
    }
}
BENCHMARK(BM_FindRange_IndexOpen);

// An index of its own for the maintenance benchmarks, copied from the word index, and the key
// of its entry 100 (a word near the start).
struct WorkIndex {
    std::string path;
    uint8_t key[WordTableFixture::kWordWidth] = {};
    std::unique_ptr<DbIndex> index;
    // An address no entry holds: the slot after the table's last.
    static constexpr int32_t kNewAddress =
        DbTable::kHeaderSize + kEntries * WordTableFixture::kRecordSize;

    bool Open() {
        Shared& d = Data();
        path = d.folder.File("work.idx");
        std::vector<uint8_t> bytes = ReadBytes(d.table.IndexPath());
        if (bytes.size() != static_cast<size_t>(kEntries) * kEntrySize) return false;
        if (!WriteBytes(path, bytes)) return false;
        std::memcpy(key, bytes.data() + 100 * kEntrySize, sizeof key);
        index =
            std::make_unique<DbIndex>(path, 0, WordTableFixture::kWordWidth, key, CompareWideText);
        return index->IsOpen() && index->EntryCount() == kEntries;
    }
    ~WorkIndex() {
        index.reset();
        if (!path.empty()) (void)File::Remove(path);  // a scratch file; the folder goes anyway
    }
};

// Inserting the key of entry 100: about 249,900 entries (4.7 MB) move up by one entry.
void BM_InsertEntry_NearStart(benchmark::State& state) {
    if (!Ready(state)) return;
    WorkIndex work;
    if (!work.Open()) {
        state.SkipWithError("the work index could not be made");
        return;
    }
    AllocationProbe probe;
    for (auto _ : state) {
        if (work.index->InsertEntry(WorkIndex::kNewAddress) != 0) {
            state.SkipWithError("the insertion failed");
            break;
        }
        state.PauseTiming();
        bool inserted = work.index->EntryCount() == kEntries + 1;
        bool removed = work.index->RemoveEntry(WorkIndex::kNewAddress) == 0;
        state.ResumeTiming();
        if (!inserted || !removed) {
            state.SkipWithError("insertion or removal failed");
            break;
        }
    }
    state.counters["position"] = static_cast<double>(work.index->Position());
    ReportMemory(state, probe);
}
BENCHMARK(BM_InsertEntry_NearStart)->Unit(benchmark::kMicrosecond);

// Removing the entry just inserted before entry 100: 100 entries are read to find it, and
// about 249,900 entries move down by one.
void BM_RemoveEntry_NearStart(benchmark::State& state) {
    if (!Ready(state)) return;
    WorkIndex work;
    if (!work.Open()) {
        state.SkipWithError("the work index could not be made");
        return;
    }
    AllocationProbe probe;
    for (auto _ : state) {
        state.PauseTiming();
        if (work.index->InsertEntry(WorkIndex::kNewAddress) != 0) {
            state.SkipWithError("the insertion failed");
            break;
        }
        bool inserted = work.index->EntryCount() == kEntries + 1;
        state.ResumeTiming();
        int16_t removed = work.index->RemoveEntry(WorkIndex::kNewAddress);
        if (!inserted || removed != 0) {
            state.SkipWithError("insertion or removal failed");
            break;
        }
    }
    ReportMemory(state, probe);
}
BENCHMARK(BM_RemoveEntry_NearStart)->Unit(benchmark::kMicrosecond);

// The floor of both: the same 4.7 MB read and written once, by one entry up, with pread and
// pwrite in passes of the work budget through one buffer made beforehand.
void BM_MoveTail_Floor(benchmark::State& state) {
    if (!Ready(state)) return;
    WorkIndex work;
    if (!work.Open()) {
        state.SkipWithError("the work index could not be made");
        return;
    }
    work.index.reset();
    const int fd = ::open(work.path.c_str(), O_RDWR);
    std::vector<uint8_t> buffer(DbIndex::kWorkBytes, 1);
    const int64_t start = int64_t{100} * kEntrySize;
    const int64_t tail = int64_t{kEntries} * kEntrySize - start;
    for (auto _ : state) {
        for (int64_t remaining = tail; remaining > 0;) {
            const int64_t n = std::min<int64_t>(remaining, DbIndex::kWorkBytes);
            const int64_t from = start + remaining - n;
            if (::pread(fd, buffer.data(), static_cast<size_t>(n), from) != n ||
                ::pwrite(fd, buffer.data(), static_cast<size_t>(n), from + kEntrySize) != n) {
                state.SkipWithError("the move failed");
                break;
            }
            remaining -= n;
        }
    }
    ::close(fd);
}
BENCHMARK(BM_MoveTail_Floor)->Unit(benchmark::kMicrosecond);

// SortEntries of the whole index from record order: five runs through "tmp.idx" and a merge.
void BM_SortEntries(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& d = Data();
    const std::string path = d.folder.File("sort.idx");
    uint8_t keyLocation[WordTableFixture::kWordWidth] = {};
    size_t largest = 0;
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bool written = WriteBytes(path, d.table.UnsortedIndex());
        auto index = std::make_unique<DbIndex>(path, 0, WordTableFixture::kWordWidth, keyLocation,
                                               CompareWideText);
        state.ResumeTiming();
        int16_t result;
        {
            AllocationProbe probe;
            result = index->SortEntries();
            largest = std::max(largest, probe.LargestAllocation());
            peak = std::max(peak, probe.PeakHeapGrowth());
        }
        state.PauseTiming();
        index.reset();
        bool same = IsSortedIndex(ReadBytes(path));
        state.ResumeTiming();
        if (!written || result != 0 || !same) {
            state.SkipWithError("the sort failed");
            break;
        }
    }
    (void)File::Remove(path);  // a scratch file; the folder goes anyway
    state.counters["largest_alloc"] = static_cast<double>(largest);
    state.counters["heap_peak"] = static_cast<double>(peak);
}
BENCHMARK(BM_SortEntries)->Unit(benchmark::kMillisecond);

// The floor: std::sort of the same entries in memory, with the same comparator.
struct WordEntry {
    std::array<uint8_t, kEntrySize> bytes;
};

void BM_SortEntries_InMemoryFloor(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& d = Data();
    std::vector<WordEntry> source(kEntries);
    std::memcpy(source.data(), d.table.UnsortedIndex().data(), d.table.UnsortedIndex().size());
    std::vector<WordEntry> entries;
    for (auto _ : state) {
        state.PauseTiming();
        entries = source;
        state.ResumeTiming();
        const CompareBound bound(WordTableFixture::kWordWidth);
        std::sort(entries.begin(), entries.end(), [](const WordEntry& a, const WordEntry& b) {
            return static_cast<int16_t>(CompareWideText(a.bytes.data(), b.bytes.data())) < 0;
        });
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_SortEntries_InMemoryFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soldaon::bench

BENCHMARK_MAIN();
