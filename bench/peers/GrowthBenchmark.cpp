// SPDX-License-Identifier: MIT
// How the word actions grow with the dictionary: the same lookup, list page, registration and
// deletion on word dictionaries of 10,000 to 2,000,000 entries, ours against SQLite at every
// size, beside the physical floors of a small change (one 4 KB page written and synced) and
// of a lookup (one 4 KB page read from the page cache). Names: Growth_<Work>/<side>/<size>
// and Floor_<Work>; bench/run.sh turns them into docs/performance.md.
//
// The words are made by WordGenerator (2 to 7 syllables, common first syllables more often);
// each entry's form is one 一 per syllable and its explanation is empty. One size's two
// dictionaries are built when its first benchmark runs and removed when the next size starts.
// Every file was just written or read, so the page cache holds them: the rows are warm.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/peers/ChildProcess.h"
#include "bench/peers/DictionaryFiles.h"
#include "bench/peers/SqliteWords.h"
#include "bench/peers/WordSides.h"
#include "bench/support/WordGenerator.h"
#include "core/words/WordDictionary.h"
#include "platform/CodePage949.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"

namespace soldaon::bench {
namespace {

constexpr int32_t kSizes[] = {10'000, 100'000, 236'599, 1'000'000, 2'000'000};
constexpr uint64_t kSeed = 20261218;
constexpr int kSampleWords = 64;
constexpr int kPagePositions = 16;
constexpr int kPageBytes = 4096;

// Both sides' dictionaries of one size, in one temporary folder.
struct Dictionaries {
    int32_t size = 0;
    test::TempDir folder{"soldaon-bench"};
    WordDictionaryPaths paths;
    std::string database;
    std::vector<std::u16string> samples;
    std::vector<int32_t> positions;
    std::string error;

    explicit Dictionaries(int32_t n) : size(n) {
        if (folder.path().empty()) {
            error = "no temporary folder";
            return;
        }
        paths = WordDictionaryPaths::In(Utf8ToUtf16(folder.path()));
        database = folder.File("words.db");
        std::vector<LibhangulTable::Word> words;
        words.reserve(static_cast<size_t>(n));
        WordGenerator generator(kSeed);
        for (int32_t i = 0; i < n; ++i) {
            std::u16string word = cp949::Decode(generator.Next());
            words.push_back({word, sides::NewForm(word).replace(0, 1, u"人"), u""});
        }
        if (!DictionaryFiles::BuildWords(folder.path(), words)) {
            error = "our dictionary could not be built";
            return;
        }
        if (!SqliteWords::Build(database, words)) {
            error = "the SQLite database could not be built";
            return;
        }
        for (int i = 0; i < kSampleWords; ++i) {
            samples.push_back(
                words[static_cast<size_t>((2 * i + 1) * int64_t{n} / (2 * kSampleWords))].word);
        }
        for (int i = 0; i < kPagePositions; ++i) {
            positions.push_back(
                static_cast<int32_t>((2 * i + 1) * int64_t{n} / (2 * kPagePositions)));
        }
    }
};

// The dictionaries of one size; asking for another size removes the ones before.
Dictionaries* Of(benchmark::State& state, int32_t size) {
    static std::unique_ptr<Dictionaries> current;
    if (current == nullptr || current->size != size) {
        current.reset();
        current = std::make_unique<Dictionaries>(size);
    }
    if (!current->error.empty()) {
        state.SkipWithError(current->error.c_str());
        return nullptr;
    }
    return current.get();
}

void LookupOurs(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    size_t i = 0;
    for (auto _ : state) {
        WordDictionary words(d->paths);
        if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
                WordStatus::kOk ||
            sides::LookUp(words, d->samples[i++ % d->samples.size()]) <= 0) {
            state.SkipWithError("lookup failed");
            break;
        }
    }
}

void LookupSqlite(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    size_t i = 0;
    std::vector<std::u16string> texts;
    for (auto _ : state) {
        SqliteWords db;
        texts.clear();
        if (!db.Open(d->database, true) ||
            db.LookUp(d->samples[i++ % d->samples.size()], &texts) <= 0) {
            state.SkipWithError("lookup failed");
            break;
        }
    }
}

void PageOurs(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    size_t i = 0;
    std::u16string word;
    for (auto _ : state) {
        WordDictionary words(d->paths);
        if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWithout) !=
            WordStatus::kOk) {
            state.SkipWithError("open failed");
            break;
        }
        const int32_t p = d->positions[i++ % d->positions.size()];
        for (int32_t k = 0; k < 5; ++k) words.WordAt(p + k, word);
    }
}

void PageSqlite(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    size_t i = 0;
    std::vector<std::u16string> words;
    for (auto _ : state) {
        SqliteWords db;
        words.clear();
        if (!db.Open(d->database, true) ||
            db.Page(d->positions[i++ % d->positions.size()], &words) != 5) {
            state.SkipWithError("page failed");
            break;
        }
    }
}

// A registration, each undone with the timing paused, so that the size stays; synced on
// both sides (our WordDictionary syncs the three files; SQLite with synchronous=FULL).
void RegisterOurs(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    size_t i = 0;
    for (auto _ : state) {
        const std::u16string& word = d->samples[i++ % d->samples.size()];
        const bool added = sides::Add(d->paths, word, true);
        state.PauseTiming();
        const int32_t p = added ? sides::PositionOfNew(d->paths, word) : -1;
        const bool undone = p >= 0 && sides::Delete(d->paths, p, true);
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("registration failed");
            break;
        }
    }
}

void RegisterSqlite(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    size_t i = 0;
    for (auto _ : state) {
        const int64_t row =
            sides::SqliteAdd(d->database, d->samples[i++ % d->samples.size()], true);
        state.PauseTiming();
        const bool undone = row >= 0 && sides::SqliteDelete(d->database, row, true);
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("registration failed");
            break;
        }
    }
}

// A deletion of an entry registered with the timing paused.
void DeleteOurs(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::u16string& word = d->samples[i++ % d->samples.size()];
        const int32_t p =
            sides::Add(d->paths, word, true) ? sides::PositionOfNew(d->paths, word) : -1;
        state.ResumeTiming();
        if (p < 0 || !sides::Delete(d->paths, p, true)) {
            state.SkipWithError("deletion failed");
            break;
        }
    }
}

void DeleteSqlite(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int64_t row =
            sides::SqliteAdd(d->database, d->samples[i++ % d->samples.size()], true);
        state.ResumeTiming();
        if (row < 0 || !sides::SqliteDelete(d->database, row, true)) {
            state.SkipWithError("deletion failed");
            break;
        }
    }
}

// Both changes as whole processes; the time of the two, spawn to end, is the iteration's.
// The word is the middle sample, so that the index moves its average half.
void ChangeProcesses(benchmark::State& state, const std::vector<std::string>& add,
                     const std::vector<std::string>& remove) {
    for (auto _ : state) {
        const ChildProcess::Result added = ChildProcess::Run(add);
        const ChildProcess::Result removed = ChildProcess::Run(remove);
        if (!added.exitedZero || !removed.exitedZero) {
            state.SkipWithError("a change failed");
            break;
        }
        state.SetIterationTime(added.totalSeconds + removed.totalSeconds);
    }
}

// The tool of this build, or the one SOLDAON_DICT_TOOL names (to time another build of it on
// the same dictionaries).
std::string DictTool() {
    const char* other = std::getenv("SOLDAON_DICT_TOOL");
    return other != nullptr && *other != 0 ? other : SOLDAON_DICT_TOOL;
}

void ChangeProcessesOurs(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    const std::string dir = d->folder.path();
    const std::string tool = DictTool();
    const std::string word = Utf16ToUtf8(d->samples[kSampleWords / 2]);
    const std::string form = Utf16ToUtf8(sides::NewForm(d->samples[kSampleWords / 2]));
    ChangeProcesses(state, {tool, "--dir", dir, "add-word", word, form},
                    {tool, "--dir", dir, "delete-word", word, form});
}

void ChangeProcessesSqlite(benchmark::State& state, int32_t size) {
    Dictionaries* d = Of(state, size);
    if (d == nullptr) return;
    const std::string word = Utf16ToUtf8(d->samples[kSampleWords / 2]);
    const std::string form = Utf16ToUtf8(sides::NewForm(d->samples[kSampleWords / 2]));
    ChangeProcesses(state, {SOLDAON_SIDE_PEERS, "add", d->database, word, form},
                    {SOLDAON_SIDE_PEERS, "delete", d->database, word, form});
}

// A file of 256 pages for the floors, in a folder of its own.
struct FloorFile {
    test::TempDir folder{"soldaon-bench"};
    int fd = -1;
    static constexpr int kPages = 256;
    FloorFile() {
        if (folder.path().empty()) return;
        fd = ::open(folder.File("floor.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        std::vector<char> page(kPageBytes, 'x');
        for (int k = 0; k < kPages && fd >= 0; ++k) {
            if (::write(fd, page.data(), page.size()) != kPageBytes) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd >= 0 && ::fsync(fd) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~FloorFile() {
        if (fd >= 0) ::close(fd);
    }
};

// The physical floor of a durable small change: one 4 KB page written in place and synced.
void Floor_PageWriteSync(benchmark::State& state) {
    FloorFile f;
    if (f.fd < 0) {
        state.SkipWithError("the floor's file cannot be made");
        return;
    }
    std::vector<char> page(kPageBytes, 'y');
    int k = 0;
    for (auto _ : state) {
        const off_t at = static_cast<off_t>(k++ % FloorFile::kPages) * kPageBytes;
        if (::pwrite(f.fd, page.data(), page.size(), at) != kPageBytes || ::fdatasync(f.fd) != 0) {
            state.SkipWithError("the write failed");
            break;
        }
    }
}

// The physical floor of a warm lookup: one 4 KB page read from the page cache.
void Floor_PageCacheRead(benchmark::State& state) {
    FloorFile f;
    if (f.fd < 0) {
        state.SkipWithError("the floor's file cannot be made");
        return;
    }
    std::vector<char> page(kPageBytes);
    int k = 0;
    for (auto _ : state) {
        const off_t at = static_cast<off_t>(k++ % FloorFile::kPages) * kPageBytes;
        if (::pread(f.fd, page.data(), page.size(), at) != kPageBytes) {
            state.SkipWithError("the read failed");
            break;
        }
        benchmark::DoNotOptimize(page.data());
    }
}

}  // namespace
}  // namespace soldaon::bench

int main(int argc, char** argv) {
    using namespace soldaon::bench;
    benchmark::RegisterBenchmark("Floor_PageWriteSync", Floor_PageWriteSync);
    benchmark::RegisterBenchmark("Floor_PageCacheRead", Floor_PageCacheRead);
    // All the benchmarks of one size together, so that its dictionaries are built once.
    for (int32_t size : kSizes) {
        const std::string n = "/" + std::to_string(size);
        struct {
            const char* name;
            void (*run)(benchmark::State&, int32_t);
        } const works[] = {
            {"Growth_Lookup/ours", LookupOurs},
            {"Growth_Lookup/sqlite", LookupSqlite},
            {"Growth_Page/ours", PageOurs},
            {"Growth_Page/sqlite", PageSqlite},
            {"Growth_Register/ours", RegisterOurs},
            {"Growth_Register/sqlite", RegisterSqlite},
            {"Growth_Delete/ours", DeleteOurs},
            {"Growth_Delete/sqlite", DeleteSqlite},
            {"Growth_ChangeProcesses/ours", ChangeProcessesOurs},
            {"Growth_ChangeProcesses/sqlite", ChangeProcessesSqlite},
        };
        for (const auto& w : works) {
            benchmark::internal::Benchmark* b =
                benchmark::RegisterBenchmark((w.name + n).c_str(), w.run, size);
            if (std::string(w.name).starts_with("Growth_ChangeProcesses")) {
                b->UseManualTime()->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
