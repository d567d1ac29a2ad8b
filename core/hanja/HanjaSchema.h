// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/app/DictionaryFiles.h"
#include "index/DbIndex.h"
#include "store/RecordSchema.h"

namespace soldaon {

// The layout of the hanja dictionary, declared the same way by every user of its files (the
// store, the builder, the checker, the benchmarks and the tests): the record of HanjaDic.dat,
// the keys of its three indexes, the block size of HanjaDic.mem and what its texts may hold.
// docs/file-formats.md shows the resulting bytes.
struct HanjaSchema {
    // The record's fields, in order. The texts are code page 949, zero-terminated.
    enum Field : int {
        kReading = 0,  // one Hangul syllable
        kHanja,        // the hanja itself, one two-byte character
        kRadical,      // radical index in decimal, "0" to kRadicalCount - 1
        kRemaining,    // remaining strokes in decimal
        kTotal,        // total strokes in decimal
        kMeaning,      // memo address of the meaning text: gloss "@" explanation
        kFieldCount
    };
    static constexpr FieldSpec kFields[kFieldCount] = {
        {FieldType::kText, 3}, {FieldType::kText, 3}, {FieldType::kText, 4},
        {FieldType::kText, 3}, {FieldType::kText, 3}, {FieldType::kMemo, 1},
    };
    static constexpr RecordSchema kRecord{kFields};

    // The field each index keys on: HanjaDic1.idx the reading, HanjaDic2.idx the radical
    // index, HanjaDic3.idx the total strokes. Each key is its field's whole value.
    static constexpr int kIndexCount = 3;
    static constexpr Field kIndexFields[kIndexCount] = {kReading, kRadical, kTotal};
    static constexpr int KeyOffset(int index) { return kRecord.Offset(kIndexFields[index]); }
    static constexpr int KeyLength(int index) { return kRecord.Length(kIndexFields[index]); }
    static constexpr int EntrySize(int index) { return KeyLength(index) + DbIndex::kAddressSize; }

    // The files, named as they are appended to the installation folder: the table, its memo
    // file and the index of each kIndexFields entry.
    static constexpr const char16_t* kTableFile = dictionary_files::kHanjaTable.entry;
    static constexpr const char16_t* kMemoFile = dictionary_files::kHanjaMemo.entry;
    static constexpr const char16_t* kIndexFiles[kIndexCount] = {
        dictionary_files::kHanjaIndexes[0].entry, dictionary_files::kHanjaIndexes[1].entry,
        dictionary_files::kHanjaIndexes[2].entry};

    static constexpr int32_t kMemoBlockSize = 32;
    // A meaning text before its terminating zero; the search reads it into one more byte.
    static constexpr int kMaxMeaningBytes = 255;

    // The entries of the radical table; a record's radical index is below this.
    static constexpr int kRadicalCount = 234;
};

}  // namespace soldaon
