// SPDX-License-Identifier: MIT
// The search field and the character card on the shipped dictionaries (built once, from the
// installed sources, into a folder under $SOLDAON_BENCH_DIR or the system's temporary folder):
// - LoadCharacterTable: reading the hanja dictionary into memory, once per program run;
// - SearchAsYouType: one search per keystroke of a query typed from its first character
//   (the argument picks the query; the time is per keystroke);
// - WordsWith: the words that use a hanja, from a program that has nothing in memory (a new
//   index object, the word dictionary opened for the call), with the files in the page cache
//   (warm) or pushed out of it before each lookup (evicted);
// - RebuildWordIndex: making the index of the words that use each hanja again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/ShippedDictionaries.h"
#include "core/hanja/CharacterTable.h"
#include "core/search/HanjaSearch.h"
#include "core/words/HanjaWordIndex.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon {
namespace {

const std::u16string& Folder() {
    return bench::ShippedDictionaries("soldaon-find");
}

const CharacterTable& Table() {
    static const CharacterTable* table = [] {
        auto* t = new CharacterTable();
        if (t->Load(Folder()) != CharacterTable::Status::kOk) std::abort();
        return t;
    }();
    return *table;
}

// Asks the system to drop the file's pages from its cache.
void Evict(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void BM_LoadCharacterTable(benchmark::State& state) {
    const std::u16string& folder = Folder();
    for (auto _ : state) {
        CharacterTable table;
        benchmark::DoNotOptimize(table.Load(folder));
    }
}
BENCHMARK(BM_LoadCharacterTable)->Unit(benchmark::kMillisecond);

// What a user types, character by character; an input method commits a Hangul syllable at a
// time.
const std::vector<std::u16string> kQueries = {u"學",   u"大韓民國", u"학교",  u"리론",
                                              u"즐길", u"배울",     u"music", u"gold"};

void BM_SearchAsYouType(benchmark::State& state) {
    const std::u16string& query = kQueries[static_cast<size_t>(state.range(0))];
    state.SetLabel(Utf16ToUtf8(query));
    HanjaSearch search(Table(), Folder());
    size_t keystrokes = 0;
    for (auto _ : state) {
        for (size_t n = 1; n <= query.size(); ++n) {
            benchmark::DoNotOptimize(search.Find(query.substr(0, n)));
            ++keystrokes;
        }
    }
    state.counters["per_keystroke"] = benchmark::Counter(
        static_cast<double>(keystrokes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SearchAsYouType)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// 校: about a thousand words; 一: the character most words use.
constexpr char32_t kCharacters[] = {U'校', U'一'};

void WordsWith(benchmark::State& state, bool evict) {
    const char32_t c = kCharacters[state.range(0)];
    const std::string dir(Folder().begin(), Folder().end());
    size_t found = 0;
    for (auto _ : state) {
        if (evict) {
            state.PauseTiming();
            for (const auto& entry : std::filesystem::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("WordDic.", 0) == 0 || name.rfind("WordHanja", 0) == 0) {
                    Evict(entry.path().string());
                }
            }
            state.ResumeTiming();
        }
        HanjaWordIndex index(Folder());
        std::vector<WordUse> words;
        if (index.WordsWith(c, words) != HanjaWordIndex::Status::kOk) {
            state.SkipWithError("lookup failed");
            return;
        }
        found = words.size();
    }
    state.counters["words"] = static_cast<double>(found);
}

void BM_WordsWithWarm(benchmark::State& state) {
    WordsWith(state, false);
}
void BM_WordsWithEvicted(benchmark::State& state) {
    WordsWith(state, true);
}
BENCHMARK(BM_WordsWithWarm)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordsWithEvicted)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_RebuildWordIndex(benchmark::State& state) {
    for (auto _ : state) {
        HanjaWordIndex index(Folder());
        benchmark::DoNotOptimize(index.Rebuild());
    }
}
BENCHMARK(BM_RebuildWordIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace soldaon

BENCHMARK_MAIN();
