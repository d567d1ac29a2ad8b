// SPDX-License-Identifier: MIT
// A small driver for counting the system calls of word lookups (strace -c) and for profiling
// the engine's work in a process of its own (perf, callgrind):
//   soldaon_lookup_driver build FOLDER COUNT      makes the word table of COUNT entries
//   soldaon_lookup_driver lookup FOLDER COUNT N   looks up the word of record 1000 N times
//   soldaon_lookup_driver reindex FOLDER COUNT    rebuilds the word index from the table
// The lookups themselves are those of the engine benchmark (bench/WordLookup.h). Running
// lookup with N = 0 and N = 1 gives the calls of one lookup as the difference.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/WordGenerator.h"
#include "bench/support/WordLookup.h"
#include "bench/support/WordTableFixture.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "store/DbTable.h"

namespace {

constexpr uint64_t kSeed = 20030427;
constexpr int kRecord = 1000;

int Usage() {
    std::fprintf(stderr,
                 "usage: soldaon_lookup_driver build FOLDER COUNT\n"
                 "       soldaon_lookup_driver lookup FOLDER COUNT N\n"
                 "       soldaon_lookup_driver reindex FOLDER COUNT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string mode = argv[1];
    const std::string folder = argv[2];
    const int count = std::atoi(argv[3]);
    if (mode == "build") {
        soldaon::bench::WordTableFixture table;
        if (!table.Build(folder, count, kSeed)) {
            std::fprintf(stderr, "the word table could not be built in %s\n", folder.c_str());
            return 1;
        }
        return 0;
    }
    if (mode == "reindex") {
        soldaon::DbTable table(folder + "/WordDic.dat", soldaon::WordSchema::kFieldCount);
        soldaon::WordSchema::kRecord.DeclareIn(table);
        soldaon::DbField* word = table.Field(soldaon::WordSchema::kWord);
        if (word == nullptr || table.Open() != 0) return 1;
        if (table.AttachIndex(folder + "/WordDic.idx", 0, soldaon::WordSchema::kKeyLength,
                              word->Value(), soldaon::CompareWideText) != 0) {
            return 1;
        }
        int16_t result = table.Reindex(0, table.RecCount());
        bool complete = table.Index(0)->EntryCount() == count;
        table.Close();
        return result == 0 && complete ? 0 : 1;
    }
    if (mode != "lookup" || argc < 5 || count <= kRecord) return Usage();
    const int n = std::atoi(argv[4]);
    // The word of record kRecord, made again from the same sequence: no file is read for it.
    soldaon::bench::WordGenerator generator(kSeed);
    std::string key;
    for (int k = 0; k <= kRecord; ++k) key = generator.Next();
    int32_t found = 0;
    for (int i = 0; i < n; ++i) {
        found = soldaon::bench::LookUpWord(folder + "/WordDic.dat", folder + "/WordDic.idx", key);
        if (found <= 0) return 1;
    }
    return 0;
}
