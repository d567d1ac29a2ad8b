#include "bench/support/WordLookup.h"

#include "index/Compare.h"
#include "store/DbTable.h"

namespace soldaon::bench {

int32_t LookUpWord(const std::string& tablePath, const std::string& indexPath,
                   const std::string& key) {
    DbTable table(tablePath, 2);
    DbField* word = table.AddField(1, 15);
    table.AddField(9, 1);
    if (word == nullptr || table.Open() != 0) return -1;
    if (table.AttachIndex(indexPath, 0, 15, word->Value(), CompareWideText) != 0) return -1;
    DbIndex* index = table.Index(0);
    int32_t first = -1;
    int32_t last = -1;
    index->FindRange(reinterpret_cast<const uint8_t*>(key.data()), static_cast<int32_t>(key.size()),
                     first, last);
    int32_t read = 0;
    for (int32_t p = first; p >= 0 && p <= last; ++p) {
        table.GotoRec(index->ReadEntry(p));
        if (word->GetText() == key) ++read;
    }
    table.Close();
    return read;
}

}  // namespace soldaon::bench
