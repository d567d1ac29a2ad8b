// SPDX-License-Identifier: MIT
#include "index/DbIndex.h"

#include <cstring>
#include <new>

#include "index/EngineError.h"
#include "index/FoldTable.h"
#include "index/WorkBuffer.h"
#include "platform/ByteOrder.h"

namespace soldaon {

DbIndex::DbIndex(const std::string& fileName, int8_t keyType, int16_t keyLength,
                 const uint8_t* keyLocation, Comparator compare)
    : fileName_(fileName), keyLocation_(keyLocation) {
    Init(keyType, keyLength, compare);
    OpenFile();
}

DbIndex::DbIndex(const std::string& fileName, int8_t keyType, int16_t keyLength,
                 const uint8_t* keyLocation, Comparator compare, Opening opening)
    : fileName_(fileName), keyLocation_(keyLocation), readOnly_(opening == Opening::kReadOnly) {
    Init(keyType, keyLength, compare);
    OpenFile();
}

DbIndex::DbIndex(const std::string& fileName, int8_t keyType, int16_t keyLength,
                 KeyFunction keyFunction, Comparator compare)
    : fileName_(fileName), keyFunction_(keyFunction) {
    Init(keyType, keyLength, compare);
    OpenFile();
}

DbIndex::DbIndex(const std::string& fileName, const DbIndex& model)
    : keyType_(model.keyType_),
      keyLength_(model.keyLength_),
      entrySize_(model.entrySize_),
      fileName_(fileName),
      keyLocation_(model.keyLocation_),
      flags_(static_cast<uint8_t>(model.flags_ & kTemporaryBit)),
      comparator_(model.comparator_),
      keyFunction_(model.keyFunction_) {
    OpenFile();
}

DbIndex::~DbIndex() {
    // A destructor cannot report; the table closes its indexes itself and takes their results.
    (void)Close();
}

void DbIndex::Init(int8_t keyType, int16_t keyLength, Comparator compare) {
    keyType_ = keyType;
    keyLength_ = keyLength;
    entrySize_ = static_cast<int16_t>(keyLength + kAddressSize);
    comparator_ = compare != nullptr ? compare : CompareKeyBytes;
    flags_ = 0;
    entryCount_ = 0;
    position_ = 0;
}

void DbIndex::OpenFile() {
    // A key of no bytes (or a length whose entry size does not fit) cannot be compared or
    // stored; such an index stays closed, as one whose file cannot be made.
    if (keyLength_ < 1 || keyLength_ > INT16_MAX - kAddressSize) {
        SetLastError(kCannotCreateIndex);
        return;
    }
    entryBuffer_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(entrySize_)]());
    if (entryBuffer_ == nullptr) {
        SetLastError(kNoMemory);
        return;
    }
    if (readOnly_) {
        if (!file_.OpenReadOnly(fileName_)) {
            SetLastError(kCannotCreateIndex);
            return;
        }
        flags_ |= kOpenBit;
        entryCount_ = static_cast<int32_t>(file_.Length() / entrySize_);
        return;
    }
    // A missing file is made new; an existing one that cannot be opened is never replaced.
    // When another program makes it between the two steps, it is opened as made.
    if (!file_.Open(fileName_) && !file_.CreateNew(fileName_) && !file_.Open(fileName_)) {
        SetLastError(kCannotCreateIndex);
        return;
    }
    flags_ |= kOpenBit;
    entryCount_ = static_cast<int32_t>(file_.Length() / entrySize_);
}

int16_t DbIndex::Close() {
    if (closed_) return kOk;
    closed_ = true;
    int16_t result = kOk;
    if (IsOpen()) {
        // Entries appended without their flush reach the system here. One that cannot leaves the
        // file shorter than the count the table keeps, so the next AttachIndex rebuilds it.
        const bool flushed = file_.Flush().ok();
        const bool closed = file_.Close().ok();
        if (!flushed || !closed) result = Fail(kWriteError);
        flags_ &= static_cast<uint8_t>(~kOpenBit);
    }
    entryBuffer_.reset();
    // A temporary file left behind holds nothing anyone reads: the next temporary index of its
    // name is attached without comparing counts and rewritten by its sort.
    if (IsTemporary()) (void)File::Remove(fileName_);
    return result;
}

void DbIndex::SetTemporary(bool on) {
    if (on) {
        flags_ |= kTemporaryBit;
    } else {
        flags_ &= static_cast<uint8_t>(~kTemporaryBit);
    }
}

void DbIndex::SetEntryCount(int32_t n) {
    entryCount_ = n;
    tree_.reset();  // the halvings depend on the count
    treeHeld_.reset();
}

int16_t DbIndex::CanChange() const {
    if (!Usable()) return kFileNotOpen;
    return readOnly_ ? kWriteError : kOk;
}

bool DbIndex::Reopen(bool create) {
    tree_.reset();
    treeHeld_.reset();
    bool ok = entryBuffer_ != nullptr && !closed_ && !(readOnly_ && create) &&
              (readOnly_ ? file_.OpenReadOnly(fileName_)
               : create  ? file_.Create(fileName_)
                         : file_.Open(fileName_));
    if (ok) {
        flags_ |= kOpenBit;
    } else {
        flags_ &= static_cast<uint8_t>(~kOpenBit);
    }
    return ok;
}

const uint8_t* DbIndex::KeySource() {
    if (keyLocation_ != nullptr) return keyLocation_;
    if (keyFunction_ != nullptr) return keyFunction_(entryBuffer_.get());
    return nullptr;
}

void DbIndex::FoldKey(int32_t count) {
    uint8_t* key = entryBuffer_.get();
    const FoldBytes& fold = FoldTable();
    for (int32_t i = 0; i < count; ++i) key[i] = fold[key[i]];
}

void DbIndex::BuildEntry(int32_t address) {
    if (entryBuffer_ == nullptr) return;
    uint8_t* entry = entryBuffer_.get();
    std::memset(entry, 0, static_cast<size_t>(entrySize_));
    const uint8_t* key = KeySource();
    // The key function may hand back the entry buffer itself.
    if (key != nullptr) std::memmove(entry, key, static_cast<size_t>(keyLength_));
    StoreI32(entry + keyLength_, address);
    if (keyType_ == 1) FoldKey(keyLength_);
}

int32_t DbIndex::ReadEntry(int32_t n) {
    if (!Usable() || n < 0 || n >= entryCount_) return kBadAddress;
    position_ = n;
    if (file_.Seek(static_cast<int64_t>(n) * entrySize_, File::Origin::kBegin) < 0 ||
        file_.Read(entryBuffer_.get(), entrySize_) != entrySize_) {
        // What the buffer holds is not entry n; nothing may take its bytes for that entry.
        std::memset(entryBuffer_.get(), 0, static_cast<size_t>(entrySize_));
        readFailed_ = true;
        return Fail(kReadError);
    }
    return LoadI32(entryBuffer_.get() + keyLength_);
}

int32_t DbIndex::Find(const uint8_t* searchKey, int exact) {
    if (entryCount_ <= 0 || !Usable() || searchKey == nullptr) return -1;
    readFailed_ = false;
    const int32_t found = Search(searchKey, exact);
    return readFailed_ ? -1 : found;
}

int16_t DbIndex::CompareAt(const uint8_t* searchKey, int32_t n, int32_t slot) {
    const size_t e = static_cast<size_t>(entrySize_);
    if (slot >= 0 && readOnly_ && !tree_) {
        tree_.reset(new (std::nothrow) uint8_t[kTreeSlots * e]);
        treeHeld_.reset(new (std::nothrow) bool[kTreeSlots]());
        if (!tree_ || !treeHeld_) {  // no memory for it: every entry is read
            tree_.reset();
            treeHeld_.reset();
        }
    }
    const bool kept = slot >= 0 && slot < kTreeSlots && tree_ != nullptr;
    uint8_t* copy = kept ? tree_.get() + static_cast<size_t>(slot) * e : nullptr;
    const auto at = static_cast<size_t>(slot);
    if (kept && treeHeld_[at]) {
        position_ = n;
        std::memcpy(entryBuffer_.get(), copy, e);
    } else {
        (void)ReadEntry(n);  // a failed read is in readFailed_
        if (kept && !readFailed_) {
            std::memcpy(copy, entryBuffer_.get(), e);
            treeHeld_[at] = true;
        }
    }
    return static_cast<int16_t>(comparator_(searchKey, entryBuffer_.get()));
}

int32_t DbIndex::Search(const uint8_t* searchKey, int exact) {
    const CompareBound bound(keyLength_);
    const int32_t n = entryCount_;
    constexpr int32_t kLastSlot = kTreeSlots - 1;
    // The slot of a halving: the heap number of its place in the tree of halvings, which
    // depends only on n and the way taken, while it lies within the levels kept.
    auto slotOf = [](int32_t node) { return node < kLastSlot ? node : -1; };
    int16_t first = CompareAt(searchKey, 0, 0);
    if (first == 0) return 0;
    if (first < 0) return exact ? -1 : 0;
    if (CompareAt(searchKey, n - 1, kLastSlot) > 0) return exact ? -1 : n;
    // Entry lo compares less than the key and entry hi does not.
    int32_t lo = 0;
    int32_t hi = n - 1;
    int32_t hiSlot = kLastSlot;
    int32_t mid = n / 2;
    int32_t node = 1;
    while (lo < hi - 1) {
        if (CompareAt(searchKey, mid, slotOf(node)) <= 0) {
            hi = mid;
            hiSlot = slotOf(node);
            node = node < kLastSlot ? 2 * node : kLastSlot;
        } else {
            lo = mid;
            node = node < kLastSlot ? 2 * node + 1 : kLastSlot;
        }
        mid = lo + (hi - lo) / 2;
    }
    int16_t last = CompareAt(searchKey, hi, hiSlot);
    if (!exact) return hi;
    return last == 0 ? hi : -1;
}

bool DbIndex::Matches(int32_t n, const uint8_t* workKey) {
    (void)ReadEntry(n);  // a failed read is in readFailed_
    if (readFailed_) return false;
    // CompareText reads neither text past the K key bytes.
    const CompareBound bound(keyLength_);
    return CompareText(entryBuffer_.get(), workKey) == 0;
}

int16_t DbIndex::FindRange(const uint8_t* keyText, int32_t byteCount, int32_t& first,
                           int32_t& last) {
    first = -1;
    last = -1;
    readFailed_ = false;
    Range(keyText, byteCount, first, last);
    if (!readFailed_) return kOk;
    first = -1;
    last = -1;
    return Fail(kReadError);
}

void DbIndex::Range(const uint8_t* keyText, int32_t byteCount, int32_t& first, int32_t& last) {
    if (keyText == nullptr || byteCount < 0) byteCount = 0;
    // A text of K bytes or more has no zero byte within the K key bytes, so no entry of the
    // index can hold it.
    if (byteCount >= keyLength_) return;
    WorkBuffer work(static_cast<size_t>(entrySize_));
    if (!work.ok()) {
        SetLastError(kNoMemory);
        return;
    }
    uint8_t* key = work.data();
    std::memset(key, 0, work.size());
    if (byteCount > 0) std::memcpy(key, keyText, static_cast<size_t>(byteCount));

    const int32_t p = Find(key, 0);
    if (p == -1) return;  // nothing, or a read that failed (readFailed_ tells)
    const int32_t n = entryCount_;

    bool forward = false;
    int32_t h = -1;
    if (p == n) {
        if (!Matches(n - 1, key)) return;
        h = n - 1;
    } else if (Matches(p, key)) {
        forward = true;
    } else if (p >= 1 && Matches(p - 1, key)) {
        h = p - 1;
    } else {
        return;
    }

    if (forward) {
        // The run's end is bracketed by probes at growing steps from its start, so that a
        // short run (the usual case) costs reads next to p rather than a search over the
        // whole rest of the index; a binary search then closes in within the bracket.
        first = p;
        int32_t a = p;  // matches
        int32_t b = n;  // taken as not matching
        for (int64_t step = 1; a + step < b; step *= 2) {
            int32_t m = static_cast<int32_t>(a + step);
            if (!Matches(m, key)) {
                b = m;
                break;
            }
            a = m;
        }
        while (a < b - 1) {
            int32_t m = a + (b - a) / 2;
            if (Matches(m, key)) {
                a = m;
            } else {
                b = m;
            }
        }
        last = a;
        return;
    }

    last = h;
    int32_t a = 0;  // taken as not matching
    int32_t b = h;  // matches
    while (a < b - 1) {
        int32_t m = a + (b - a) / 2;
        if (Matches(m, key)) {
            b = m;
        } else {
            a = m;
        }
    }
    first = (a != b && Matches(a, key)) ? a : b;
}

}  // namespace soldaon
