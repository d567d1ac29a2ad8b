// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/words/WordDictionaryPaths.h"
#include "core/words/WordStatus.h"

// The word dictionary seen from the other side: for each hanja form, the words it reads as.
// The dictionary's own index is by Hangul; reading a text needs the form first, so Load reads
// every record once (under the dictionary's shared lock, through WordDictionary) and keeps
// the forms in memory, keyed by their unified ideographs (core/hanja/HanjaCodes.h), so that a
// form typed with a compatibility ideograph finds the same words.
//
// Only entries whose form is all hanja and has one character per syllable of the word are
// kept: those are the ones whose reading can be set over the form character by character.
//
// The forms lie in one sorted array with their texts in one buffer: a lookup is a binary
// search, and Narrow() lets a caller extend a form one character at a time, stopping as soon
// as no form starts so.
namespace soldaon {

struct FormReading {
    std::u16string_view reading;  // the word, Hangul, one syllable per character of the form
    int32_t address = -1;         // the record address in WordDic.dat
    int32_t position = 0;         // the entry's place in the word index (the dictionary's order)
};

class WordForms {
  public:
    // The entries whose forms start with a prefix: [first, last) in the sorted array.
    struct Range {
        size_t first = 0;
        size_t last = 0;
        bool empty() const { return first == last; }
    };

    // Reads every entry of the dictionary at paths. On failure the table is empty.
    WordStatus Load(const WordDictionaryPaths& paths);

    // Adds one entry (for the loader and for tests on a table of their own); false, and
    // nothing added, when the form does not fit the reading. Entries added after Load or the
    // last Seal are found once Seal has sorted them.
    bool Add(std::u16string_view form, std::u16string_view reading, int32_t address,
             int32_t position);
    void Seal();

    // Every entry.
    Range All() const { return {0, entries_.size()}; }
    // The entries of within whose forms have prefix as their first prefix.size() characters
    // (within being a range whose forms all share prefix's first prefix.size() - 1).
    Range Narrow(Range within, std::u16string_view prefix) const;
    // The readings of exactly form (unified ideographs), in the dictionary's order; empty when
    // no entry has that form.
    std::vector<FormReading> Find(std::u16string_view unifiedForm) const;
    // The entries of a range whose form is exactly length characters long, in the
    // dictionary's order (for a range from Narrow with a prefix of that length).
    std::vector<FormReading> Exact(Range range, size_t length) const;

    size_t EntryCount() const { return entries_.size(); }
    size_t LongestForm() const { return longest_; }
    std::u16string_view FormAt(size_t entry) const;
    FormReading ReadingAt(size_t entry) const;

  private:
    struct Entry {
        uint32_t text = 0;  // the form's place in text_; the reading follows it
        uint32_t length = 0;
        int32_t address = -1;
        int32_t position = 0;
    };

    std::u16string text_;
    std::vector<Entry> entries_;
    size_t sorted_ = 0;  // entries_[0, sorted_) are in order
    size_t longest_ = 0;
};

}  // namespace soldaon
