// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "tools/builder/DecompositionTable.h"
#include "tools/builder/HanjaCatalog.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/RadicalForms.h"
#include "tools/builder/UnihanDatabase.h"

// The text of NameHanja.txt: every hanja a Korean personal name may be written with, the
// 1,800 of the basic education list (kKoreanEducationHanja) and the list for personal names
// (kKoreanName), most of them beyond code page 949 and so beyond the hanja dictionary.
//
// A "#" head line, then one line per character in code point order:
//   character<TAB>readings<TAB>glosses<TAB>strokes<TAB>remaining strokes<TAB>radical entry
//   <TAB>radical name<TAB>education year<TAB>name-list year
// readings and glosses are comma-separated and of the same count, a gloss empty where no
// source gives one. A character of the dictionary takes its records' readings, glosses,
// radical entry and Korean stroke count, so both say the same; any other takes Unihan's
// kHangul readings and the first gloss of libhangul's line for each reading, and is filed and
// counted by the dictionary's rules from Unihan: the radical form (side or full) that
// kTotalStrokes less kRSUnicode's remaining strokes leaves, counted as the dictionary counts
// it, plus Kangxi's remaining strokes (夊 with 夂).
namespace soldaon::builder {

struct NameCharacterCounts {
    size_t characters = 0;    // the whole legal set
    size_t inDictionary = 0;  // of them, held by the hanja dictionary
    size_t withGloss = 0;     // with a gloss for their first reading
};

class NameCharacterTable {
  public:
    static std::string Make(const UnihanDatabase& unihan, const HanjaTableFile& table,
                            const HanjaCatalog& catalog, const RadicalForms& forms,
                            const DecompositionTable& decompositions, NameCharacterCounts* counts);
};

}  // namespace soldaon::builder
