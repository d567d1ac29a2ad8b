// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "core/words/WordDictionary.h"

// The word actions both side-by-side programs time, on a dictionary folder of this project
// (paths) and an SQLite database (a path): each opens, acts and closes, as the pages do.
// A registration stores the sample's NewForm, which no entry of the lists has, so that the
// entry can be found again and deleted.
namespace soldaon::bench::sides {

// The hanja form registered with a sample word: one 一 per syllable.
std::u16string NewForm(const std::u16string& word);

// The entries of word through an open dictionary, each read whole: their number, or -1.
int LookUp(WordDictionary& d, const std::u16string& word);

// Ours: adds word with NewForm (synced: through WordDictionary, which syncs the three files;
// unsynced: the same engine steps without the syncs); the position of that entry (the first
// of its word's run), or -1; deletes the entry at position.
bool Add(const WordDictionaryPaths& paths, const std::u16string& word, bool synced);
int32_t PositionOfNew(const WordDictionaryPaths& paths, const std::u16string& word);
bool Delete(const WordDictionaryPaths& paths, int32_t position, bool synced);

// SQLite: adds word with NewForm and returns its row id, or -1; deletes a row.
int64_t SqliteAdd(const std::string& database, const std::u16string& word, bool synced);
bool SqliteDelete(const std::string& database, int64_t row, bool synced);

}  // namespace soldaon::bench::sides
