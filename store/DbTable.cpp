// SPDX-License-Identifier: MIT
#include "store/DbTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "index/EngineError.h"
#include "platform/ByteOrder.h"
#include "store/SlotLinks.h"

namespace soldaon {

namespace {

constexpr int32_t kMaxRecordSize = std::numeric_limits<int16_t>::max();

bool ReadInt32At(File& file, int64_t offset, int32_t& value) {
    uint8_t bytes[4];
    if (file.Seek(offset, File::Origin::kBegin) < 0) return false;
    if (file.Read(bytes, 4) != 4) return false;
    value = LoadI32(bytes);
    return true;
}

bool WriteInt32At(File& file, int64_t offset, int32_t value) {
    uint8_t bytes[4];
    StoreI32(bytes, value);
    if (file.Seek(offset, File::Origin::kBegin) < 0) return false;
    return file.Write(bytes, 4) == 4;
}

}  // namespace

DbTable::DbTable(std::string fileName, int maxFields)
    : maxFields_(static_cast<uint8_t>(maxFields)), fileName_(std::move(fileName)) {}

DbTable::~DbTable() {
    DbTable::Close();
}

DbField* DbTable::Field(int i) const {
    return i >= 0 && i < fieldCount_ ? fields_[static_cast<size_t>(i)].get() : nullptr;
}

DbIndex* DbTable::Index(int i) const {
    return i >= 0 && i < indexCount_ ? indexes_[static_cast<size_t>(i)].get() : nullptr;
}

int16_t DbTable::ReadHeader() {
    const Status flushed = file_.Flush();
    uint8_t bytes[kHeaderSize];
    if (file_.Seek(0, File::Origin::kBegin) < 0) return Fail(kFileNotOpen);
    const int64_t length = file_.Length();
    int32_t n = file_.Read(bytes, kHeaderSize);
    // A file too short for a header holds none, and the opening makes it an empty table; but
    // a header that is there and cannot be read must never be taken for an empty one, which a
    // writer would then write back over it.
    if (n < kHeaderSize && n < length) {
        failure_ = file_.Failure(kReadError);
        return Fail(kReadError);
    }
    if (n >= kFreeHeadOffset + 4) freeHead_ = LoadI32(bytes + kFreeHeadOffset);
    if (n >= kCountOffset + 4) recordCount_ = LoadI32(bytes + kCountOffset);
    if (!flushed) {
        failure_ = flushed;
        return Fail(kWriteError);
    }
    return kOk;
}

int16_t DbTable::WriteHeader() {
    uint8_t bytes[kHeaderSize];
    StoreI32(bytes + kFreeHeadOffset, freeHead_);
    StoreI32(bytes + kCountOffset, recordCount_);
    if (file_.Seek(0, File::Origin::kBegin) < 0) return Fail(kFileNotOpen);
    if (file_.Write(bytes, kHeaderSize) != kHeaderSize || !file_.Flush()) return Fail(kWriteError);
    return kOk;
}

int16_t DbTable::WriteLink(int64_t slot, int32_t link) {
    if (!WriteInt32At(file_, slot, link) || !file_.Flush()) return Fail(kWriteError);
    return kOk;
}

bool DbTable::IsSlot(int64_t address, int64_t length) const {
    return address >= kHeaderSize && address + recordSize_ <= length &&
           (address - kHeaderSize) % recordSize_ == 0;
}

int64_t DbTable::SlotCount(int64_t length) const {
    return length < kHeaderSize ? 0 : (length - kHeaderSize) / recordSize_;
}

bool DbTable::IsOnChain(int64_t address, int64_t length) {
    if (chainMap_ && SlotCount(length) == chainMapSlots_) return IsFreeIn(chainMap_.get(), address);
    // No map of this opening (no memory for it, or the file grew since): the chain visits
    // distinct slots (Open and AddRec keep it so), so it ends within as many links as there
    // are slots; the walk never takes more.
    const int64_t slots = SlotCount(length);
    int64_t link = freeHead_;
    for (int64_t steps = 0; steps <= slots && link != length && IsSlot(link, length); ++steps) {
        if (link == address) return true;
        int32_t next = 0;
        if (!ReadInt32At(file_, link, next)) break;
        link = next;
    }
    return false;
}

void DbTable::MarkInChainMap(int64_t address, bool free) {
    if (!chainMap_) return;
    if (!IsSlot(address, kHeaderSize + chainMapSlots_ * recordSize_)) {
        // A slot appended since the map was made: the map no longer covers the table.
        chainMap_.reset();
        return;
    }
    const int64_t k = (address - kHeaderSize) / recordSize_;
    const auto bit = static_cast<uint8_t>(1u << (k % 8));
    uint8_t& byte = chainMap_[static_cast<size_t>(k / 8)];
    byte = free ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

int16_t DbTable::Open() {
    return OpenWith(true);
}

int16_t DbTable::OpenReadOnly() {
    return OpenWith(false);
}

int16_t DbTable::OpenReadOnly(File&& opened) {
    if (!opened.IsOpen()) return kCannotOpen;
    Close();
    return OpenWith(false, &opened);
}

int16_t DbTable::OpenWith(bool writable, File* opened) {
    if (recordSize_ <= 0) return kCannotOpen;  // no record layout declared
    if (!isOpen_) {
        failure_ = Status::Ok();
        freeHead_ = kHeaderSize;
        recordCount_ = 0;
        indexCount_ = 0;
        if (opened != nullptr) {
            file_ = std::move(*opened);
        } else if (Status opening =
                       writable ? file_.Open(fileName_) : file_.OpenReadOnly(fileName_);
                   !opening) {
            failure_ = std::move(opening);
            return kCannotOpen;
        }
        isOpen_ = 1;
        readOnly_ = !writable;
        // Nothing is buffered yet, so the flush in it cannot fail; the checks below judge the
        // header it reads. One that cannot be read fails the opening.
        if (int16_t read = ReadHeader(); read != kOk) {
            Close();
            return Fail(read);
        }
    }
    const size_t bufferSize = static_cast<size_t>(recordSize_) + DbField::kRecordSlack;
    if (!recordBuffer_) {
        recordBuffer_.reset(new (std::nothrow) uint8_t[bufferSize]);
        if (!recordBuffer_) return Fail(kNoMemory);
    }
    std::memset(recordBuffer_.get(), 0, bufferSize);
    for (int i = 0; i < fieldCount_; ++i)
        fields_[static_cast<size_t>(i)]->Attach(recordBuffer_.get());
    return CheckHeader();
}

int16_t DbTable::CheckHeader() {
    int64_t length = file_.Length();
    // A read-only table reports what a writer would repair, and writes nothing.
    if (readOnly_) {
        const int64_t room = length - kHeaderSize;
        if (length < kHeaderSize || room % recordSize_ != 0 || recordCount_ < 0 ||
            room < static_cast<int64_t>(recordSize_) * recordCount_ ||
            (freeHead_ != length && !IsSlot(freeHead_, length))) {
            return Fail(kDamagedFile);
        }
        // Lookups do not depend on the free chain: it is walked only by an index rebuild.
        inFlight_ = 0;
        return kOk;
    }
    if (length < kHeaderSize) {
        // Too short for a header: no record can be in it, so it becomes an empty table.
        freeHead_ = kHeaderSize;
        recordCount_ = 0;
        if (int16_t written = WriteHeader(); written != kOk) return written;
        length = file_.Length();
    }
    const int64_t room = length - kHeaderSize;
    if (room < static_cast<int64_t>(recordSize_) * recordCount_) {
        recordCount_ = static_cast<int32_t>(room / recordSize_);
        if (int16_t written = WriteHeader(); written != kOk) return written;
    }
    if (room % recordSize_ != 0) {
        length = room / recordSize_ * recordSize_ + kHeaderSize;
        if (!file_.SetLength(length)) return Fail(kWriteError);
        if (freeHead_ > length) freeHead_ = static_cast<int32_t>(length);
        if (int16_t written = WriteHeader(); written != kOk) return written;
    }
    if ((static_cast<int64_t>(freeHead_) - kHeaderSize) % recordSize_ != 0) {
        recordCount_ = static_cast<int32_t>((length - kHeaderSize) / recordSize_);
        freeHead_ = static_cast<int32_t>(length);
        if (int16_t written = WriteHeader(); written != kOk) return written;
    }
    return RepairChain(nullptr);
}

int16_t DbTable::RepairChain(std::unique_ptr<uint8_t[]>* freeMap) {
    const int64_t length = file_.Length();
    const int64_t slots = SlotCount(length);
    const size_t mapBytes = static_cast<size_t>(slots / 8 + 1);
    bool changed = false;
    chainMap_.reset();
    if (freeHead_ != length && !IsSlot(freeHead_, length)) {
        if (readOnly_) return Fail(kDamagedFile);
        freeHead_ = static_cast<int32_t>(length);  // the head names no slot: no chain to follow
        changed = true;
    }
    std::unique_ptr<uint8_t[]> map(new (std::nothrow) uint8_t[mapBytes]());
    if (!map) return Fail(kNoMemory);
    // A long chain is read with the whole table in a few long reads rather than one read per
    // free slot, so that the walk costs the same whatever the number of deletions made.
    SlotLinks links(file_, kHeaderSize, slots, recordSize_);
    auto linkOf = [&](int64_t slot, int32_t& link) { return links.Read(slot, link); };
    auto bit = [&](int64_t address) -> bool {
        int64_t k = (address - kHeaderSize) / recordSize_;
        return (map[static_cast<size_t>(k / 8)] >> (k % 8)) & 1;
    };
    int64_t freeSlots = 0;
    if (freeHead_ != length) {
        // Each step marks a slot not marked before, so the walk ends within `slots` steps.
        int64_t slot = freeHead_;
        for (;;) {
            int64_t k = (slot - kHeaderSize) / recordSize_;
            map[static_cast<size_t>(k / 8)] |= static_cast<uint8_t>(1u << (k % 8));
            ++freeSlots;
            int32_t link = 0;
            bool readOk = linkOf(slot, link);
            if (readOk && link == length) break;
            if (!readOk || !IsSlot(link, length) || bit(link)) {
                // The chain leaves the slots or loops: it ends at this slot.
                if (readOnly_) return Fail(kDamagedFile);
                if (int16_t written = WriteLink(slot, static_cast<int32_t>(length));
                    written != kOk) {
                    return written;
                }
                break;
            }
            slot = link;
        }
    }
    const int32_t live = static_cast<int32_t>(slots - freeSlots);
    if (recordCount_ > live || recordCount_ < 0) {
        if (readOnly_) return Fail(kDamagedFile);
        recordCount_ = live;
        changed = true;
    }
    // Fewer records counted than slots off the chain: an addition or deletion stopped part-way
    // left slots in flight. They are kept as they are until an index can tell which they are.
    inFlight_ = live - recordCount_;
    if (changed) {
        if (int16_t written = WriteHeader(); written != kOk) return written;
    }
    // The map stays for this opening's deletions, which then look a slot up in it instead of
    // walking the chain; AddRec and DelRec keep it true.
    chainMap_.reset(new (std::nothrow) uint8_t[mapBytes]);
    if (chainMap_) {
        std::memcpy(chainMap_.get(), map.get(), mapBytes);
        chainMapSlots_ = slots;
    }
    if (freeMap != nullptr) *freeMap = std::move(map);
    return kOk;
}

void DbTable::Close() {
    if (!isOpen_) return;
    // Every write of the table and of its indexes is flushed by the operation that made it
    // (refills flush at their end), so closing has nothing left to lose.
    (void)file_.Close();
    isOpen_ = 0;
    readOnly_ = false;
    chainMap_.reset();
    for (int i = 0; i < indexCount_; ++i) {
        (void)indexes_[static_cast<size_t>(i)]->Close();
        indexes_[static_cast<size_t>(i)].reset();
    }
    indexCount_ = 0;
    for (int i = 0; i < fieldCount_; ++i) fields_[static_cast<size_t>(i)]->Attach(nullptr);
    recordBuffer_.reset();
}

int16_t DbTable::SettleInFlight(DbIndex& index) {
    std::unique_ptr<uint8_t[]> named;
    int16_t walked = RepairChain(&named);
    if (walked != 0) return walked;
    if (inFlight_ <= 0) return kOk;
    const int64_t length = file_.Length();
    // The index tells the slots in flight when it names exactly the counted records, each a
    // slot off the chain and none twice: the slots it does not name are then the ones in
    // flight. They were being taken for a record not yet counted, or being freed; either way
    // they go onto the free chain.
    bool witness = index.EntryCount() == recordCount_;
    for (int32_t n = 0; witness && n < recordCount_; ++n) {
        const int32_t address = index.ReadEntry(n);
        if (!IsSlot(address, length) || IsFreeIn(named.get(), address)) {
            witness = false;
            break;
        }
        const int64_t k = (address - kHeaderSize) / recordSize_;
        named[static_cast<size_t>(k / 8)] |= static_cast<uint8_t>(1u << (k % 8));
    }
    if (!witness) {
        // No index to tell them by: every slot off the chain is taken as a record, and the
        // count comparison that follows rebuilds the index from them.
        recordCount_ += inFlight_;
        inFlight_ = 0;
        return WriteHeader();
    }
    for (int64_t address = kHeaderSize; address + recordSize_ <= length; address += recordSize_) {
        if (IsFreeIn(named.get(), address)) continue;
        // The link first: until the head names the slot it stays in flight, so a stop here
        // leaves the same state to settle again.
        if (int16_t written = WriteLink(address, freeHead_); written != kOk) return written;
        freeHead_ = static_cast<int32_t>(address);
        if (int16_t written = WriteHeader(); written != kOk) return written;
    }
    inFlight_ = 0;
    return kOk;
}

int16_t DbTable::Attach(std::unique_ptr<DbIndex> owned, bool compareCounts) {
    if (owned == nullptr) return Fail(kNoMemory);
    if (!owned->IsOpen()) return Fail(kCannotCreateIndex);
    const int number = indexCount_;
    DbIndex* index = owned.get();
    indexes_[static_cast<size_t>(indexCount_++)] = std::move(owned);
    if (compareCounts && inFlight_ > 0) {
        int16_t settled = SettleInFlight(*index);
        if (settled != 0) return settled;
    }
    if (compareCounts && recordCount_ != index->EntryCount()) {
        if (recordCount_ > 0) return Reindex(number, recordCount_);
        if (!index->file().SetLength(0) || !index->file().Flush()) return Fail(kWriteError);
        index->SetEntryCount(0);
    }
    return kOk;
}

int16_t DbTable::AttachIndex(const std::string& name, int8_t keyType, int16_t keyLength,
                             KeyFunction keyFunction, Comparator comparator) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (indexCount_ >= kMaxIndexes) return Fail(kTooManyIndexes);
    return Attach(std::unique_ptr<DbIndex>(new (std::nothrow) DbIndex(name, keyType, keyLength,
                                                                      keyFunction, comparator)),
                  true);
}

int16_t DbTable::AttachIndex(const std::string& name, int8_t keyType, int16_t keyLength,
                             const uint8_t* keyLocation, Comparator comparator) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (indexCount_ >= kMaxIndexes) return Fail(kTooManyIndexes);
    return Attach(std::unique_ptr<DbIndex>(new (std::nothrow) DbIndex(name, keyType, keyLength,
                                                                      keyLocation, comparator)),
                  true);
}

int16_t DbTable::AttachIndexReadOnly(const std::string& name, int8_t keyType, int16_t keyLength,
                                     const uint8_t* keyLocation, Comparator comparator) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (indexCount_ >= kMaxIndexes) return Fail(kTooManyIndexes);
    std::unique_ptr<DbIndex> index(new (std::nothrow) DbIndex(
        name, keyType, keyLength, keyLocation, comparator, DbIndex::Opening::kReadOnly));
    if (index == nullptr) return Fail(kNoMemory);
    if (!index->IsOpen()) return Fail(kCannotCreateIndex);
    // One whole entry per record, and nothing after them: the index a writer left in step.
    if (index->EntryCount() != recordCount_ ||
        index->file().Length() != int64_t{recordCount_} * index->EntrySize()) {
        return Fail(kDamagedFile);
    }
    indexes_[static_cast<size_t>(indexCount_++)] = std::move(index);
    return kOk;
}

int16_t DbTable::AttachTempIndex(const std::string& name, int8_t keyType, int16_t keyLength,
                                 KeyFunction keyFunction, Comparator comparator) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (indexCount_ >= kMaxIndexes) return Fail(kTooManyIndexes);
    std::unique_ptr<DbIndex> index(new (std::nothrow)
                                       DbIndex(name, keyType, keyLength, keyFunction, comparator));
    // The temporary mark is set only on an open index, so that a failed one deletes nothing.
    if (index != nullptr && index->IsOpen()) index->SetTemporary(true);
    return Attach(std::move(index), false);
}

int16_t DbTable::AttachTempIndex(const std::string& name, int8_t keyType, int16_t keyLength,
                                 const uint8_t* keyLocation, Comparator comparator) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (indexCount_ >= kMaxIndexes) return Fail(kTooManyIndexes);
    std::unique_ptr<DbIndex> index(new (std::nothrow)
                                       DbIndex(name, keyType, keyLength, keyLocation, comparator));
    if (index != nullptr && index->IsOpen()) index->SetTemporary(true);
    return Attach(std::move(index), false);
}

int16_t DbTable::AttachIndexCopy(const std::string& name, const DbIndex& source) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (indexCount_ >= kMaxIndexes) return Fail(kTooManyIndexes);
    return Attach(std::unique_ptr<DbIndex>(new (std::nothrow) DbIndex(name, source)), false);
}

void DbTable::DetachIndex(int i) {
    if (i < 0 || i >= indexCount_) return;
    // As at Close: the index's writes were flushed by the operations that made them.
    (void)indexes_[static_cast<size_t>(i)]->Close();
    indexes_[static_cast<size_t>(i)].reset();
    for (int j = i; j + 1 < indexCount_; ++j) {
        indexes_[static_cast<size_t>(j)] = std::move(indexes_[static_cast<size_t>(j + 1)]);
    }
    --indexCount_;
}

int16_t DbTable::FindRec(int i, int32_t n) {
    if (recordCount_ == 0) return Fail(kEmptyTable);
    DbIndex* index = Index(i);
    if (index == nullptr) return Fail(kBadAddress);
    int32_t address = index->ReadEntry(n);
    if (address < 0) return static_cast<int16_t>(address);
    return GotoRec(address);
}

int16_t DbTable::GotoRec(int32_t address) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    currentAddress_ = address;
    if (file_.Seek(address, File::Origin::kBegin) < 0) return Fail(kBadAddress);
    if (file_.Read(recordBuffer_.get(), recordSize_) != recordSize_) return Fail(kReadError);
    return kOk;
}

int16_t DbTable::UpdateRec(int32_t address) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (readOnly_) return Fail(kWriteError);
    if (recordCount_ == 0) return Fail(kEmptyTable);
    // A free slot's first bytes are its link: a record written over them would cut the chain.
    const int64_t length = file_.Length();
    if (!IsSlot(address, length) || IsOnChain(address, length)) return Fail(kBadAddress);
    if (file_.Seek(address, File::Origin::kBegin) < 0 ||
        file_.Write(recordBuffer_.get(), recordSize_) != recordSize_ || !file_.Flush()) {
        return Fail(kWriteError);
    }
    return kOk;
}

int32_t DbTable::AddRec() {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (readOnly_) return Fail(kWriteError);
    const int32_t headBefore = freeHead_;
    if (int16_t read = ReadHeader(); read != kOk) return read;
    // A head that moved beneath the table (a program that changed the file without the lock)
    // leaves this opening's map of the chain behind.
    if (freeHead_ != headBefore) chainMap_.reset();
    int64_t length = file_.Length();
    if ((length - kHeaderSize) % recordSize_ != 0 || length < kHeaderSize) {
        // The file changed beneath the table: check it as Open does.
        int16_t checked = CheckHeader();
        if (checked != 0) return checked;
        length = file_.Length();
    }
    const int64_t slots = SlotCount(length);
    if (freeHead_ < kHeaderSize) freeHead_ = static_cast<int32_t>(length);
    if (freeHead_ != length && !IsSlot(freeHead_, length)) {
        // A head beyond the end names no slot; the chain is lost and every slot is live.
        freeHead_ = static_cast<int32_t>(length);
        recordCount_ = static_cast<int32_t>(slots);
    }
    int64_t address = freeHead_;
    bool chainDropped = false;
    if (address == length) {
        if (length + recordSize_ > std::numeric_limits<int32_t>::max()) return Fail(kBadAddress);
        freeHead_ = static_cast<int32_t>(length + recordSize_);
    } else {
        int32_t link = 0;
        bool readOk = ReadInt32At(file_, address, link);
        if (readOk && (link == length || (link != address && IsSlot(link, length)))) {
            freeHead_ = link;
        } else {
            // The link cannot be followed: the chain ends with this slot.
            freeHead_ = static_cast<int32_t>(length);
            chainDropped = true;
            chainMap_.reset();
        }
    }
    // Three writes, each leaving a state that the next Open and AttachIndex settle: the head
    // leaves the slot first (the slot is then in flight: off the chain, not counted), the
    // record goes into it, and the count takes it last.
    // A write that fails stops the addition there: the head and count on disk then say what
    // the writes before it left, and the table rereads them.
    if (!chainDropped) {
        if (int16_t written = WriteHeader(); written != kOk) return Undo(written);
    }
    if (file_.Seek(address, File::Origin::kBegin) < 0 ||
        file_.Write(recordBuffer_.get(), recordSize_) != recordSize_ || !file_.Flush()) {
        return Undo(Fail(kWriteError));
    }
    recordCount_ = chainDropped ? static_cast<int32_t>(slots) : recordCount_ + 1;
    if (int16_t written = WriteHeader(); written != kOk) return Undo(written);
    MarkInChainMap(address, false);
    currentAddress_ = static_cast<int32_t>(address);
    return currentAddress_;
}

int32_t DbTable::AddRecs(const uint8_t* records, int32_t count, int32_t* addresses) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (readOnly_) return Fail(kWriteError);
    if (count <= 0) return kOk;
    const size_t size = static_cast<size_t>(recordSize_);
    int32_t i = 0;
    // While there are free slots, as AddRec fills them (it also settles a header that broke
    // the rules).
    for (; i < count && (i == 0 || freeHead_ != file_.Length()); ++i) {
        std::memcpy(recordBuffer_.get(), records + static_cast<size_t>(i) * size, size);
        addresses[i] = AddRec();
        if (addresses[i] < kHeaderSize) return addresses[i];
    }
    if (i == count) return kOk;
    const int64_t length = file_.Length();
    if (freeHead_ != length) return Fail(kBadAddress);
    const int64_t bytes = static_cast<int64_t>(count - i) * recordSize_;
    if (length + bytes > std::numeric_limits<int32_t>::max() ||
        bytes > std::numeric_limits<int32_t>::max()) {
        return Fail(kBadAddress);
    }
    // The records first and the header last, as the last of AddRec's writes.
    if (file_.Seek(length, File::Origin::kBegin) < 0 ||
        file_.Write(records + static_cast<size_t>(i) * size, static_cast<int32_t>(bytes)) !=
            static_cast<int32_t>(bytes) ||
        !file_.Flush()) {
        return Undo(Fail(kWriteError));
    }
    freeHead_ = static_cast<int32_t>(length + bytes);
    recordCount_ += count - i;
    if (int16_t written = WriteHeader(); written != kOk) return Undo(written);
    for (int64_t at = length; i < count; ++i, at += recordSize_) {
        addresses[i] = static_cast<int32_t>(at);
    }
    currentAddress_ = addresses[count - 1];
    std::memcpy(recordBuffer_.get(), records + static_cast<size_t>(count - 1) * size, size);
    return kOk;
}

int16_t DbTable::DelRec(int32_t address) {
    if (!IsOpen() || !recordBuffer_) return Fail(kFileNotOpen);
    if (readOnly_) return Fail(kWriteError);
    if (recordCount_ == 0) return Fail(kEmptyTable);
    // A slot on the free chain is already free: deleting it again would make the chain loop,
    // and AddRec would then hand the same slot out twice. An index that names a free slot
    // (a damaged one) must not lead there.
    const int64_t length = file_.Length();
    if (!IsSlot(address, length) || IsOnChain(address, length)) return Fail(kBadAddress);
    for (int i = 0; i < indexCount_; ++i) {
        DbIndex* index = indexes_[static_cast<size_t>(i)].get();
        if (index->IsTemporary()) continue;
        if (int16_t removed = index->RemoveEntry(address); removed != kOk) return removed;
    }
    // The count lets the slot go first, so that it is in flight (off the chain, not counted)
    // while its first bytes turn into a link; the head then takes it onto the chain.
    --recordCount_;
    if (int16_t written = WriteHeader(); written != kOk) return Undo(written);
    if (int16_t written = WriteLink(address, freeHead_); written != kOk) return Undo(written);
    freeHead_ = address;
    if (int16_t written = WriteHeader(); written != kOk) return Undo(written);
    MarkInChainMap(address, true);
    return kOk;
}

int16_t DbTable::Undo(int16_t code) {
    // The header as the disk holds it; the file layer dropped what it could not write. What
    // the chain now holds is for the next opening to find. The failure reported is code.
    (void)ReadHeader();
    chainMap_.reset();
    SetLastError(code);
    return code;
}

int32_t DbTable::RecCount() const {
    return recordCount_;
}

int DbTable::RecSize() const {
    return recordSize_;
}

DbField* DbTable::AddField(int type, int width) {
    const int capacity = maxFields_ < kMaxFields ? maxFields_ : kMaxFields;
    if (fieldCount_ >= capacity) {
        SetLastError(kTooManyFields);
        return nullptr;
    }
    if (type < DbField::kMinType || type > DbField::kMaxType) {
        SetLastError(kUnknownType);
        return nullptr;
    }
    const int64_t space = static_cast<int64_t>(width) * DbField::UnitSize(type);
    if (isOpen_ || width < 1 || recordSize_ + space > kMaxRecordSize) {
        SetLastError(kTooManyFields);
        return nullptr;
    }
    std::unique_ptr<DbField> field(
        new (std::nothrow) DbField(static_cast<uint8_t>(type), recordSize_,
                                   static_cast<int16_t>(DbField::ValueLength(type, width))));
    if (!field) {
        SetLastError(kNoMemory);
        return nullptr;
    }
    recordSize_ = static_cast<int16_t>(recordSize_ + space);
    fields_[static_cast<size_t>(fieldCount_++)] = std::move(field);
    return fields_[static_cast<size_t>(fieldCount_ - 1)].get();
}

void DbTable::ClearRec() {
    for (int i = 0; i < fieldCount_; ++i) fields_[static_cast<size_t>(i)]->Clear();
}

void DbTable::SetRec(const void* bytes) {
    if (recordBuffer_ && bytes != nullptr)
        std::memcpy(recordBuffer_.get(), bytes, static_cast<size_t>(recordSize_));
}

void DbTable::GetRec(void* bytes) {
    if (recordBuffer_ && bytes != nullptr)
        std::memcpy(bytes, recordBuffer_.get(), static_cast<size_t>(recordSize_));
}

}  // namespace soldaon
