// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "bench/peers/LibhangulTable.h"

namespace soldaon::bench {

// Writes the dictionaries the stores read, from libhangul's table, into one folder, through
// the engine (DbTable, MemoFile and attaching the indexes, which builds them):
// - the word dictionary WordDic.dat, WordDic.mem, WordDic.idx: one record per word row, in the
//   order of the table, with the memo text form + "@" + description;
// - the hanja dictionary HanjaDic.dat, HanjaDic.mem, HanjaDic1.idx: one record per character
//   row with its reading and hanja and the meaning text gloss + "@". The radical and stroke
//   fields hold "0": libhangul's table has no such data, and the reading index alone serves
//   the lookup by reading.
// The folder is the installation directory of both (FindHanjaIn, WordDictionaryPaths::In).
class DictionaryFiles {
  public:
    static bool BuildWords(const std::string& folder, const LibhangulTable& source) {
        return BuildWords(folder, source.Words());
    }
    // The word dictionary of any rows (the growth sweep's generated words).
    static bool BuildWords(const std::string& folder,
                           const std::vector<LibhangulTable::Word>& words);
    static bool BuildHanja(const std::string& folder, const LibhangulTable& source);
};

}  // namespace soldaon::bench
