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
// and its memo address is a block of the memo file whose text begins with a form of one
// hanja per syllable and an "@". The text is read along its chain of whole blocks inside the
// memo file; where the chain breaks (a link off the file or off a block boundary, a loop) or
// the text passes 511 bytes, the entry is kept with the text read up to there, cut after its
// last whole character, and listed as cut. Every slot is looked at, wherever the free chain
// and the index say it is (they may be the broken part); a freed slot's first bytes hold a
// link, so it never reads as a word. Slots that hold a word or that the index names, and
// cannot be kept, are listed as lost.
//
// Every read and write is checked. A file that exists and cannot be read whole stops the
// repair before anything is written (status kTableError, kIndexError or kMemoError): what
// cannot be read cannot be kept, so nothing that holds it is replaced. A missing index or
// memo file is read as empty (every text is then lost, and listed).
//
// Steps, each safe to stop: the new files are written beside the old ones (WordDic-new.*),
// through the engine, synced, read back and salvaged again, which must give the same entries;
// copies of the old files as they were read are kept under second names (WordDic-broken.*,
// or WordDic-broken2.* and so on when those exist), each read back whole and compared; then
// the new contents replace the old in the dictionary's own files in one change under the
// rollback journal, read back before the change is committed, and the new files are removed.
// A stop or a failure anywhere leaves the old dictionary or the new one, never a mixture.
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
        // kOk; kBusy; kRecoveryFailed; kTableError, kIndexError, kMemoError: that file could
        // not be read whole, and nothing was changed; kWriteFailed: the new dictionary or the
        // copies of the old one could not be written or read back, and the dictionary was
        // left as it was.
        WordStatus status = WordStatus::kOk;
        int32_t kept = 0;       // entries in the new dictionary, the cut ones included
        std::vector<Lost> cut;  // entries kept with the part of their text that could be read
        std::vector<Lost> lost;
        std::string
            keptAs;  // the device path the old table was kept under, e.g. …\WordDic-broken.dat
    };

    static Outcome Run(const WordDictionaryPaths& paths,
                       std::chrono::milliseconds lockWait = WordDictionary::kDefaultLockWait);
    // What the repair tells the user: for a repair that was done, how many entries were kept
    // (and of them cut) and lost, and the name the old files were kept under; for one that
    // was not, why, and that the dictionary was not changed.
    static std::u16string Report(const Outcome& outcome);

    static constexpr char16_t kTextCut[] = u"뜻풀이가 끊겨 읽을 수 있는 앞부분만 살렸습니다";
};

}  // namespace soldaon
