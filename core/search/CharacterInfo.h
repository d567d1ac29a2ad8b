// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "core/hanja/CharacterTable.h"
#include "core/words/HanjaWordIndex.h"

// Everything the dictionaries know of one character, for the character card and
// `soldaon-dict hanja`: every reading at all its codes with each reading's 훈, the radical
// and strokes, the English definition, the explanation and the words that use it.
namespace soldaon {

struct CharacterReading {
    std::u16string hanja;                 // the code of this reading
    std::u16string reading;               // one syllable
    std::u16string gloss;                 // its 대표훈, possibly empty
    std::vector<std::u16string> glosses;  // all glosses of the reading
};

struct CharacterInfo {
    std::u16string character;                // the unified ideograph
    std::vector<CharacterReading> readings;  // the unified code's first, then code order
    int radical = 0;
    int remaining = 0;
    int total = 0;
    std::u16string english;
    int educationList = 0;        // year of the basic education list any of its codes is on, or 0
    int nameList = 0;             // year of the list for personal names, or 0
    std::u16string explanation;   // of the first reading's record
    std::vector<WordUse> words;   // the most useful first
    bool wordsAvailable = false;  // false when the word dictionary could not be read
    bool wordsPending = false;    // the words index must be made first (kNotReady)

    // "풍류 악, 즐길 락, 낙, 좋아할 요": each reading after its 대표훈.
    std::u16string ReadingsText() const;
};

// The card of c (any code of it, or a variant the table holds). False when the dictionary
// does not hold it. words may be null: the card is then made without its words.
bool DescribeCharacter(const CharacterTable& table, char32_t c, HanjaWordIndex* words,
                       CharacterInfo& info);

// One hanja of a word read by itself: the character, the syllable of the word it stands for,
// and that reading's 대표훈 (學校 학교: 學 배울 학, 校 학교 교).
struct WordCharacter {
    std::u16string hanja;
    std::u16string reading;
    std::u16string gloss;
};

// Reads form character by character against word (its Hangul), from the hanja dictionary.
// The reading of a character is the word's syllable at its place when one of the character's
// codes reads so (also under the initial-sound rule), else the character's first reading.
std::vector<WordCharacter> ReadByCharacter(const CharacterTable& table, const std::u16string& word,
                                           const std::u16string& form);
// "學 배울 학 · 校 학교 교".
std::u16string ReadByCharacterText(const std::vector<WordCharacter>& characters);

}  // namespace soldaon
