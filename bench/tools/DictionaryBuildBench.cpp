// SPDX-License-Identifier: MIT
// The whole dictionary build (4,888 hanja, about 236,600 words, all eight files and the
// read-me) from the installed sources, and its two halves: reading the sources and writing
// the files through the engine.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "tests/support/TempDir.h"
#include "tools/builder/DecompositionTable.h"
#include "tools/builder/DictionaryBuild.h"
#include "tools/builder/DictionaryWriter.h"
#include "tools/builder/HanjaCatalog.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/RadicalForms.h"
#include "tools/builder/UnihanDatabase.h"
#include "tools/builder/WordCollector.h"

namespace soldaon::builder {
namespace {

namespace fs = std::filesystem;

using TempDir = test::TempDir;

// The directory and the report outlive the loop, so the second and third builds write over the
// files of the first, and making the directory is not timed. The counters below show the figures
// of the last build.
void BM_BuildDictionaries(benchmark::State& state) {
    TempDir dir{"soldaon-bench"};
    BuildReport report;
    for (auto _ : state) {
        if (BuildDictionaries(dir.path(), {}, &report) != 0) {
            state.SkipWithError(report.error.c_str());
            return;
        }
    }
    state.counters["hanja"] = static_cast<double>(report.hanjaRecords);
    state.counters["words"] = static_cast<double>(report.words.kept);
}
// The fixed count replaces the library's own search for one: each run times exactly three builds.
BENCHMARK(BM_BuildDictionaries)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Sources {
    UnihanDatabase unihan;
    HanjaTableFile table;
    DecompositionTable decompositions;
    // Loads in a fixed order and stops at the first failure, so the members after it stay
    // unloaded.
    bool Load(std::string* error) {
        BuildOptions defaults;
        return unihan.Load(defaults.unihanDirectory, error) &&
               table.Load(defaults.hanjaTable, error) &&
               decompositions.LoadBuiltin(error);
    }
};

void BM_ReadSources(benchmark::State& state) {
    for (auto _ : state) {
        // Made anew in each iteration, so every pass starts from empty tables; constructing and
        // destroying them is part of the time.
        Sources s;
        std::string error;
        if (!s.Load(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        HanjaCatalog catalog;
        if (!catalog.Build({s.unihan, s.table, s.decompositions, RadicalForms::Builtin()},
                           &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Nothing else uses the collected words; DoNotOptimize keeps the compiler from treating
        // the result as unused.
        benchmark::DoNotOptimize(WordCollector::Collect(s.table, s.unihan, catalog, nullptr));
    }
}
BENCHMARK(BM_ReadSources)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading, cataloguing and collecting are done before the loop, where the timer is not yet
// running, so only the two writes count.
void BM_WriteFiles(benchmark::State& state) {
    Sources s;
    std::string error;
    HanjaCatalog catalog;
    if (!s.Load(&error) ||
        !catalog.Build({s.unihan, s.table, s.decompositions, RadicalForms::Builtin()}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<WordRecord> words = WordCollector::Collect(s.table, s.unihan, catalog, nullptr);
    TempDir dir{"soldaon-bench"};
    DictionaryWriter writer(dir.path());
    for (auto _ : state) {
        // The words are written only after the hanja succeed; either failure ends the run with its
        // message instead of a time.
        if (!writer.WriteHanja(catalog.records(), &error) || !writer.WriteWords(words, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}
BENCHMARK(BM_WriteFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace soldaon::builder

BENCHMARK_MAIN();
