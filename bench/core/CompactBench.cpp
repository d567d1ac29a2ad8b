// SPDX-License-Identifier: MIT
// The compaction of the shipped word dictionary after many deletions: a copy of it loses
// range(0) words spread evenly over the table (their slots and texts freed as DeleteEntry
// frees them, through DbTable::DelRec and MemoFile::DelText, the index then rebuilt by an
// opening), and each iteration compacts a fresh copy with WordCompactor::Run. The counters
// give the file sizes before and after, in bytes.
//
// The copies lie in a folder under $SOLDAON_BENCH_DIR, or else the system's temporary folder;
// it must be on the disk of interest (a memory file system syncs for free).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/app/DictionaryFiles.h"
#include "core/words/WordCompactor.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

std::string BaseFolder() {
    const char* base = std::getenv("SOLDAON_BENCH_DIR");
    return base != nullptr ? std::string(base) : std::string();
}

// Copies the shipped word dictionary into folder and deletes deletions words of it, one slot
// in every (count / deletions). False when a step fails.
bool MakeDeleted(const test::TempDir& folder, int64_t deletions) {
    std::error_code error;
    namespace files = dictionary_files;
    for (const char* name :
         {files::kWordTable.name, files::kWordIndex.name, files::kWordMemo.name}) {
        std::filesystem::copy_file(std::string(SOLDAON_SHIPPED_DIR) + "/" + name, folder.File(name),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) return false;
    }
    const WordDictionaryPaths paths = WordDictionaryPaths::In(folder.dir());
    {
        DbTable table(paths.table, WordSchema::kFieldCount);
        MemoFile memo(paths.memo);
        memo.SetBlockSize(WordSchema::kMemoBlockSize);
        if (!WordSchema::kRecord.DeclareIn(table) || table.Open() != 0 ||
            memo.Open(MemoFile::kTextMode) != 0) {
            return false;
        }
        DbField* text = table.Field(WordSchema::kText);
        const int64_t slots = table.RecCount();
        if (deletions <= 0 || deletions > slots) return false;
        const int64_t step = slots / deletions;
        for (int64_t k = 0; k < deletions; ++k) {
            const auto address =
                static_cast<int32_t>(DbTable::kHeaderSize + k * step * table.RecSize());
            if (table.GotoRec(address) != 0) return false;
            const int32_t memoAddress = text->GetInt32();
            if (table.DelRec(address) != 0 || memo.DelText(memoAddress) != 0) return false;
        }
    }
    // The opening brings the index into step with the records left.
    WordDictionary words(paths);
    return words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) ==
           WordStatus::kOk;
}

void BM_CompactAfterDeletions(benchmark::State& state) {
    WordCompactor::Outcome outcome;
    for (auto _ : state) {
        state.PauseTiming();
        test::TempDir folder("soldaon-bench", BaseFolder());
        if (!folder.ok() || !MakeDeleted(folder, state.range(0))) {
            state.SkipWithError("could not make the dictionary with deletions");
            return;
        }
        state.ResumeTiming();
        outcome = WordCompactor::Run(WordDictionaryPaths::In(folder.dir()));
        state.PauseTiming();
        if (outcome.status != WordStatus::kOk || !outcome.compacted) {
            state.SkipWithError("the compaction failed");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["words"] = static_cast<double>(outcome.words);
    state.counters["dat_before"] = static_cast<double>(outcome.before.table);
    state.counters["dat_after"] = static_cast<double>(outcome.after.table);
    state.counters["idx_before"] = static_cast<double>(outcome.before.index);
    state.counters["idx_after"] = static_cast<double>(outcome.after.index);
    state.counters["mem_before"] = static_cast<double>(outcome.before.memo);
    state.counters["mem_after"] = static_cast<double>(outcome.after.memo);
}
BENCHMARK(BM_CompactAfterDeletions)
    ->Arg(50000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace soldaon

BENCHMARK_MAIN();
