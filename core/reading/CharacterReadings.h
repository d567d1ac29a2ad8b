// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

// The readings of each hanja with how many words of the word dictionary read it so: the most
// common reading of a character is the one most words use (樂 is 악 in more words than 락,
// 낙 or 요), which the reading of a character that no word covers takes.
//
// A word's first syllable is written by the initial-sound rule; it is counted under the
// reading the rule was applied to when the character has that reading (노동's 勞 counts for
// 로, 여성's 女 for 녀), so that the counts are of readings, not of spellings. A surname
// reading (金 read 김) is never a character's common reading: names fill the dictionary with
// it, and the surname rule gives it where it belongs.
namespace soldaon {

class CharacterTable;
class WordForms;

struct ReadingUse {
    char16_t syllable = 0;
    int32_t words = 0;   // words of the dictionary that read the character so
    int32_t order = -1;  // the hanja record's place in the reading index, -1 when none
};

class CharacterReadings {
  public:
    // Every record of the table, counted over every entry of forms.
    void Build(const CharacterTable& table, const WordForms& forms);

    // A record: character c (unified) is read syllable (for Build, and for tests).
    void Add(char32_t c, char16_t syllable, int32_t order);
    // One word: the form's characters (unified) read as the word's syllables.
    void Count(std::u16string_view form, std::u16string_view word);
    // Orders each character's readings, most common first; after the Adds and Counts.
    void Finish();

    // The readings of c (unified) most common first; null for a character without records.
    const std::vector<ReadingUse>* Of(char32_t c) const;
    // How many words read c as syllable at a word's start (initial) or inside.
    int32_t WordsWith(char32_t c, char16_t syllable, bool initial) const;

  private:
    // The record reading that syllable stands for, or 0 for none.
    char16_t ReadingOf(const std::vector<ReadingUse>& readings, char16_t syllable,
                       bool initial) const;

    std::unordered_map<char32_t, std::vector<ReadingUse>> readings_;
};

}  // namespace soldaon
