// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "core/words/WordDictionary.h"

namespace soldaon::bench {

// Adding and deleting one word entry with the engine steps that WordDictionary::AddEntry and
// DeleteEntry take (AddText, AddRec, InsertEntry; DelRec, DelText), under the same exclusive
// lock on the table, but without putting the files on the disk at the end: the engine's
// writes are handed to the system only, as SQLite's are with PRAGMA synchronous=OFF.
// Each call opens the dictionary and closes it again.
class UnsyncedWordChanges {
  public:
    // The record address of the new entry, or -1.
    static int32_t Add(const WordDictionaryPaths& paths, const std::u16string& word,
                       const std::u16string& form, const std::u16string& explanation);
    // Deletes the entry at index position p.
    static bool Delete(const WordDictionaryPaths& paths, int32_t position);
};

}  // namespace soldaon::bench
