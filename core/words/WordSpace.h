// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/words/WordDictionaryPaths.h"

namespace soldaon {

// The disk space one addition to the word dictionary takes while it is made, so that a
// registration the system refused can say how much it needs.
//
// An addition puts its entry into the flat index at the word's place: every entry after it
// moves, and the rollback journal first keeps what undoing the move needs (a check value and
// the bytes that leave each 512-byte unit, about 4.5 % of the range). An addition near the
// start of a large dictionary therefore needs about a twentieth of the index's size free, one
// near the end next to nothing. The estimate counts that, the new entry, record and text
// blocks (in the files and in the journal), the journal's own records, and a file-system block
// per file.
class WordSpace {
  public:
    // Bytes of free space the addition of word with a memo text of textBytes needs; the index
    // is read at the few entries a binary search for the word's place looks at. An index that
    // cannot be read counts as moving whole.
    static int64_t ForAddition(const WordDictionaryPaths& paths, std::u16string_view word,
                               int64_t textBytes);
    // Bytes free to this program in the folder of devicePath, or -1 when not known.
    static int64_t Available(const std::string& devicePath);
    // The line a refused registration adds to its message: the space needed and, when known
    // (available >= 0), the space left, e.g. "이 등록에는 저장 공간이 약 4.5MB 필요합니다
    // (남은 공간 1.2MB)."
    static std::u16string NeedLine(int64_t needed, int64_t available);
    // The message of an addition of (word, form, explanation) that the system refused
    // (WordStatus::kWriteFailed): the status's own text, then NeedLine on a second line.
    static std::u16string WriteFailedMessage(const WordDictionaryPaths& paths,
                                             std::u16string_view word, std::u16string_view form,
                                             std::u16string_view explanation);
    // A size in the units of NeedLine: "812KB", "4.5MB", "1.2GB" (rounded up).
    static std::u16string SizeText(int64_t bytes);
};

}  // namespace soldaon
