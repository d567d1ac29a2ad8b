// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/hanja/CharacterTable.h"
#include "core/words/HanjaWordIndex.h"

// The search that takes whatever the user has, and answers in one list, best first:
// - hanja (unified or compatibility codes, or variant forms the dictionary holds as
//   traditional hanja): a word written so, then one hit per character;
// - one Hangul syllable: the hanja read so, in the reading page's order;
// - a Hangul word: its entries in the word dictionary, under the initial-sound rule both
//   ways (리론 finds 이론, 노인 finds 로인 and 노인);
// - a 훈 or meaning in Korean (against the glosses) or in English (against the English
//   definitions): the characters whose 대표훈 or first definition is the query first, then
//   other glosses, then the query as one word of a gloss; within a tier the characters of the
//   basic education list and those used by more words first.
// A Hangul query runs the reading, word and gloss searches together; a syllable that is a
// character's 대표훈 (비 → 雨) finds that character before those read so; a verb or adjective
// finds the gloss it is written as (배우다 → 배울); a 훈 with its reading ("배울 학") finds its
// character first. English matches inflected forms (learned, persons).
//
// The search reads the character table it is given (which must outlive it) and opens the word
// dictionary for each Find, closing it before Find returns.
namespace soldaon {

struct SearchHit {
    enum class Kind { kHanja, kWord };
    Kind kind = Kind::kHanja;
    // kHanja: the record shown (the code typed, else the reading that matched).
    const HanjaRecord* record = nullptr;
    // kWord: the entry.
    std::u16string word;
    std::u16string form;
    std::u16string explanation;
    // What the query matched, for the list: the gloss or English definition, or empty.
    std::u16string matched;
    double score = 0;  // lower is better

    // The character (kHanja) or the hanja form (kWord).
    std::u16string Text() const;
};

class HanjaSearch {
  public:
    static constexpr size_t kDefaultLimit = 200;

    HanjaSearch(const CharacterTable& table, std::u16string installDir);

    // The hits for text (trimmed), best first, at most limit of them.
    std::vector<SearchHit> Find(std::u16string_view text, size_t limit = kDefaultLimit);

  private:
    void FindHanja(const std::u32string& points, std::vector<SearchHit>& hits);
    void FindReading(char16_t syllable, std::vector<SearchHit>& hits);
    void FindWords(const std::vector<std::u16string>& spellings, const std::u16string& form,
                   double score, std::vector<SearchHit>& hits);
    // beforeReadings: a character whose 대표훈 is the query (and not its reading) goes before
    // the characters read so.
    void FindGloss(std::u16string_view query, std::vector<SearchHit>& hits, bool beforeReadings);
    // The characters read reading (either initial sound) with gloss among their glosses.
    void FindNamed(std::u16string_view gloss, char16_t reading, std::vector<SearchHit>& hits);
    void FindEnglish(std::u16string_view query, std::vector<SearchHit>& hits);
    // Orders hits of one tier by how many words use their character.
    void RankByUse(std::vector<SearchHit>& hits);

    const CharacterTable& table_;
    std::u16string installDir_;
    HanjaWordIndex wordIndex_;
};

}  // namespace soldaon
