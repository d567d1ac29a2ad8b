// The whole-file operations of DbTable: rebuilding an index from the slots, packing the
// table, and dropping it.
#include <cstring>
#include <memory>
#include <new>

#include "index/EngineError.h"
#include "platform/ByteOrder.h"
#include "store/DbTable.h"

namespace soldaon {

namespace {

int16_t Fail(int16_t code) {
    SetLastError(code);
    return code;
}

}  // namespace

bool DbTable::IsFreeIn(const uint8_t* freeMap, int64_t address) const {
    int64_t k = (address - kHeaderSize) / recordSize_;
    return (freeMap[static_cast<size_t>(k / 8)] >> (k % 8)) & 1;
}

int16_t DbTable::Reindex(int i, int32_t /*count*/) {
    DbIndex* index = Index(i);
    if (!IsOpen() || !recordBuffer_ || index == nullptr) return Fail(kBadAddress);

    // The live records are the slots not on the free chain; the chain is checked (and
    // repaired) before the index is touched, so that a failure here leaves the index as it was.
    std::unique_ptr<uint8_t[]> freeMap;
    int16_t walked = RepairChain(&freeMap);
    if (walked != 0) return walked;

    index->file().Close();
    if (!index->Reopen(true)) return Fail(kCannotCreateIndex);
    index->SetEntryCount(0);

    const int64_t length = file_.Length();
    int32_t found = 0;
    for (int64_t address = kHeaderSize; address + recordSize_ <= length; address += recordSize_) {
        if (IsFreeIn(freeMap.get(), address)) continue;
        if (file_.Seek(address, File::Origin::kBegin) < 0 ||
            file_.Read(recordBuffer_.get(), recordSize_) != recordSize_) {
            return Fail(kReadError);
        }
        index->AppendEntryUnflushed(static_cast<int32_t>(address));
        ++found;
    }
    recordCount_ = found;
    WriteHeader();

    index->file().Flush();
    index->file().Close();
    index->Reopen(false);
    return index->SortEntries();
}

std::string DbTable::PackFileName(const std::string& fileName) {
    std::string name = fileName;
    if (!name.empty()) name.back() = static_cast<char>(name.back() + 1);
    return name;
}

int16_t DbTable::WritePackedFile(const std::string& packName, DbIndex& order) {
    File packed;
    if (!packed.Create(packName)) return kPackCannotCreate;
    const int64_t packedLength = kHeaderSize + static_cast<int64_t>(recordCount_) * recordSize_;
    uint8_t header[kHeaderSize];
    StoreI32(header, static_cast<int32_t>(packedLength));  // provisional head
    StoreI32(header + 4, recordCount_);
    bool ok = packed.Write(header, kHeaderSize) == kHeaderSize;
    for (int32_t j = 0; ok && j < recordCount_; ++j) {
        GotoRec(order.ReadEntry(j));
        ok = packed.Write(recordBuffer_.get(), recordSize_) == recordSize_;
    }
    if (ok) {
        StoreI32(header, static_cast<int32_t>(packed.Position()));
        ok = packed.Seek(0, File::Origin::kBegin) == 0 && packed.Write(header, 4) == 4 &&
             packed.Sync();
    }
    ok = packed.Close() && ok;
    if (!ok) {
        File::Remove(packName);
        return kPackCannotCreate;
    }
    return kOk;
}

int16_t DbTable::Pack(int i) {
    if (!IsOpen() || !recordBuffer_) return kPackNotOpen;
    if (freeHead_ == file_.Length()) return kPackNothingToDo;
    DbIndex* order = Index(i);
    if (order == nullptr || !order->IsOpen()) return Fail(kBadAddress);

    // The first recordCount entries of the order must name every live record exactly once,
    // or records would be lost.
    std::unique_ptr<uint8_t[]> taken;
    int16_t walked = RepairChain(&taken);
    if (walked != 0) return walked;
    if (freeHead_ == file_.Length()) return kPackNothingToDo;
    const int64_t length = file_.Length();
    for (int32_t j = 0; j < recordCount_; ++j) {
        int32_t address = order->ReadEntry(j);
        if (!IsSlot(address, length) || IsFreeIn(taken.get(), address)) return Fail(kBadAddress);
        int64_t k = (address - kHeaderSize) / recordSize_;
        taken[static_cast<size_t>(k / 8)] |= static_cast<uint8_t>(1u << (k % 8));
    }
    taken.reset();

    // The original stays in place until the packed file is complete on disk.
    const std::string packName = PackFileName(fileName_);
    int16_t written = WritePackedFile(packName, *order);
    if (written != 0) return written;
    file_.Close();
    if (!File::Rename(packName, fileName_)) {
        File::Remove(packName);
        if (!file_.Open(fileName_)) {
            Close();
            return kCannotOpen;
        }
        return kPackCannotCreate;
    }
    if (!file_.Open(fileName_)) {
        Close();
        return kCannotOpen;
    }
    ReadHeader();

    for (int n = 0; n < indexCount_; ++n) {
        DbIndex* index = indexes_[static_cast<size_t>(n)];
        index->file().Close();
        index->Reopen(true);
        index->SetEntryCount(0);
    }
    for (int32_t k = 0; k < recordCount_; ++k) {
        const int32_t address = kHeaderSize + k * static_cast<int32_t>(recordSize_);
        GotoRec(address);
        for (int n = 0; n < indexCount_; ++n)
            indexes_[static_cast<size_t>(n)]->AppendEntryUnflushed(address);
    }
    for (int n = 0; n < indexCount_; ++n) indexes_[static_cast<size_t>(n)]->file().Flush();
    int16_t result = kOk;
    for (int n = 0; n < indexCount_; ++n) {
        if (n == i) continue;  // written in its own key order
        int16_t sorted = indexes_[static_cast<size_t>(n)]->SortEntries();
        if (sorted != 0 && result == kOk) result = sorted;
    }
    return result;
}

void DbTable::Drop() {
    if (IsOpen()) Close();
    File::Remove(fileName_);
}

}  // namespace soldaon
