/*
 * Judges from structure alone whether the word dictionary's files agree, opening each one
 * read-only. The table comes first, because the record count confirmed by its free chain is the
 * measure for the memo file and the index. The first failure decides the finding. Neither the
 * texts nor the order of the index entries is examined.
 */
#include "core/WordSoundness.h"

#include <cstdint>

#include "platform/ByteOrder.h"
#include "platform/File.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {

namespace {

constexpr int64_t kRecordSize = WordDictionary::kWordFieldBytes + 4;
constexpr int64_t kEntrySize = WordDictionary::kWordFieldBytes + 4;
constexpr int64_t kBlockSize = WordDictionary::kMemoBlockSize;

// Widening to 64 bits keeps later sums on a damaged address from overflowing.
bool ReadI32At(File& file, int64_t at, int64_t& value) {
    uint8_t bytes[4];
    if (file.Seek(at, File::Origin::kBegin) != at || file.Read(bytes, 4) != 4) return false;
    value = LoadI32(bytes);
    return true;
}

// The table's record count when its header and free chain are sound, else -1.
int64_t SoundTableCount(const std::string& path) {
    File table;
    if (!table.OpenReadOnly(path)) return -1;
    const int64_t length = table.Length();
    int64_t head = 0;
    int64_t count = 0;
    if (length < DbTable::kHeaderSize || !ReadI32At(table, 0, head) ||
        !ReadI32At(table, 4, count)) {
        return -1;
    }
    const int64_t room = length - DbTable::kHeaderSize;
    const int64_t slots = room / kRecordSize;
    if (room % kRecordSize != 0 || count < 0 || count > slots) return -1;
    int64_t freeSlots = 0;
    // Each free slot begins with the address of the next, and the file's length ends the chain.
    // With 3 slots (65 bytes), head 27 and 65 stored there, one slot is free and count must be 2.
    // The freeSlots limit stops a chain that loops.
    for (int64_t link = head; link != length; ++freeSlots) {
        if (freeSlots >= slots || link < DbTable::kHeaderSize ||
            (link - DbTable::kHeaderSize) % kRecordSize != 0 || link + kRecordSize > length ||
            !ReadI32At(table, link, link)) {
            return -1;
        }
    }
    return count == slots - freeSlots ? count : -1;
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
    // A head equal to the length means no free blocks; a chain that has blocks ends at 0 instead.
    if (head == length) return true;
    int64_t walked = 0;
    for (int64_t block = head; block != 0; ++walked) {
        if (walked >= blocks || !IsBlock(block, length) || !ReadI32At(memo, block, block)) {
            return false;
        }
    }
    // Not an equality, since a text may take several blocks. With 10 blocks and 3 free, at most 7
    // records fit.
    return records + walked <= blocks;
}

}  // namespace

WordSoundness::Finding WordSoundness::Inspect(const WordDictionaryPaths& paths, bool withMemo) {
    const int64_t count = SoundTableCount(paths.table);
    if (count < 0) return {Verdict::kBroken, paths.table};
    if (withMemo && !SoundMemo(paths.memo, count)) return {Verdict::kBroken, paths.memo};
    File index;
    // An index that cannot be opened counts as stale, like one of the wrong length.
    if (!index.OpenReadOnly(paths.index) || index.Length() != count * kEntrySize) {
        return {Verdict::kIndexStale, {}};
    }
    return {};
}

}  // namespace soldaon
