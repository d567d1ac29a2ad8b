// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/words/WordDictionary.h"

// The words of the word dictionary that use a hanja, found through an index of their own.
//
// Files (HanjaWordFiles.h: where they are, and how a new index is published): per generation
// a table of the engine with one record per (hanja, word) pair, its index, and the log of the
// changes made since (HanjaWordLog.h).
// - The table: field 0 the hanja in code page 949 (text, width 3; always the unified
//   ideograph's code, so that 樂 read 낙 and read 락 share a key), field 1 the record address
//   of the word's record in WordDic.dat (type 2, int32). Its first record (address 8) is the
//   stamp: an empty hanja and, in field 1, the stamp of the word dictionary (HanjaWordLog::
//   Stamp) when the index was made; then one count record per hanja (the hanja, minus the
//   number of words using it), then the pairs in order of hanja and word address.
// - The index: on field 0 under CompareWideText.
//
// Guarantees:
// - A lookup never reports a word whose form does not hold the hanja: every hit is read back
//   from WordDic.dat and checked.
// - The index follows every change of the dictionary through the log, merged on read: a
//   registration, a deletion or an import does not make it again. It is made again only when
//   missing, unreadable, out of step (a change that was not logged), or when its log has
//   grown past 200,000 changes (folded into a new index). A build reads the dictionary's
//   records in address order.
// - Any number of programs may look up, change and build at once: a build is written under
//   names of its own and published in one step; one build runs at a time, and a program that
//   waited for another's build uses it.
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
    enum class Status {
        kOk,
        kWordsError,  // the word dictionary cannot be read
        kIndexError,  // the index cannot be made or read
        kNotReady,    // the index must be made first, and this object does not make it
    };

    explicit HanjaWordIndex(std::u16string installDir);

    // Whether a lookup that finds the index missing or out of step makes it (the default) or
    // reports kNotReady at once, for a caller that must not wait (the user-interface thread,
    // which has it made on a worker: Rebuild, or Ensure).
    void SetBuildsWhenNeeded(bool builds) { builds_ = builds; }

    // A build reads the dictionary's records in runs of this many, each under the shared lock
    // of an opening of its own, so that a change waiting for the lock goes in between two runs
    // instead of waiting for the whole read.
    static constexpr size_t kDefaultReadRun = 65536;
    void SetReadRun(size_t records) { readRun_ = records == 0 ? 1 : records; }

    // The words whose form uses c (at any of its codes), the commonest first (WordRank), in
    // the order of OrderWordsWith (WordsWithOrder.h).
    Status WordsWith(char32_t c, std::vector<WordUse>& words);
    // For each character, the number of words using it, from the index and its log alone (all
    // 0 when the index is missing or cannot be opened). For ranking: the counts are read once
    // and kept until this object builds the index or Forget() is called.
    std::vector<int32_t> CountsWith(const std::vector<char32_t>& characters) const;
    void Forget() const { countsLoaded_ = false; }
    // Makes the index when it is missing, out of step or its log is to be folded (whatever
    // SetBuildsWhenNeeded says).
    Status Ensure();
    // Makes the index files again from the word dictionary.
    Status Rebuild();

  private:
    struct Opened;
    // Opens the current generation when it is in step with stamp.
    bool OpenCurrent(int32_t stamp, Opened& opened) const;
    // Makes the index, unless (without force) another program made it in step meanwhile. The
    // dictionary is read in runs (SetReadRun), each under its shared lock; a run that finds it
    // changed since the first (its stamp) starts the read again, and after kReadRestarts such
    // starts the rest is read under one lock. The lock is let go before the files are written.
    Status Build(bool force);
    static constexpr int kReadRestarts = 3;
    enum class PairsRead { kRead, kChanged, kFailed };
    // Every (hanja, word) pair of the dictionary open in words, whose stamp is stamp, each
    // hanja once per word, the records read in the order they lie in WordDic.dat; between
    // two runs of records words is closed and opened again when letGo. kChanged leaves words
    // open on the dictionary as it now is.
    PairsRead ReadPairs(WordDictionary& words, int32_t stamp, bool letGo,
                        std::vector<std::pair<uint16_t, int32_t>>& pairs) const;

    std::u16string installDir_;
    WordDictionaryPaths wordPaths_;
    bool builds_ = true;
    size_t readRun_ = kDefaultReadRun;
    mutable std::unordered_map<uint16_t, int32_t> counts_;
    mutable bool countsLoaded_ = false;
};

}  // namespace soldaon
