// SPDX-License-Identifier: MIT
#include "bench/support/WordLookup.h"

#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "store/DbTable.h"

namespace soldaon::bench {

int32_t LookUpWord(const std::string& tablePath, const std::string& indexPath,
                   const std::string& key) {
    DbTable table(tablePath, WordSchema::kFieldCount);
    WordSchema::kRecord.DeclareIn(table);
    DbField* word = table.Field(WordSchema::kWord);
    if (word == nullptr || table.Open() != 0) return -1;
    if (table.AttachIndex(indexPath, 0, WordSchema::kKeyLength, word->Value(), CompareWideText) !=
        0)
        return -1;
    DbIndex* index = table.Index(0);
    // Both ends start at -1, so a search that leaves them untouched skips the loop below and gives
    // 0, distinct from the -1 of a failure.
    int32_t first = -1;
    int32_t last = -1;
    if (index->FindRange(reinterpret_cast<const uint8_t*>(key.data()),
                         static_cast<int32_t>(key.size()), first, last) < 0) {
        table.Close();
        return -1;
    }
    int32_t read = 0;
    for (int32_t p = first; p >= 0 && p <= last; ++p) {
        // An index entry gives the record's address, so neighbours in the run may lie far apart in
        // the table.
        if (table.GotoRec(index->ReadEntry(p)) != 0) {
            table.Close();
            return -1;
        }
        // The whole text is compared with key: a record in the run that differs is read but not
        // counted.
        if (word->GetText() == key) ++read;
    }
    table.Close();
    return read;
}

}  // namespace soldaon::bench
