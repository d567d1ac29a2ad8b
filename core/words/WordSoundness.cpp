// SPDX-License-Identifier: MIT
#include "core/words/WordSoundness.h"

#include <cstdint>

#include "core/words/WordSchema.h"
#include "platform/ByteOrder.h"
#include "platform/File.h"
#include "store/MemoFile.h"
#include "store/TableProbe.h"

namespace soldaon {

namespace {

// Judges the dictionary from its files without changing them, in order of severity. The table is
// probed first because its record count is the yardstick for the other two files. A bad table or
// memo file ends the inspection as broken, so a stale index is reported only once those have
// passed.
constexpr int64_t kEntrySize = WordSchema::kEntrySize;
constexpr int64_t kBlockSize = WordSchema::kMemoBlockSize;

bool ReadI32At(File& file, int64_t at, int64_t& value) {
    uint8_t bytes[4];
    if (file.Seek(at, File::Origin::kBegin) != at || file.Read(bytes, 4) != 4) return false;
    value = LoadI32(bytes);
    return true;
}

bool IsBlock(int64_t at, int64_t length) {
    return at >= MemoFile::kHeaderSize && (at - MemoFile::kHeaderSize) % kBlockSize == 0 &&
           at + kBlockSize <= length;
}

bool SoundMemo(const std::string& path, int64_t records) {
    File memo;
    if (!memo.OpenReadOnly(path)) return false;
    const int64_t length = memo.Length();
    int64_t head = 0;
    if (length < MemoFile::kHeaderSize || (length - MemoFile::kHeaderSize) % kBlockSize != 0 ||
        !ReadI32At(memo, 0, head)) {
        return false;
    }
    const int64_t blocks = (length - MemoFile::kHeaderSize) / kBlockSize;
    // Every record names a text of at least one block.
    if (records > blocks) return false;
    // A head equal to the file length means an empty free chain, so there is nothing to walk.
    if (head == length) return true;
    if (!IsBlock(head, length)) return false;
    int64_t walked = 0;
    for (int64_t block = head; block != 0; ++walked) {
        // The count bounds a looping chain: with 3 blocks, a fourth step fails, while a chain
        // through all 3 ends on its zero link first. The read replaces block with its link.
        if (walked >= blocks || !IsBlock(block, length) || !ReadI32At(memo, block, block)) {
            return false;
        }
    }
    // Free blocks cannot also hold texts: 8 records and 3 free blocks do not fit in 10.
    return records + walked <= blocks;
}

}  // namespace

WordSoundness::Finding WordSoundness::Inspect(const WordDictionaryPaths& paths, bool withMemo) {
    const TableProbe::Result table =
        TableProbe::Probe(paths.table, WordSchema::kRecord.RecordSize());
    if (table.state != TableProbe::State::kSound) return {Verdict::kBroken, paths.table};
    const int64_t count = table.recordCount;
    if (withMemo && !SoundMemo(paths.memo, count)) return {Verdict::kBroken, paths.memo};
    File index;
    if (!index.OpenReadOnly(paths.index) || index.Length() != count * kEntrySize) {
        return {Verdict::kIndexStale, {}};
    }
    return {};
}

}  // namespace soldaon
