// Index maintenance: appending, sorted insertion, removal and rewriting of one entry.
#include <algorithm>
#include <cstring>

#include "index/DbIndex.h"
#include "index/EngineError.h"
#include "index/WorkBuffer.h"
#include "platform/ByteOrder.h"

namespace soldaon {

void DbIndex::AppendEntry(int32_t address) {
    if (!Usable()) return;
    AppendEntryUnflushed(address);
    file_.Flush();
}

void DbIndex::AppendEntryUnflushed(int32_t address) {
    if (!Usable()) return;
    BuildEntry(address);
    // Bytes after the last whole entry (a cut-off write) are overwritten, so that the new
    // entry lands on an entry boundary.
    int64_t at = file_.Length() / entrySize_ * entrySize_;
    file_.Seek(at, File::Origin::kBegin);
    file_.Write(entryBuffer_.get(), entrySize_);
    ++entryCount_;
}

void DbIndex::InsertEntry(int32_t address) {
    if (!Usable()) return;
    BuildEntry(address);
    const size_t e = static_cast<size_t>(entrySize_);
    WorkBuffer work(e);
    if (!work.ok()) return;
    std::memcpy(work.data(), entryBuffer_.get(), e);

    int32_t p = Find(work.data(), 0);
    if (p == -1) p = 0;
    position_ = p;
    std::memcpy(entryBuffer_.get(), work.data(), e);

    // The file holds entryCount whole entries; bytes after them (a cut-off write) do not count
    // and are overwritten.
    const int64_t start = static_cast<int64_t>(p) * entrySize_;
    const int64_t end = static_cast<int64_t>(entryCount_) * entrySize_;
    if (start >= end) {
        file_.Seek(end, File::Origin::kBegin);
        file_.Write(entryBuffer_.get(), entrySize_);
    } else {
        // The entries from p move up by one place. The file grows by its last write, which
        // puts the old last entry at the end: until then it holds entryCount entries, so that
        // a stop part-way leaves an index whose count differs from its table's (and is rebuilt
        // when next attached), never one of the new count with an entry missing.
        const int64_t tail = end - start;
        WorkBuffer move(static_cast<size_t>(std::min<int64_t>(tail, kWorkBytes)));
        WorkBuffer lastEntry(e);
        if (!move.ok() || !lastEntry.ok()) return;
        file_.Seek(end - entrySize_, File::Origin::kBegin);
        file_.Read(lastEntry.data(), entrySize_);
        const int64_t chunk = static_cast<int64_t>(move.size());
        // From the end backwards, so that no pass reads bytes an earlier pass overwrote.
        for (int64_t remaining = tail - entrySize_; remaining > 0;) {
            int64_t n = std::min(remaining, chunk);
            int64_t from = start + remaining - n;
            file_.Seek(from, File::Origin::kBegin);
            int32_t got = file_.Read(move.data(), static_cast<int32_t>(n));
            file_.Seek(from + entrySize_, File::Origin::kBegin);
            file_.Write(move.data(), got);
            remaining -= n;
        }
        file_.Seek(start, File::Origin::kBegin);
        file_.Write(entryBuffer_.get(), entrySize_);
        file_.Flush();
        file_.Seek(end, File::Origin::kBegin);
        file_.Write(lastEntry.data(), entrySize_);
    }
    file_.Flush();
    ++entryCount_;
}

int32_t DbIndex::EntryHolding(int32_t address) {
    // The entries are read a block at a time, straight into the block (a block is larger than
    // the file's own buffer), and only their addresses looked at; the one found (or the last
    // one) is then read into the entry buffer. Without memory for a block, one entry at a time.
    constexpr int64_t kBlockBytes = 64 * 1024;
    const int32_t e = entrySize_;
    const int32_t perBlock =
        static_cast<int32_t>(std::min<int64_t>(kBlockBytes / e, std::max<int32_t>(entryCount_, 1)));
    WorkBuffer block(static_cast<size_t>(perBlock) * static_cast<size_t>(e));
    if (perBlock == 0 || !block.ok()) {
        for (int32_t i = 0; i < entryCount_; ++i) {
            if (ReadEntry(i) == address) return i;
        }
        return entryCount_;
    }
    int32_t found = entryCount_;
    file_.Seek(0, File::Origin::kBegin);
    for (int32_t first = 0; first < entryCount_ && found == entryCount_; first += perBlock) {
        const int32_t want = std::min(perBlock, entryCount_ - first);
        const int32_t got = file_.Read(block.data(), want * e) / e;
        for (int32_t k = 0; k < got; ++k) {
            if (LoadI32(block.data() + static_cast<size_t>(k) * e + keyLength_) == address) {
                found = first + k;
                break;
            }
        }
        if (got < want) break;  // a short file: no entry past it holds the address
    }
    if (entryCount_ > 0) ReadEntry(found < entryCount_ ? found : entryCount_ - 1);
    return found;
}

int16_t DbIndex::RemoveEntry(int32_t address) {
    const int32_t i = Usable() ? EntryHolding(address) : entryCount_;
    if (!Usable() || i >= entryCount_) {
        // No entry holds the address: nothing is moved.
        SetLastError(kBadAddress);
        return kBadAddress;
    }
    const int64_t e = entrySize_;
    const int32_t rest = entryCount_ - i - 1;
    const int64_t shorter = static_cast<int64_t>(entryCount_ - 1) * e;
    if (rest > 0) {
        // One pass when the entries after i fit the work budget, otherwise passes of as many
        // entries as the budget holds.
        const int64_t restBytes = static_cast<int64_t>(rest) * e;
        const int64_t perPass = restBytes <= kWorkBytes ? rest : kWorkBytes / e;
        WorkBuffer buffer(static_cast<size_t>(perPass * e));
        WorkBuffer lastEntry(static_cast<size_t>(e));
        if (!buffer.ok() || !lastEntry.ok()) {
            SetLastError(kNoMemory);
            return kNoMemory;
        }
        // The file shrinks by its first write, with the last entry kept aside: a stop part-way
        // then leaves an index whose count differs from its table's (rebuilt when next
        // attached), never one of the old count with an entry twice.
        file_.Seek(shorter, File::Origin::kBegin);
        file_.Read(lastEntry.data(), static_cast<int32_t>(e));
        file_.SetLength(shorter);
        const int32_t passBytes = static_cast<int32_t>(perPass * e);
        for (int64_t from = (static_cast<int64_t>(i) + 1) * e; from < shorter; from += passBytes) {
            file_.Seek(from, File::Origin::kBegin);
            int32_t got = file_.Read(buffer.data(), passBytes);
            if (got <= 0) break;
            file_.Seek(from - e, File::Origin::kBegin);
            file_.Write(buffer.data(), got);
        }
        file_.Seek(shorter - e, File::Origin::kBegin);
        file_.Write(lastEntry.data(), static_cast<int32_t>(e));
        file_.Flush();
    } else {
        file_.SetLength(shorter);
    }
    --entryCount_;
    return kOk;
}

void DbIndex::RewriteEntry() {
    if (!Usable()) return;
    const uint8_t* key = KeySource();
    if (key != nullptr) std::memmove(entryBuffer_.get(), key, static_cast<size_t>(keyLength_));
    if (keyType_ == 1) FoldKey(keyLength_ - 1);
    file_.Seek(static_cast<int64_t>(position_) * entrySize_, File::Origin::kBegin);
    file_.Write(entryBuffer_.get(), entrySize_);
    file_.Flush();
}

}  // namespace soldaon
