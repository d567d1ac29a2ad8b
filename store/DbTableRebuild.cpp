// SPDX-License-Identifier: MIT
// The whole-file operations of DbTable: rebuilding an index from the slots, packing the
// table, and dropping it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>

#include "index/EngineError.h"
#include "platform/ByteOrder.h"
#include "store/DbTable.h"

namespace soldaon {

namespace {

// Gives up a rebuild's side file: it is this rebuild's own name, read by nobody, and the
// rebuild reports its own failure.
void AbandonSide(DbIndex& side, const std::string& sideName) {
    (void)side.Close();
    (void)File::Remove(sideName);
}

}  // namespace

namespace {

// A name beside fileName that no file has yet: its packed name followed by a random tag.
std::string SideFileName(const std::string& fileName) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char tag[16];
        std::snprintf(tag, sizeof tag, ".%08x", static_cast<unsigned>(random()));
        std::string name = DbTable::PackFileName(fileName) + tag;
        if (!File::Exists(name)) return name;
    }
    return {};
}

}  // namespace

bool DbTable::IsFreeIn(const uint8_t* freeMap, int64_t address) const {
    int64_t k = (address - kHeaderSize) / recordSize_;
    return (freeMap[static_cast<size_t>(k / 8)] >> (k % 8)) & 1;
}

int16_t DbTable::Reindex(int i, int32_t /*count*/) {
    return RebuildIndex(i, true);
}

int16_t DbTable::RebuildIndex(int i, bool sort) {
    DbIndex* index = Index(i);
    if (!IsOpen() || !recordBuffer_ || index == nullptr) return Fail(kBadAddress);
    if (index->IsReadOnly()) return Fail(kWriteError);

    // The live records are the slots not on the free chain; the chain is checked (and
    // repaired) before any index file is touched. Slots in flight are taken as records here.
    std::unique_ptr<uint8_t[]> freeMap;
    int16_t walked = RepairChain(&freeMap);
    if (walked != 0) return walked;

    // The new index is made beside the old one and takes its place in one rename once it is
    // whole and sorted, so that a stop part-way leaves the old file, never a part-built or
    // unsorted one whose count matches the table. The side file's name is this rebuild's own,
    // so that a rebuild in another program never truncates or renames it.
    const std::string sideName = SideFileName(index->FileName());
    if (sideName.empty()) return Fail(kCannotCreateIndex);
    DbIndex side(sideName, *index);
    side.SetTemporary(false);
    if (!side.IsOpen() || !side.Reopen(true)) {
        AbandonSide(side, sideName);
        return Fail(kCannotCreateIndex);
    }
    side.SetEntryCount(0);

    const int64_t length = file_.Length();
    int32_t found = 0;
    for (int64_t address = kHeaderSize; address + recordSize_ <= length; address += recordSize_) {
        if (IsFreeIn(freeMap.get(), address)) continue;
        if (file_.Seek(address, File::Origin::kBegin) < 0 ||
            file_.Read(recordBuffer_.get(), recordSize_) != recordSize_) {
            AbandonSide(side, sideName);
            return Fail(kReadError);
        }
        if (int16_t appended = side.AppendEntryUnflushed(static_cast<int32_t>(address));
            appended != kOk) {
            AbandonSide(side, sideName);
            return appended;
        }
        ++found;
    }
    if (readOnly_ && found != recordCount_) {
        // Slots that are neither free nor counted: only a writer may settle them.
        AbandonSide(side, sideName);
        return Fail(kDamagedFile);
    }
    int16_t sorted = sort ? side.SortEntries() : int16_t{kOk};
    if (sorted != 0) {
        AbandonSide(side, sideName);
        return sorted;
    }
    const bool written = side.file().Sync() && side.Close() == kOk;

    // The old file is about to be replaced: nothing it still buffers is wanted.
    (void)index->file().Close();
    if (!written || !File::Rename(sideName, index->FileName())) {
        (void)File::Remove(sideName);  // this rebuild's own name; nobody else reads it
        // An index that cannot be reopened stays closed, and the failure below says so.
        (void)index->Reopen(false);
        return Fail(kCannotCreateIndex);
    }
    if (!index->Reopen(false)) return Fail(kCannotCreateIndex);
    index->SetEntryCount(found);
    inFlight_ = 0;
    if (readOnly_) return kOk;
    recordCount_ = found;
    return WriteHeader();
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
        ok = GotoRec(order.ReadEntry(j)) == kOk &&
             packed.Write(recordBuffer_.get(), recordSize_) == recordSize_;
    }
    if (ok) {
        StoreI32(header, static_cast<int32_t>(packed.Position()));
        ok = packed.Seek(0, File::Origin::kBegin) == 0 && packed.Write(header, 4) == 4 &&
             packed.Sync();
    }
    ok = packed.Close() && ok;
    if (!ok) {
        (void)File::Remove(packName);  // the next Pack's Create truncates one left behind
        return kPackCannotCreate;
    }
    return kOk;
}

int16_t DbTable::Pack(int i) {
    if (!IsOpen() || !recordBuffer_) return kPackNotOpen;
    if (readOnly_) return Fail(kWriteError);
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
    // Every index is emptied before the packed file takes the table's name, so that no index
    // with the old addresses ever stands beside the packed table: a stop from here on leaves
    // empty indexes, which are rebuilt from whichever table is in place when next attached.
    for (int n = 0; n < indexCount_; ++n) {
        DbIndex* index = indexes_[static_cast<size_t>(n)].get();
        if (!index->file().SetLength(0) || !index->file().Sync()) {
            // An index that cannot be emptied cannot stand beside the packed table; the table
            // stays as it is and every index is rebuilt from it.
            (void)File::Remove(packName);  // the next Pack's Create truncates one left behind
            RebuildAfterFailedPack();
            return Fail(kWriteError);
        }
        index->SetEntryCount(0);
    }
    // Every write of the table has been flushed by the operation that made it, so closing the
    // old file before the rename has nothing left to lose.
    (void)file_.Close();
    if (!File::Rename(packName, fileName_)) {
        (void)File::Remove(packName);  // the next Pack's Create truncates one left behind
        if (!file_.Open(fileName_)) {
            Close();
            return kCannotOpen;
        }
        RebuildAfterFailedPack();
        return kPackCannotCreate;
    }
    if (!file_.Open(fileName_)) {
        Close();
        return kCannotOpen;
    }
    if (int16_t read = ReadHeader(); read != kOk) return read;
    inFlight_ = 0;

    // The records now lie in the key order of index i, which is therefore written unsorted.
    int16_t result = kOk;
    for (int n = 0; n < indexCount_; ++n) {
        int16_t rebuilt = RebuildIndex(n, n != i);
        if (rebuilt != 0 && result == kOk) result = rebuilt;
    }
    return result;
}

int16_t DbTable::Drop() {
    if (IsOpen()) Close();
    return File::Remove(fileName_) ? int16_t{kOk} : Fail(kWriteError);
}

void DbTable::RebuildAfterFailedPack() {
    for (int n = 0; n < indexCount_; ++n) {
        // An index whose rebuild fails is left empty or out of step with the table, so the next
        // AttachIndex rebuilds it; the pack reports its own failure.
        (void)RebuildIndex(n, true);
    }
}

}  // namespace soldaon
