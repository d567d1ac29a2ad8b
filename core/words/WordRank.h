// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/DictionaryFiles.h"

// How common each word form of the shipped word dictionary is, read from the side table
// WordRank.txt beside the dictionaries (the word dictionary's own files stay as the pages read
// them). A list of words (a character's words, the forms of one reading, the find field, a
// text reader's guesses) orders by it, the higher score first.
//
// WordRank.txt is UTF-8: a first line beginning with "#", then one line per word record,
// "word<TAB>form<TAB>score", the word in Hangul, the form in unified ideographs, the score a
// whole number from 0 to kMaxScore, and a fourth field "n" for a spelling against the
// initial-sound rule that the dictionary keeps because the form has no standard spelling
// beside it (녀성미): the word record has no field of its own for it. The builder makes it from the
// table's candidate order, the words of hunspell-ko, word counts of Korean documentation, the
// characters' lists and the word's length (docs/data.md).
//
// Load reads the whole file once and closes it; the object then holds a sorted table of
// 64-bit keys (about 16 bytes a word) and no file.
namespace soldaon {

class WordRank {
  public:
    static constexpr const char16_t* kFileName = dictionary_files::kWordRank.entry;
    static constexpr int kMaxScore = 2000;
    static constexpr std::string_view kNonStandardMark = "n";

    // Reads installDir's WordRank.txt (installDir as DictionaryPath takes it). False when the
    // file is missing or a line is malformed; the object is then empty.
    bool Load(const std::u16string& installDir);
    // Reads the text of such a file; false (and empty) when a line is malformed.
    bool Parse(std::string_view text);

    // The score of form (hanja, either code of a character) read word; -1 for a pair the
    // table does not hold, such as a word the user registered.
    int Score(std::u16string_view form, std::u16string_view word) const;

    // The table of installDir, loaded on the first call for that folder and shared by every
    // caller of the process afterwards (an empty table when the folder has none). Safe to call
    // from several threads.
    static std::shared_ptr<const WordRank> Shared(const std::u16string& installDir);

    // Whether the table marks form read word as a spelling against the initial-sound rule.
    bool IsNonStandard(std::u16string_view form, std::u16string_view word) const;

    // How widely character c (unified) is used: the number of the table's words holding it
    // whose score is at least kCommonScore (0 for a character no such word holds).
    static constexpr int kCommonScore = 1100;
    int32_t CommonWordsWith(char32_t c) const;

    bool empty() const { return scores_.empty(); }
    size_t size() const { return scores_.size(); }

  private:
    static uint64_t KeyOf(std::u16string_view unifiedForm, std::u16string_view word);

    std::vector<std::pair<uint64_t, int16_t>> scores_;  // sorted by key
    std::vector<std::pair<char32_t, int32_t>> common_;  // sorted by character
    std::vector<uint64_t> nonStandard_;                 // keys, sorted
};

}  // namespace soldaon
