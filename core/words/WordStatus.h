// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/Status.h"

namespace soldaon {

// The outcome of an action on the word dictionary. The store never shows anything itself;
// the pages and the command-line tool turn a status into the user's message with
// WordStatusText (or ShowWordStatus), so that each of them decides what it reports.
enum class WordStatus {
    kOk,
    kBusy,             // another program held the dictionary for the whole wait
    kTableError,       // WordDic.dat cannot be opened
    kIndexError,       // WordDic.idx can be neither opened nor created, or an entry was not added
    kMemoError,        // WordDic.mem cannot be opened
    kNotOpen,          // the dictionary, or the part the operation needs, is not open
    kReadOnly,         // a change on a dictionary opened for reading
    kBadPosition,      // no entry at that index position
    kBadText,          // an entry's text has no "@" or cannot be read
    kBadWord,          // a word that is empty or does not fit the 14 bytes of a word
    kTextTooLong,      // a memo text longer than 511 bytes
    kMemoWriteFailed,  // AddText failed; nothing was added
    kAddRecFailed,     // AddRec gave no record address; nothing was added
    kDeleteFailed,     // DelRec refused the record; nothing was deleted
    kSyncFailed,       // the change is made but could not be confirmed on the disk
    kWriteFailed,      // the system refused a write or a sync of the change; it is not made
    kDamaged,          // a change refused: the files it relies on are broken (repair them)
    kRecoveryFailed,   // a change left unfinished could not be undone
};

// The outcome of an action with the failure beneath it: for a failure that a file operation
// caused, the engine's code, the system's errno and the file (cause); a success otherwise.
// It converts to and from WordStatus, so that a caller that only tells outcomes apart keeps
// doing so, and one that tells the user why keeps the result whole.
struct WordResult {
    WordStatus status = WordStatus::kOk;
    Status cause;

    WordResult() = default;
    WordResult(WordStatus s) : status(s) {}  // NOLINT: a status is a result without a cause
    WordResult(WordStatus s, Status c) : status(s), cause(std::move(c)) {}
    operator WordStatus() const { return status; }  // NOLINT: the outcome alone
};

// The message for a status, or the empty text for the statuses the pages handle without one
// (kOk, kBadPosition, kBadText, kNotOpen). code is the value AddRec returned, for
// kAddRecFailed ("AddRec Error #: %d").
std::u16string WordStatusText(WordStatus status, int32_t code = 0);

// The bare name of the word dictionary's file a kTableError, kIndexError or kMemoError
// concerns ("WordDic.dat", "WordDic.idx", "WordDic.mem"); empty for any other status.
std::u16string WordFileOf(WordStatus status);

// Shows WordStatusText(result.status, code) with ShowNoticeText when it is not empty, with the
// file and the system's reason of the cause on a line below (WithFailureDetail).
void ShowWordStatus(const WordResult& result, int32_t code = 0);

}  // namespace soldaon
