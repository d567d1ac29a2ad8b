// SPDX-License-Identifier: MIT
// SortEntries: in memory below the work budget, otherwise sorted runs merged through the
// work file.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "index/DbIndex.h"
#include "index/EngineError.h"
#include "index/EntrySorter.h"
#include "index/SortPlan.h"
#include "index/SortWorkFile.h"
#include "index/WorkBuffer.h"

namespace soldaon {

namespace {

// One sorted run of the work file, read through its own share of the work buffer.
// Invariant while the run is not exhausted: head() is its smallest entry not yet merged.
class RunReader {
  public:
    void Init(File* file, int64_t first, int64_t last, uint8_t* chunk, int32_t chunkBytes,
              int32_t entrySize) {
        file_ = file;
        next_ = first;
        last_ = last;
        chunk_ = chunk;
        chunkBytes_ = chunkBytes;
        e_ = entrySize;
        exhausted_ = first > last;
        if (!exhausted_) Refill();
    }
    bool exhausted() const { return exhausted_; }
    const uint8_t* head() const { return chunk_ + at_; }
    // Moves to the next entry; false when the run has none left.
    bool Advance() {
        next_ += e_;
        at_ += e_;
        if (next_ > last_) {
            exhausted_ = true;
            return false;
        }
        if (at_ >= have_) Refill();
        return !exhausted_;
    }

  private:
    void Refill() {
        int64_t left = last_ + e_ - next_;
        int32_t want = static_cast<int32_t>(left < chunkBytes_ ? left : chunkBytes_);
        have_ = file_->Seek(next_, File::Origin::kBegin) == next_
                    ? file_->Read(chunk_, want) / e_ * e_
                    : 0;
        at_ = 0;
        if (have_ == 0) exhausted_ = true;  // a short work file ends the run
    }

    File* file_ = nullptr;
    int64_t next_ = 0;  // work-file offset of the head
    int64_t last_ = 0;  // work-file offset of the run's last entry
    uint8_t* chunk_ = nullptr;
    int32_t chunkBytes_ = 0;
    int32_t have_ = 0;  // valid bytes in the chunk
    int32_t at_ = 0;    // the head's place in the chunk
    int32_t e_ = 0;
    bool exhausted_ = true;
};

}  // namespace

int16_t DbIndex::Abandon(int16_t code) {
    // The entries were being written back in a new order: what the file holds now is neither
    // order, so it is emptied, and the next AttachIndex rebuilds it from its table.
    if (file_.SetLength(0)) entryCount_ = 0;
    return Fail(code);
}

int16_t DbIndex::SortEntries() {
    if (!Usable()) {
        SetLastError(kBadAddress);
        return kBadAddress;
    }
    if (readOnly_) return Fail(kWriteError);
    const int64_t length = file_.Length();
    const SortPlan plan = SortPlan::For(length, entrySize_);
    entryCount_ = plan.entryCount;
    const CompareBound bound(keyLength_);
    const int32_t e = entrySize_;
    const int32_t n = plan.entryCount;

    uint8_t scratch[2 * WorkBuffer::kInline];
    std::unique_ptr<uint8_t[]> bigScratch;
    uint8_t* sorterScratch = scratch;
    if (static_cast<size_t>(e) > WorkBuffer::kInline) {
        bigScratch.reset(new (std::nothrow) uint8_t[2 * static_cast<size_t>(e)]);
        if (bigScratch == nullptr) {
            SetLastError(kNoMemory);
            return kNoMemory;
        }
        sorterScratch = bigScratch.get();
    }
    EntrySorter sorter(static_cast<size_t>(e), comparator_, sorterScratch);

    if (plan.inMemory) {
        const int32_t bytes = n * e;
        std::unique_ptr<uint8_t[]> all(new (std::nothrow)
                                           uint8_t[static_cast<size_t>(length > 0 ? length : 1)]);
        if (all == nullptr) {
            SetLastError(kNoMemory);
            return kNoMemory;
        }
        if (file_.Seek(0, File::Origin::kBegin) < 0 || file_.Read(all.get(), bytes) != bytes) {
            return Fail(kReadError);
        }
        sorter.Sort(all.get(), static_cast<size_t>(n));
        if (file_.Seek(0, File::Origin::kBegin) < 0 || file_.Write(all.get(), bytes) != bytes ||
            !file_.Flush()) {
            return Abandon(kWriteError);
        }
        return kOk;
    }

    const int32_t runEntries = plan.runEntries;
    const int32_t runs = plan.runCount;
    const size_t bufferBytes = static_cast<size_t>(plan.bufferBytes);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bufferBytes]);
    if (buffer == nullptr) {
        SetLastError(kNoMemory);
        return kNoMemory;
    }
    SortWorkFile work(fileName_);
    if (!work.Create()) {
        SetLastError(kCannotCreateData);
        return kCannotCreateData;
    }
    // Every run needs at least one entry's room in the buffer while merging.
    std::unique_ptr<int64_t[]> firsts(new (std::nothrow) int64_t[static_cast<size_t>(runs)]);
    std::unique_ptr<int64_t[]> lasts(new (std::nothrow) int64_t[static_cast<size_t>(runs)]);
    std::unique_ptr<RunReader[]> readers(new (std::nothrow) RunReader[static_cast<size_t>(runs)]);
    if (firsts == nullptr || lasts == nullptr || readers == nullptr || runs > runEntries) {
        SetLastError(kNoMemory);
        return kNoMemory;
    }

    // Form the runs: each one read, sorted in the buffer and appended to the work file.
    File& out = work.file();
    for (int32_t r = 0; r < runs; ++r) {
        int32_t want = static_cast<int32_t>(
            std::min<int64_t>(runEntries, static_cast<int64_t>(n) - int64_t{r} * runEntries) * e);
        if (file_.Seek(static_cast<int64_t>(r) * runEntries * e, File::Origin::kBegin) < 0 ||
            (want > 0 && file_.Read(buffer.get(), want) != want)) {
            return Fail(kReadError);
        }
        int32_t count = want / e;
        sorter.Sort(buffer.get(), static_cast<size_t>(count));
        if (out.Write(buffer.get(), count * e) != count * e) return Fail(kWriteError);
        firsts[static_cast<size_t>(r)] = r == 0 ? 0 : lasts[static_cast<size_t>(r - 1)] + e;
        lasts[static_cast<size_t>(r)] =
            firsts[static_cast<size_t>(r)] + static_cast<int64_t>(count - 1) * e;
    }
    // The index itself is untouched until the runs are all safely in the work file.
    if (!out.Flush()) return Fail(kWriteError);

    // Merge. The buffer is shared out among the runs, each reading its run ahead in chunks.
    const int32_t chunkBytes = plan.bufferBytes / runs / e * e;
    for (int32_t r = 0; r < runs; ++r) {
        readers[static_cast<size_t>(r)].Init(&out, firsts[static_cast<size_t>(r)],
                                             lasts[static_cast<size_t>(r)],
                                             buffer.get() + int64_t{r} * chunkBytes, chunkBytes, e);
    }
    auto compare = [&](int32_t a, int32_t b) {
        return EntrySorter::Order(comparator_, static_cast<size_t>(e),
                                  readers[static_cast<size_t>(a)].head(),
                                  readers[static_cast<size_t>(b)].head());
    };
    auto less = [&](int32_t a, int32_t b) { return compare(a, b) < 0; };
    // The live run with the smallest head other than skip, or -1.
    auto smallest = [&](int32_t skip) {
        int32_t best = -1;
        for (int32_t r = 0; r < runs; ++r) {
            if (r == skip || readers[static_cast<size_t>(r)].exhausted()) continue;
            if (best < 0 || less(r, best)) best = r;
        }
        return best;
    };
    int32_t f = smallest(-1);
    int32_t g = smallest(f);
    if (file_.Seek(0, File::Origin::kBegin) < 0) return Fail(kFileNotOpen);
    int64_t merged = 0;
    while (f >= 0) {
        if (file_.Write(readers[static_cast<size_t>(f)].head(), e) != e)
            return Abandon(kWriteError);
        ++merged;
        if (readers[static_cast<size_t>(f)].Advance()) {
            if (g >= 0 && compare(f, g) > 0) {
                std::swap(f, g);
                g = smallest(f);
            }
        } else {
            f = g;
            g = f >= 0 ? smallest(f) : -1;
        }
    }
    if (!file_.Flush()) return Abandon(kWriteError);
    // A run cut short by a failed read of the work file merges fewer entries than it holds.
    if (merged != n) return Abandon(kReadError);
    return kOk;
}

}  // namespace soldaon
