#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/WordSchema.h"
#include "tools/builder/HanjaCatalog.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/UnihanDatabase.h"

// The words of libhangul's table that the word dictionary can hold: 2 to 7 Hangul
// syllables written with one code page 949 hanja per syllable. One record per (word, hanja
// form), the first description the table gives it as explanation.
//
// The form takes, for each syllable, the code of that hanja whose reading is the syllable
// (樂 read 낙 is 0xCBD0, not 0xE4C5), as the registration page would; when no code of the
// hanja has that reading (菩提 read 보리), the hanja's first code in code order.
//
// Records come sorted by word (UTF-16 code units, the index order) and then by form bytes.
// Every memo text is form, "@", explanation, in code page 949, at most 511 bytes.
namespace soldaon::builder {

struct WordRecord {
    std::string word;  // code page 949, 4 to 14 bytes
    std::string memo;  // form, "@", explanation
};

struct WordCounts {
    size_t lines = 0;              // word lines of the table
    size_t kept = 0;               // records made
    size_t duplicates = 0;         // (word, form) seen before
    size_t badLength = 0;          // not 2 to 7 syllables, or form and word lengths differ
    size_t notHangul = 0;          // the word is not all Hangul syllables
    size_t notInCodePage = 0;      // a hanja outside code page 949
    size_t otherReading = 0;       // kept, with a syllable no code of its hanja reads
    size_t compatibilityForm = 0;  // kept, with a syllable written by a compatibility code
    size_t withExplanation = 0;
};

class WordCollector {
  public:
    static constexpr size_t kMinSyllables = WordSchema::kMinSyllables;
    static constexpr size_t kMaxSyllables = WordSchema::kMaxSyllables;
    static constexpr size_t kMaxMemoBytes = WordSchema::kMaxTextBytes;

    static std::vector<WordRecord> Collect(const HanjaTableFile& table,
                                           const UnihanDatabase& unihan,
                                           const HanjaCatalog& catalog, WordCounts* counts);
};

}  // namespace soldaon::builder
