// SPDX-License-Identifier: MIT
#include "bench/support/WordTableFixture.h"

#include "bench/support/WordGenerator.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "platform/ByteOrder.h"
#include "platform/File.h"
#include "store/DbTable.h"

namespace soldaon::bench {

bool WordTableFixture::Build(const std::string& folder, int32_t count, uint64_t seed) {
    tablePath_ = folder + "/WordDic.dat";
    indexPath_ = folder + "/WordDic.idx";
    words_.clear();
    // Emptying this matters when Build runs again: the resize below then zeroes every byte, where
    // kept bytes would show up behind shorter words.
    unsorted_.clear();
    {
        File empty;  // a zero-length file opens as an empty table
        if (!empty.Create(tablePath_)) return false;
    }
    WordGenerator generator(seed);
    words_.reserve(static_cast<size_t>(count));
    {
        DbTable table(tablePath_, WordSchema::kFieldCount);
        WordSchema::kRecord.DeclareIn(table);
        DbField* word = table.Field(WordSchema::kWord);
        DbField* memo = table.Field(WordSchema::kText);
        if (word == nullptr || memo == nullptr || table.Open() != 0) return false;
        for (int32_t k = 0; k < count; ++k) {
            words_.push_back(generator.Next());
            table.ClearRec();
            word->SetText(words_.back());
            memo->SetInt32(0);
            // Each record must land right after the one before: addresses 8, 27, 46 for k = 0, 1,
            // 2. The index entries below are computed from this formula, not read back, so any
            // other address stops the build.
            if (table.AddRec() != DbTable::kHeaderSize + k * kRecordSize) return false;
        }
        table.Close();
    }
    // The entries in record order, as a rebuild appends them before it sorts.
    unsorted_.resize(static_cast<size_t>(count) * WordSchema::kEntrySize);
    for (int32_t k = 0; k < count; ++k) {
        uint8_t* entry = unsorted_.data() + static_cast<size_t>(k) * WordSchema::kEntrySize;
        const std::string& w = words_[static_cast<size_t>(k)];
        for (size_t i = 0; i < w.size(); ++i) entry[i] = static_cast<uint8_t>(w[i]);
        // The word has at most 14 bytes, so the zeros from the resize pad it to 15, and the
        // record's address follows. For k = 2 that address is 8 + 2 × 19 = 46.
        StoreI32(entry + kWordWidth, DbTable::kHeaderSize + k * kRecordSize);
    }
    DbTable table(tablePath_, WordSchema::kFieldCount);
    WordSchema::kRecord.DeclareIn(table);
    DbField* word = table.Field(WordSchema::kWord);
    if (table.Open() != 0) return false;
    (void)File::Remove(indexPath_);  // the index is made again from the table when missing
    if (table.AttachIndex(indexPath_, 0, WordSchema::kKeyLength, word->Value(), CompareWideText) !=
        0) {
        return false;
    }
    // Attaching alone does not prove that the rebuild took in every record, so the entry count
    // must match too.
    bool ok = table.Index(0)->EntryCount() == count;
    table.Close();
    return ok;
}

}  // namespace soldaon::bench
