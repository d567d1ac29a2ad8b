// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "index/DbIndex.h"
#include "store/RecordSchema.h"

namespace soldaon {

// The layout of the word dictionary, declared the same way by every user of its files (the
// store, the builder, the checker, the benchmarks and the tests): the record of WordDic.dat,
// the key of WordDic.idx, the block size of WordDic.mem and what its texts may hold.
// docs/file-formats.md shows the resulting bytes.
struct WordSchema {
    enum Field : int {
        kWord = 0,  // the Korean word, code page 949, zero-padded
        kText,      // memo address of the entry's text: hanja form "@" explanation
        kFieldCount
    };
    static constexpr FieldSpec kFields[kFieldCount] = {
        {FieldType::kText, 15},
        {FieldType::kMemo, 1},
    };
    static constexpr RecordSchema kRecord{kFields};

    // WordDic.idx keys on the whole word field.
    static constexpr Field kIndexField = kWord;
    static constexpr int kKeyOffset = kRecord.Offset(kIndexField);
    static constexpr int kKeyLength = kRecord.Length(kIndexField);
    static constexpr int kEntrySize = kKeyLength + DbIndex::kAddressSize;

    static constexpr int32_t kMemoBlockSize = 32;
    // The word field's bytes; a word leaves at least one zero byte after it.
    static constexpr int kWordFieldBytes = kRecord.Length(kWord);
    static constexpr int kMaxWordBytes = kWordFieldBytes - 1;
    // A text before its terminating zero.
    static constexpr int kMaxTextBytes = 511;
    // A word of the dictionary has this many Hangul syllables.
    static constexpr int kMinSyllables = 2;
    static constexpr int kMaxSyllables = 7;
};

}  // namespace soldaon
