// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "core/words/WordDictionary.h"
#include "core/words/WordDictionaryPaths.h"
#include "core/words/WordStatus.h"

namespace soldaon {

// Gives back the space that deletions leave in the word dictionary: the table without free
// slots, its records in the index's order, and the memo file without free blocks, its texts
// in the same order, with the index rebuilt for the new addresses. The entries stay as they
// were, word for word and text for text.
//
// Steps, each safe to stop:
// - under the dictionary's lock, taken exclusively, and after a change left unfinished is
//   undone, files that are broken (WordSoundness.h) are refused: they need a repair;
// - the compact files are made beside the dictionary (WordDic-compact.*): the table and index
//   copied and packed by the engine (DbTable::Pack), every text copied into a new memo file in
//   the packed order, and each record given its text's new address (UpdateRec); they are
//   synced and read back;
// - their contents then replace the dictionary's in one change under the rollback journal
//   (WordDic.jnl, RollbackJournal.h), read back before the change is committed;
// - the compact files are removed.
// A stop, a power cut or a failure anywhere leaves the old dictionary or the compact one.
// The words-with index, which names records by address, is not told of the change: its stamp
// no longer matches the dictionary's, and the next lookup makes it again (HanjaWordLog.h).
//
// Nothing throws.
class WordCompactor {
  public:
    // The dictionary's three file lengths.
    struct Sizes {
        int64_t table = 0;
        int64_t index = 0;
        int64_t memo = 0;
        [[nodiscard]] int64_t Total() const { return table + index + memo; }
    };
    struct Outcome {
        // kOk (compacted, or nothing to give back); kBusy; kRecoveryFailed; kDamaged: the
        // files are broken and nothing was changed; kTableError, kIndexError, kMemoError: that
        // file could not be read, and nothing was changed; kWriteFailed: the compact files or
        // the change could not be written, and the dictionary was left as it was.
        WordStatus status = WordStatus::kOk;
        bool compacted = false;  // false: no slot and no block was free
        int32_t words = 0;
        Sizes before;
        Sizes after;
    };

    // The side files' names: the dictionary's with "-compact" before the extension.
    static WordDictionaryPaths SidePaths(const WordDictionaryPaths& paths);

    static Outcome Run(const WordDictionaryPaths& paths,
                       std::chrono::milliseconds lockWait = WordDictionary::kDefaultLockWait);
    // What the user is told: the sizes before and after, or why nothing was changed.
    static std::u16string Report(const Outcome& outcome);
};

}  // namespace soldaon
