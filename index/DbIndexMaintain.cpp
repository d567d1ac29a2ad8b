// SPDX-License-Identifier: MIT
// Index maintenance: appending, sorted insertion, removal and rewriting of one entry.
#include <algorithm>
#include <cstring>

#include "index/Compare.h"
#include "index/DbIndex.h"
#include "index/EngineError.h"
#include "index/WorkBuffer.h"
#include "platform/ByteOrder.h"

namespace soldaon {

namespace {

int64_t AlignDown(int64_t at, int64_t unit) {
    return at - at % unit;
}

int64_t AlignUp(int64_t at, int64_t unit) {
    return AlignDown(at + unit - 1, unit);
}

}  // namespace

int16_t DbIndex::FailWrite(int16_t code) {
    entryCount_ = static_cast<int32_t>(std::max<int64_t>(file_.Length(), 0) / entrySize_);
    return Fail(code);
}

int16_t DbIndex::AppendEntry(int32_t address) {
    if (int16_t appended = AppendEntryUnflushed(address); appended != kOk) return appended;
    if (!file_.Flush()) return FailWrite(kWriteError);
    return kOk;
}

int16_t DbIndex::AppendEntryUnflushed(int32_t address) {
    if (int16_t can = CanChange(); can != kOk) return Fail(can);
    BuildEntry(address);
    // Bytes after the last whole entry (a cut-off write) are overwritten, so that the new
    // entry lands on an entry boundary.
    int64_t at = file_.Length() / entrySize_ * entrySize_;
    if (file_.Seek(at, File::Origin::kBegin) < 0 ||
        file_.Write(entryBuffer_.get(), entrySize_) != entrySize_) {
        return FailWrite(kWriteError);
    }
    ++entryCount_;
    return kOk;
}

int16_t DbIndex::MergeEntries(const uint8_t* entries, int32_t count) {
    if (int16_t can = CanChange(); can != kOk) return Fail(can);
    if (count <= 0) return kOk;
    const int64_t e = entrySize_;
    const int64_t chunk = std::max<int64_t>(kWorkBytes / 2 / e, 1);
    WorkBuffer in(static_cast<size_t>(chunk * e));
    WorkBuffer out(static_cast<size_t>(chunk * e));
    if (!in.ok() || !out.ok()) return Fail(kNoMemory);
    const CompareBound bound(keyLength_);

    // Old entries [0, oldLeft) and new entries [0, newLeft) are still to be placed; they end
    // at oldLeft + newLeft, where everything after is written (or waits in out). Writing never
    // reaches an old entry not yet read, since oldLeft <= oldLeft + newLeft.
    int64_t oldLeft = entryCount_;
    int64_t newLeft = count;
    int64_t loaded = 0;   // the old entries [oldLeft - loaded, oldLeft) are in in
    int64_t pending = 0;  // entries in out, from its end backwards
    auto flush = [&]() {
        const int64_t at = (oldLeft + newLeft) * e;
        const auto bytes = static_cast<int32_t>(pending * e);
        if (file_.Seek(at, File::Origin::kBegin) < 0 ||
            file_.Write(out.data() + (chunk - pending) * e, bytes) != bytes) {
            return false;
        }
        pending = 0;
        return true;
    };
    while (newLeft > 0) {
        if (loaded == 0 && oldLeft > 0) {
            loaded = std::min(chunk, oldLeft);
            const auto want = static_cast<int32_t>(loaded * e);
            if (file_.Seek((oldLeft - loaded) * e, File::Origin::kBegin) < 0 ||
                file_.Read(in.data(), want) != want) {
                return Fail(kReadError);
            }
        }
        const uint8_t* fresh = entries + (newLeft - 1) * e;
        // The loaded old entries not less than fresh come after it: a run at the chunk's end,
        // found by galloping back from the end and then halving, and moved as one block.
        auto notLess = [&](int64_t i) { return comparator_(in.data() + i * e, fresh) >= 0; };
        int64_t below = loaded;  // the run starts at or after the first entry >= fresh
        int64_t step = 1;
        while (below > 0 && notLess(below - 1)) {
            const int64_t from = below;
            below = std::max<int64_t>(below - step, 0);
            step *= 2;
            if (below > 0 && notLess(below)) continue;
            // The first entry >= fresh is in [below, from): halve the interval.
            int64_t lo = below;
            int64_t hi = from - 1;  // notLess(hi) holds
            while (lo < hi) {
                const int64_t mid = lo + (hi - lo) / 2;
                if (notLess(mid)) {
                    hi = mid;
                } else {
                    lo = mid + 1;
                }
            }
            below = lo;
            break;
        }
        for (int64_t run = loaded - below; run > 0;) {
            const int64_t n = std::min(run, chunk - pending);
            std::memcpy(out.data() + (chunk - pending - n) * e, in.data() + (loaded - n) * e,
                        static_cast<size_t>(n * e));
            loaded -= n;
            oldLeft -= n;
            run -= n;
            pending += n;
            if (pending == chunk && !flush()) return FailWrite(kWriteError);
        }
        // Every loaded entry came after fresh: the chunk before may hold more of them.
        if (loaded == 0 && oldLeft > 0) continue;
        --newLeft;
        std::memcpy(out.data() + (chunk - pending - 1) * e, fresh, static_cast<size_t>(e));
        if (++pending == chunk && !flush()) return FailWrite(kWriteError);
    }
    if (pending > 0 && !flush()) return FailWrite(kWriteError);
    if (!file_.Flush()) return FailWrite(kWriteError);
    entryCount_ += count;
    return kOk;
}

int16_t DbIndex::MergeEntriesInto(const uint8_t* entries, int32_t count, File& out) const {
    if (!Usable()) return Fail(kFileNotOpen);
    if (count <= 0 || !out.IsOpen() || out.Length() != 0) return Fail(kBadAddress);
    const int64_t e = entrySize_;
    const int64_t chunk = std::max<int64_t>(kWorkBytes / 2 / e, 1);
    WorkBuffer in(static_cast<size_t>(chunk * e));
    WorkBuffer merged(static_cast<size_t>(chunk * e));
    if (!in.ok() || !merged.ok()) return Fail(kNoMemory);
    const CompareBound bound(keyLength_);
    if (out.Seek(0, File::Origin::kBegin) < 0) return Fail(kWriteError);
    // The merged entries gather in `merged` and go out a whole buffer at a time.
    int64_t held = 0;  // bytes in merged
    auto emit = [&]() {
        const auto size = static_cast<int32_t>(held);
        held = 0;
        return out.Write(merged.data(), size) == size;
    };
    auto write = [&](const uint8_t* bytes, int64_t n) {
        while (n > 0) {
            const int64_t room = chunk * e - held;
            const int64_t take = std::min(room, n);
            std::memcpy(merged.data() + held, bytes, static_cast<size_t>(take));
            held += take;
            bytes += take;
            n -= take;
            if (held == chunk * e && !emit()) return false;
        }
        return true;
    };

    // The old entries [next - loaded + at, next) are in `in` from at on; new entry i is the
    // next to place. Old entries less than it go first, as one block found by galloping
    // forward and halving; an equal old one comes after it.
    int64_t next = 0;
    int64_t loaded = 0;
    int64_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* fresh = entries + static_cast<int64_t>(i) * e;
        auto less = [&](int64_t k) { return comparator_(in.data() + k * e, fresh) < 0; };
        for (;;) {
            if (at == loaded) {
                if (next == entryCount_) break;
                loaded = std::min(chunk, entryCount_ - next);
                if (!file_.ReadAt(next * e, in.data(), loaded * e)) return Fail(kReadError);
                next += loaded;
                at = 0;
            }
            // [at, lo) are less than fresh; hi is not, or is the end of what is loaded.
            int64_t lo = at;
            int64_t hi = at;
            for (int64_t step = 1; hi < loaded && less(hi); step *= 2) {
                lo = hi + 1;
                hi = std::min(hi + step, loaded);
            }
            while (lo < hi) {
                const int64_t mid = lo + (hi - lo) / 2;
                if (less(mid)) {
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
            const int64_t end = lo;  // the first loaded entry not less than fresh
            if (end > at && !write(in.data() + at * e, (end - at) * e)) return Fail(kWriteError);
            at = end;
            if (at < loaded) break;  // an old entry not less than fresh waits in `in`
        }
        if (!write(fresh, e)) return Fail(kWriteError);
    }
    if (at < loaded && !write(in.data() + at * e, (loaded - at) * e)) return Fail(kWriteError);
    while (next < entryCount_) {
        loaded = std::min(chunk, entryCount_ - next);
        if (!file_.ReadAt(next * e, in.data(), loaded * e)) return Fail(kReadError);
        if (!write(in.data(), loaded * e)) return Fail(kWriteError);
        next += loaded;
    }
    if ((held > 0 && !emit()) || !out.Flush()) return Fail(kWriteError);
    return kOk;
}

int16_t DbIndex::InsertEntry(int32_t address) {
    if (int16_t can = CanChange(); can != kOk) return Fail(can);
    BuildEntry(address);
    const size_t e = static_cast<size_t>(entrySize_);
    WorkBuffer work(e);
    if (!work.ok()) return Fail(kNoMemory);
    std::memcpy(work.data(), entryBuffer_.get(), e);

    int32_t p = Find(work.data(), 0);
    if (p == -1 && readFailed_) return Fail(kReadError);
    if (p == -1) p = 0;
    position_ = p;
    std::memcpy(entryBuffer_.get(), work.data(), e);

    // The file holds entryCount whole entries; bytes after them (a cut-off write) do not count
    // and are overwritten.
    const int64_t start = static_cast<int64_t>(p) * entrySize_;
    const int64_t end = static_cast<int64_t>(entryCount_) * entrySize_;
    auto writeAt = [&](int64_t at, const uint8_t* bytes, int32_t count) {
        return file_.Seek(at, File::Origin::kBegin) >= 0 && file_.Write(bytes, count) == count;
    };
    if (start >= end) {
        if (!writeAt(end, entryBuffer_.get(), entrySize_)) return FailWrite(kWriteError);
    } else {
        // The entries from p move up by one place. The file grows by its last write, which
        // puts the old last entry at the end: until then it holds entryCount entries, so that
        // a stop part-way leaves an index whose count differs from its table's (and is rebuilt
        // when next attached), never one of the new count with an entry missing.
        const int64_t tail = end - start;
        WorkBuffer move(static_cast<size_t>(std::min<int64_t>(tail, kWorkBytes)));
        WorkBuffer lastEntry(e);
        if (!move.ok() || !lastEntry.ok()) return Fail(kNoMemory);
        if (file_.Seek(end - entrySize_, File::Origin::kBegin) < 0 ||
            file_.Read(lastEntry.data(), entrySize_) != entrySize_) {
            return Fail(kReadError);
        }
        const int64_t chunk = static_cast<int64_t>(move.size());
        // From the end backwards, so that no pass reads bytes an earlier pass overwrote. The
        // bytes [start + E, end) take the bytes E below them; every pass but the lowest begins
        // at a multiple of kPassAlign (a pass of the whole budget still fits it), so that each
        // aligned unit of the file is written by one pass (RollbackJournal::KeepShifted).
        // Each pass is read and written straight, past the file's buffer, so that its write
        // is exactly the pass.
        if (!file_.Flush()) return FailWrite(kWriteError);
        const int64_t lowest = start + entrySize_;
        for (int64_t writeEnd = end; writeEnd > lowest;) {
            const int64_t aligned = AlignUp(writeEnd - chunk, kPassAlign);
            const int64_t writeStart =
                std::max(lowest, aligned < writeEnd ? aligned : writeEnd - chunk);
            const int64_t want = writeEnd - writeStart;
            if (!file_.ReadAt(writeStart - entrySize_, move.data(), want)) {
                return FailWrite(kReadError);
            }
            if (!file_.WriteAt(writeStart, move.data(), want)) return FailWrite(kWriteError);
            writeEnd = writeStart;
        }
        if (!writeAt(start, entryBuffer_.get(), entrySize_) || !file_.Flush() ||
            !writeAt(end, lastEntry.data(), entrySize_)) {
            return FailWrite(kWriteError);
        }
    }
    if (!file_.Flush()) return FailWrite(kWriteError);
    ++entryCount_;
    return kOk;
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
    if (file_.Seek(0, File::Origin::kBegin) < 0) return entryCount_;
    for (int32_t first = 0; first < entryCount_ && found == entryCount_; first += perBlock) {
        const int32_t want = std::min(perBlock, entryCount_ - first);
        const int32_t got = file_.Read(block.data(), want * e) / e;
        for (int32_t k = 0; k < got; ++k) {
            if (LoadI32(block.data() + static_cast<size_t>(k * e + keyLength_)) == address) {
                found = first + k;
                break;
            }
        }
        if (got < want) break;  // a short file: no entry past it holds the address
    }
    // Only the buffer and the position matter here; a read that fails zeroes the buffer.
    if (entryCount_ > 0) (void)ReadEntry(found < entryCount_ ? found : entryCount_ - 1);
    return found;
}

int16_t DbIndex::RemoveEntry(int32_t address) {
    if (Usable() && readOnly_) return Fail(kWriteError);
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
        if (file_.Seek(shorter, File::Origin::kBegin) < 0 ||
            file_.Read(lastEntry.data(), static_cast<int32_t>(e)) != e) {
            return Fail(kReadError);
        }
        if (!file_.SetLength(shorter)) return FailWrite(kWriteError);
        // The bytes [i × E, shorter) take the bytes E above them, the last entry (cut off the
        // file) filling the end within the last pass. Every pass but the first ends at a
        // multiple of kPassAlign or at shorter, so that each aligned unit of the file is
        // written by one pass (RollbackJournal::KeepShifted).
        const int64_t passBytes = perPass * e;
        const int64_t lastAt = shorter - e;  // where the last entry goes
        for (int64_t writeStart = static_cast<int64_t>(i) * e; writeStart < shorter;) {
            int64_t writeEnd = std::min(shorter, writeStart + passBytes);
            if (writeEnd < shorter && AlignDown(writeEnd, kPassAlign) > writeStart) {
                writeEnd = AlignDown(writeEnd, kPassAlign);
            }
            const int64_t readEnd = std::min(writeEnd, lastAt);  // [.., readEnd) from the file
            if (readEnd > writeStart &&
                !file_.ReadAt(writeStart + e, buffer.data(), readEnd - writeStart)) {
                return FailWrite(kReadError);
            }
            for (int64_t b = std::max(writeStart, lastAt); b < writeEnd; ++b) {
                buffer.data()[b - writeStart] = lastEntry.data()[b - lastAt];
            }
            // Straight to the file, past its buffer, so that the write is exactly the pass.
            if (!file_.WriteAt(writeStart, buffer.data(), writeEnd - writeStart)) {
                return FailWrite(kWriteError);
            }
            writeStart = writeEnd;
        }
    } else if (!file_.SetLength(shorter)) {
        return FailWrite(kWriteError);
    }
    --entryCount_;
    return kOk;
}

int16_t DbIndex::RewriteEntry() {
    if (int16_t can = CanChange(); can != kOk) return Fail(can);
    const uint8_t* key = KeySource();
    if (key != nullptr) std::memmove(entryBuffer_.get(), key, static_cast<size_t>(keyLength_));
    if (keyType_ == 1) FoldKey(keyLength_ - 1);
    if (file_.Seek(static_cast<int64_t>(position_) * entrySize_, File::Origin::kBegin) < 0 ||
        file_.Write(entryBuffer_.get(), entrySize_) != entrySize_ || !file_.Flush()) {
        return FailWrite(kWriteError);
    }
    return kOk;
}

}  // namespace soldaon
