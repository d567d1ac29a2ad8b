// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/words/WordSchema.h"
#include "tools/builder/Corrections.h"
#include "tools/builder/HanjaCatalog.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/UnihanDatabase.h"

// The words of libhangul's table that the word dictionary can hold: 2 to 7 Hangul
// syllables written with one code page 949 hanja per syllable. One record per (word, hanja
// form), the first description the table gives it as explanation.
//
// Every syllable must be a reading the hanja has: a code's reading, that reading with the
// other initial sound of 두음법칙 (肺炎 폐렴, 困難 곤란), or a customary reading of the
// corrections (菩提 보리, 十月 시월); a word with any other syllable is left out (사이시옷
// misspellings such as 댓가 代價, and source errors such as 잡문 閘門), except the words the
// corrections keep (the six 사이시옷 words 곳간 셋방 숫자 찻간 툇간 횟수).
//
// The form takes, for each syllable, the code of that hanja whose reading is the syllable
// (樂 read 낙 is 0xCBD0, not 0xE4C5), as the registration page would; else the code whose
// reading differs from it only in the initial sound; else the hanja's first code in code
// order.
//
// Records come sorted by word (UTF-16 code units, the index order) and then in the table's
// order of the word's forms (its candidate order, the commonest first: 學校 before 學敎).
// Every memo text is form, "@", explanation, in code page 949, at most 511 bytes.
namespace soldaon::builder {

struct WordRecord {
    std::string word;              // code page 949, 4 to 14 bytes
    std::string memo;              // form, "@", explanation
    std::u32string reading{};      // the word in code points
    std::u32string unifiedForm{};  // the form in unified ideographs
    size_t candidate = 0;          // the form's place among the word's forms in the table
    int score = 0;                 // how common the form is (WordCommonness), higher commoner
    bool nonStandard = false;      // a spelling against the initial-sound rule, kept
};

struct WordCounts {
    size_t lines = 0;               // word lines of the table
    size_t kept = 0;                // records made
    size_t duplicates = 0;          // (word, form) seen before
    size_t badLength = 0;           // not 2 to 7 syllables, or form and word lengths differ
    size_t notHangul = 0;           // the word is not all Hangul syllables
    size_t notInCodePage = 0;       // a hanja outside code page 949
    size_t otherReading = 0;        // kept, with a syllable no code of its hanja reads
    size_t customary = 0;           // kept by a customary reading (otherReading counts it too)
    size_t allowedWord = 0;         // kept as a word of the corrections (otherReading too)
    size_t unsupported = 0;         // left out: a syllable the hanja has no reading for
    size_t unsupportedSaisiot = 0;  // of those, a 사이시옷 spelling of a supported reading
    size_t compatibilityForm = 0;   // kept, with a syllable written by a compatibility code
    size_t withExplanation = 0;
    // Words whose first syllable breaks the initial-sound rule (립각, 로련): left out where the
    // table has the same form in standard spelling (입각 立脚), kept where it has not.
    size_t nonStandardDropped = 0;
    size_t nonStandardKept = 0;
    // Records with a reading the spelling rules do not explain (another initial sound inside
    // a word), and of them those left out beside an explained reading of the same form.
    size_t unexplained = 0;
    size_t unexplainedDropped = 0;
};

class WordCollector {
  public:
    static constexpr size_t kMinSyllables = WordSchema::kMinSyllables;
    static constexpr size_t kMaxSyllables = WordSchema::kMaxSyllables;
    static constexpr size_t kMaxMemoBytes = WordSchema::kMaxTextBytes;

    static std::vector<WordRecord> Collect(const HanjaTableFile& table,
                                           const UnihanDatabase& unihan,
                                           const HanjaCatalog& catalog, WordCounts* counts,
                                           const Corrections& corrections = Corrections::Builtin());
};

}  // namespace soldaon::builder
