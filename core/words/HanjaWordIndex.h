// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/words/WordDictionary.h"

// The words of the word dictionary that use a hanja, found through an index of their own.
//
// Files, beside the dictionaries (in the installation directory, or in the user's cache
// folder "$XDG_CACHE_HOME/soldaon" when that directory cannot be written):
// - WordHanja.dat, a table of the engine with one record per (hanja, word) pair: field 0 the
//   hanja in code page 949 (text, width 3; always the unified ideograph's code, so that 樂
//   read 낙 and read 락 share a key), field 1 the record address of the word's record in
//   WordDic.dat (type 2, int32). Its first record (address 8) is the stamp: an empty hanja
//   and, in field 1, a fingerprint of the word dictionary's files (sizes, modification times,
//   record count) when the index was made.
// - WordHanja.idx, its index on field 0 under CompareWideText.
//
// Guarantees:
// - A lookup never reports a word whose form does not hold the hanja: every hit is read back
//   from WordDic.dat and checked.
// - The files are made again when missing, unreadable or stamped for other word dictionary
//   files (a registration or a deletion changes the stamp). They are written under names of
//   their own and renamed into place, so that a program stopped while building leaves the
//   old files or none, never half of new ones.
// - Every file is closed before a call returns; the word dictionary is read under its shared
//   lock.
namespace soldaon {

struct WordUse {
    std::u16string word;  // Hangul
    std::u16string form;  // hanja, as stored
    std::u16string explanation;
};

class HanjaWordIndex {
  public:
    enum class Status { kOk, kWordsError, kIndexError };

    explicit HanjaWordIndex(std::u16string installDir);

    // The words whose form uses c (at any of its codes), the commonest first (WordRank); words
    // the rank table does not hold after, the shorter word first, then the word of commoner
    // characters (by how many words use each), then the word with c nearer its start. Makes
    // the index first when it is missing or stale.
    Status WordsWith(char32_t c, std::vector<WordUse>& words);
    // For each character, the number of words using it, from the index alone (all 0 when the
    // index is missing or cannot be opened; a stale index gives its counts). For ranking: the
    // counts are read once and kept until this object rebuilds the index.
    std::vector<int32_t> CountsWith(const std::vector<char32_t>& characters) const;
    // Makes the index files again from the word dictionary.
    Status Rebuild();

    // Where the index files are.
    const std::string& tablePath() const { return tablePath_; }
    const std::string& indexPath() const { return indexPath_; }

  private:
    Status Ensure(WordDictionary& words);
    Status Build(WordDictionary& words, const std::string& tablePath, const std::string& indexPath);
    int32_t Stamp(const WordDictionary& words) const;
    bool PlaceIn(const std::string& folderDevicePath);

    std::u16string installDir_;
    WordDictionaryPaths wordPaths_;
    std::string tablePath_;
    std::string indexPath_;
    mutable std::unordered_map<uint16_t, int32_t> counts_;
    mutable bool countsLoaded_ = false;
};

}  // namespace soldaon
