// SPDX-License-Identifier: MIT
#include "bench/peers/WordSides.h"

#include <benchmark/benchmark.h>

#include "bench/peers/SqliteWords.h"
#include "bench/peers/UnsyncedWordChanges.h"

namespace soldaon::bench::sides {

// One 一 for each UTF-16 unit, which is one per Hangul syllable: 학교 gives 一一.
std::u16string NewForm(const std::u16string& word) {
    return std::u16string(word.size(), u'一');
}

int LookUp(WordDictionary& d, const std::u16string& word) {
    int32_t first = -1;
    int32_t last = -1;
    if (d.FindWord(word, first, last) != WordStatus::kOk) return -1;
    int n = 0;
    // Both ends belong to the run, so 4 to 6 counts three entries. A first still at -1 skips the
    // loop and gives 0, which keeps a word without entries apart from the -1 of a failure.
    for (int32_t p = first; p >= 0 && p <= last; ++p) {
        WordEntry entry;
        if (d.EntryAt(p, entry) != WordStatus::kOk) return -1;
        // Keeps the compiler from dropping the read as unused, since only the count is returned.
        benchmark::DoNotOptimize(entry.form.data());
        ++n;
    }
    return n;
}

bool Add(const WordDictionaryPaths& paths, const std::u16string& word, bool synced) {
    if (!synced) return UnsyncedWordChanges::Add(paths, word, NewForm(word), u"") >= 0;
    WordDictionary d(paths);
    return d.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) ==
               WordStatus::kOk &&
           d.AddEntry(word, NewForm(word), u"") == WordStatus::kOk;
}

int32_t PositionOfNew(const WordDictionaryPaths& paths, const std::u16string& word) {
    WordDictionary d(paths);
    if (d.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) != WordStatus::kOk) {
        return -1;
    }
    int32_t first = -1;
    int32_t last = -1;
    WordEntry entry;
    // Only the first entry of the run is compared. If its form is not NewForm the answer is -1, so
    // a caller does not go on to delete an entry of the dictionary's own.
    if (d.FindWord(word, first, last) != WordStatus::kOk || first < 0 ||
        d.EntryAt(first, entry) != WordStatus::kOk || entry.form != NewForm(word)) {
        return -1;
    }
    return first;
}

// The position counts index entries, so it should come from PositionOfNew with no other change in
// between.
bool Delete(const WordDictionaryPaths& paths, int32_t position, bool synced) {
    if (!synced) return UnsyncedWordChanges::Delete(paths, position);
    WordDictionary d(paths);
    return d.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) ==
               WordStatus::kOk &&
           d.DeleteEntry(position) == WordStatus::kOk;
}

int64_t SqliteAdd(const std::string& database, const std::u16string& word, bool synced) {
    SqliteWords db;
    // A failed open and a failed insert both give -1. The connection lasts for this one call and
    // ends with db.
    return db.Open(database, synced) ? db.Add(word, NewForm(word), u"") : -1;
}

bool SqliteDelete(const std::string& database, int64_t row, bool synced) {
    SqliteWords db;
    return db.Open(database, synced) && db.Delete(row);
}

}  // namespace soldaon::bench::sides
