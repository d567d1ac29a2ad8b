// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/hanja/CharacterTable.h"
#include "core/reading/CharacterReadings.h"
#include "core/reading/WordForms.h"

// The Hangul reading of every hanja word of a text.
//
// A run of hanja (unified or compatibility ideographs, and the variants the dictionary folds:
// 学 is read as 學) is split into words of the word dictionary, the user's own among them, by
// the segmentation with the fewest words, then the fewest characters that no word covers,
// then the longer word first. A form with several readings takes the most common one
// (ChooseFormReading). A character that no word covers is read by its most common reading
// (CharacterReadings) and marked; the spelling rules then apply by place: the initial-sound
// rule at the start of a run, 렬/률 → 열/율 after a vowel or ㄴ, 不 → 부 before ㄷ and ㅈ, and
// a common surname's reading at the start of a run of two to four characters whose first no
// word covers.
//
// Use: Load once (about a tenth of a second on the shipped dictionaries), then Read any
// number of texts; the reader is a plain value and holds no file open.
namespace soldaon {

struct ReadWord {
    enum class Decided {
        kWord,       // a word of the word dictionary, as it is written there
        kCharacter,  // a character no word covers, by its most common reading
        kRule,       // either, its reading changed by a spelling rule
    };
    size_t start = 0;        // UTF-16 code units from the text's start
    size_t length = 0;       // UTF-16 code units in the text
    std::u16string form;     // as written in the text
    std::u16string unified;  // the dictionary's characters (unified ideographs, variants folded)
    std::u16string reading;  // Hangul; empty for a character the dictionary does not hold
    Decided decided = Decided::kWord;
    std::vector<std::u16string> others;  // the other readings it could have
    int32_t wordAddress = -1;            // the WordDic.dat record of the reading, or -1
    int32_t hanjaOrder = -1;  // for one character: the hanja record's reading-index place

    // Read by a character alone, not by a word: shown apart as a guess.
    bool Guessed() const { return unified.size() == 1; }
};

// The reading of a form with several in the dictionary: the one whose characters' readings
// are the commonest (the product of their word counts), the dictionary's order between
// equals. Returns an index into readings, which is not empty.
size_t ChooseFormReading(std::u16string_view unifiedForm, const std::vector<FormReading>& readings,
                         const CharacterReadings& characters);

class TextReader {
  public:
    enum class Status { kOk, kHanjaError, kWordsError };

    // Reads the hanja dictionary and the word dictionary of the folder installDir.
    Status Load(const std::u16string& installDir);
    // Uses tables made elsewhere (tests); forms must be sealed and characters finished.
    void Use(WordForms forms, CharacterReadings characters);

    // Every hanja word of text, in order.
    std::vector<ReadWord> Read(std::u16string_view text) const;

    const WordForms& forms() const { return forms_; }
    const CharacterReadings& characters() const { return characters_; }
    // The hanja dictionary that Load read (empty after Use).
    const CharacterTable& table() const { return table_; }
    // The 대표훈 of each character of a word as read (reading one syllable per character),
    // joined by "·": 大韓 read 대한 gives "큰·나라". Empty where the table has none.
    std::u16string Glosses(std::u16string_view unifiedForm, std::u16string_view reading) const;

  private:
    struct Run;
    void ReadRun(const Run& run, std::vector<ReadWord>& out) const;

    CharacterTable table_;
    WordForms forms_;
    CharacterReadings characters_;
};

// A word's reading as the spelling rules write it: the initial-sound rule on its first
// syllable, 렬/률 → 열/율 after a vowel or ㄴ inside it (라렬 → 나열, 비률 → 비율). The
// dictionary keeps some words in older spellings; every word is shown in today's.
std::u16string WithWordRules(std::u16string reading);

// The dictionary character for a character of a text: its unified ideograph, or the first
// code page 949 variant the dictionary folds it to; 0 when c is no hanja.
char32_t DictionaryCharacter(char32_t c);

}  // namespace soldaon
