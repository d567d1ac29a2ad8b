// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/words/WordDictionary.h"

namespace soldaon {

// Makes a sound word dictionary out of a broken one: every entry that can still be read goes
// into new files, which then take the dictionary's names; the old files are kept beside them.
//
// An entry can be read when its slot holds a word of 2 to 7 Hangul syllables (zero-padded)
// and its memo address leads, along a chain of whole blocks inside the memo file without a
// loop, to a text of at most 511 bytes with an "@" whose form has one hanja per syllable. Every
// slot is looked at, wherever the free chain and the index say it is (they may be the broken
// part); a freed slot's first bytes hold a link, so it never reads as a word. Slots that hold
// a word or that the index names, and cannot be read in full, are reported as lost.
//
// Steps, each safe to stop: the new files are written beside the old ones (WordDic-new.*),
// through the engine, and synced; copies of the old files as they were read are kept under
// second names (WordDic-broken.*, or WordDic-broken2.* and so on when those exist); then the
// new contents replace the old in the dictionary's own files in one change under the rollback
// journal, and the new files are removed. A stop anywhere leaves the old dictionary or the
// new one, never a mixture.
//
// Runs with the dictionary locked exclusively, after a hot journal is played back. Nothing
// throws.
class WordRepair {
  public:
    struct Lost {
        int64_t address = 0;  // the slot's record address
        std::u16string word;  // the word, when it could be read
        std::u16string reason;
    };
    struct Outcome {
        WordStatus status = WordStatus::kOk;  // kOk, kBusy, kTableError, kWriteFailed
        int32_t kept = 0;
        std::vector<Lost> lost;
        std::string
            keptAs;  // the device path the old table was kept under, e.g. …\WordDic-broken.dat
    };

    static Outcome Run(const WordDictionaryPaths& paths,
                       std::chrono::milliseconds lockWait = WordDictionary::kDefaultLockWait);
    // What a successful repair tells the user: how many entries were kept and lost, and the
    // name the old files were kept under.
    static std::u16string Report(const Outcome& outcome);
};

}  // namespace soldaon
