// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "index/Compare.h"
#include "index/DbIndex.h"
#include "index/EngineError.h"
#include "platform/File.h"
#include "store/DbField.h"

namespace soldaon {

// One table file: fixed-size records of declared fields, with a free-slot chain.
//
// Layout (integers little-endian): offset 0 holds the free-chain head (the file offset of
// the first free slot, or the file length when none is free), offset 4 the number of live
// records, and record slots of RecSize() bytes follow from offset 8. A free slot holds the
// offset of the next free slot in its first 4 bytes; the chain ends with the file length.
// A record address is the offset of a record's slot.
//
// Ownership: the table owns its fields, its record buffer (allocated at Open, freed at
// Close) and the indexes it attaches (closed and destroyed at DetachIndex, Close or
// destruction). Field value locations and index key locations point into the record buffer
// and are valid while the table is open.
//
// After Open, and after every operation of this class on an open table:
// - the file length is 8 + n * RecSize() for n slots;
// - the head is the file length or a slot address, and the chain from it visits distinct
//   slots and ends with the file length;
// - the record count is n minus the number of slots on the chain, or less: slots neither on
//   the chain nor counted are in flight (see below).
// Open, AddRec, Reindex and Pack repair a header or chain that breaks these rules: a chain is
// cut at its first link that leaves the slots or returns to a slot already visited (the last
// good slot then links to the end), a head that names no slot drops the chain, and a count
// above the slots not on the chain is lowered to them. No repair writes outside the header and
// the slots.
//
// Stops part-way. AddRec and DelRec order their writes so that a program stopped between any
// two of them leaves a file that the next Open and AttachIndex bring back to the state before
// or after the operation: AddRec takes the slot off the chain, then writes the record, then
// counts it; DelRec (after the indexes have let the record go) uncounts the slot, then writes
// its link, then puts it at the head. A slot caught in between is in flight: neither on the
// chain nor counted. The first AttachIndex that compares counts settles such slots: when its
// index names exactly the counted records, the slots it does not name go onto the free chain;
// otherwise they are counted as records and the index is rebuilt from them. Reindex and Pack
// never leave an index file whose entry count matches the table while its entries do not.
//
// Results follow the engine's conventions: 0, a count or an address for success, a negative
// engine code (EngineError.h) for failure, also stored as the last error. A write, flush or
// length change that the system refuses fails the operation with kWriteError; the table then
// rereads its header, so that what it holds in memory is what the disk holds. Nothing throws.
class DbTable {
  public:
    static constexpr int kMaxFields = 128;
    static constexpr int kMaxIndexes = 10;
    // The header: the free-chain head, then the record count (int32 each).
    static constexpr int32_t kFreeHeadOffset = 0;
    static constexpr int32_t kCountOffset = 4;
    static constexpr int32_t kHeaderSize = 8;
    // A free slot's first bytes: the address of the next free slot (int32).
    static constexpr int32_t kLinkSize = 4;

    // The engine's codes of Open and Pack (they have no text), by their table names.
    static constexpr int16_t kCannotOpen = soldaon::kCannotOpen;
    static constexpr int16_t kPackNotOpen = soldaon::kPackNotOpen;
    static constexpr int16_t kPackNothingToDo = soldaon::kPackNothingToDo;
    static constexpr int16_t kPackCannotCreate = soldaon::kPackCannotCreate;

    // maxFields is taken as a byte; at most min(maxFields, 128) fields can be declared.
    DbTable(std::string fileName, int maxFields);
    ~DbTable();
    DbTable(const DbTable&) = delete;
    DbTable& operator=(const DbTable&) = delete;

    // Flushes the file, then reads the head and the count from offset 0. Returns 0;
    // kReadError when the file holds more than fits before the header's end and the read fell
    // short (the head and count are then left as they were); kWriteError when the flush failed
    // (the header is read all the same).
    [[nodiscard]] int16_t ReadHeader();
    // Writes the head and the count at offset 0 and flushes. Returns 0 or kWriteError.
    [[nodiscard]] int16_t WriteHeader();

    // Opens the existing file for reading and writing (never creates it), allocates the
    // record buffer and checks the file against its header (see the class comment). A file
    // shorter than the 8-byte header becomes an empty table. Returns 0; kNoMemory when the
    // record buffer (or the chain check's work map) cannot be allocated; kCannotOpen when the file
    // cannot be opened or no field is declared; kReadError when the header cannot be read (the
    // table stays closed); kWriteError when a repair cannot be written. Failure() then tells
    // the system's reason and the file.
    [[nodiscard]] int16_t Open();
    // Opens the existing file for reading only: lookups, FindRec and GotoRec; AddRec, DelRec
    // and UpdateRec fail with kWriteError. Nothing is ever written to the table: a header that
    // Open would repair is reported as kDamagedFile, and the free chain, which no lookup
    // uses, is not walked, so that the opening costs the same whatever the deletions made. An
    // index attached to it is still brought into step with the records when its count differs
    // (the index file alone is written); a table whose chain or count would need a repair for
    // that gives kDamagedFile. Otherwise as Open.
    [[nodiscard]] int16_t OpenReadOnly();
    // OpenReadOnly on the table's file as the caller has already opened it for reading (to lock
    // that opening before anything is read): the table takes the opening over, and whatever
    // the file has buffered of it (a probe's header) serves the table's first reads. A closed
    // file gives kCannotOpen.
    [[nodiscard]] int16_t OpenReadOnly(File&& opened);
    void Close();
    // Why the opening failed or its header could not be read, with the system's errno and the
    // file; else why a write of this opening failed (File::Failure); else a success.
    [[nodiscard]] Status Failure() const { return failure_ ? file_.Failure() : failure_; }
    [[nodiscard]] bool IsReadOnly() const { return readOnly_; }

    // Attaches the index file name with the next index number. Returns 0; kTooManyIndexes when
    // ten indexes are attached; kCannotCreateIndex when the file can be neither opened nor
    // created; kNoMemory when the index object cannot be allocated; kFileNotOpen when the table
    // is not open. When the table's record
    // count differs from the index's entry count the index is brought into step: rebuilt with
    // Reindex when the table has records, emptied when it has none; a rebuild that fails gives
    // its result (the index then stays attached, out of step, for the next opening to rebuild).
    [[nodiscard]] int16_t AttachIndex(const std::string& name, int8_t keyType, int16_t keyLength,
                                      KeyFunction keyFunction, Comparator comparator);
    [[nodiscard]] int16_t AttachIndex(const std::string& name, int8_t keyType, int16_t keyLength,
                                      const uint8_t* keyLocation, Comparator comparator);
    // Attaches the existing index file name opened read-only (DbIndex::Opening::kReadOnly),
    // for lookups only: it is never created, rebuilt or written. Returns 0; kCannotCreateIndex
    // when it cannot be opened for reading; kDamagedFile when it does not hold exactly one
    // entry per record (only a writer may bring it into step; nothing is attached then);
    // kTooManyIndexes, kNoMemory and kFileNotOpen as AttachIndex.
    [[nodiscard]] int16_t AttachIndexReadOnly(const std::string& name, int8_t keyType,
                                              int16_t keyLength, const uint8_t* keyLocation,
                                              Comparator comparator);
    // As AttachIndex, but the index is temporary (its file is deleted when it is closed,
    // DelRec leaves it alone) and entry counts are not compared.
    [[nodiscard]] int16_t AttachTempIndex(const std::string& name, int8_t keyType,
                                          int16_t keyLength, KeyFunction keyFunction,
                                          Comparator comparator);
    [[nodiscard]] int16_t AttachTempIndex(const std::string& name, int8_t keyType,
                                          int16_t keyLength, const uint8_t* keyLocation,
                                          Comparator comparator);
    // Attaches a second index with the key definition of source under a new file name; no
    // count comparison.
    [[nodiscard]] int16_t AttachIndexCopy(const std::string& name, const DbIndex& source);
    // Closes and destroys index i; later indexes move down one number.
    void DetachIndex(int i);

    // Reads the record of entry n of index i. Returns 0; kEmptyTable on an empty table; the
    // negative result of ReadEntry; kBadAddress when there is no index i.
    [[nodiscard]] int16_t FindRec(int i, int32_t n);
    // Reads the slot at address into the record buffer. Returns 0; kFileNotOpen on a closed
    // table; kBadAddress for a negative address; kReadError when the file holds less than a
    // whole slot there.
    [[nodiscard]] int16_t GotoRec(int32_t address);
    // Writes the record buffer over the slot at address. Returns 0; kEmptyTable on an empty
    // table; kBadAddress when address is not a slot of the file or is a free slot (on the
    // chain); kWriteError (on a read-only table too).
    [[nodiscard]] int16_t UpdateRec(int32_t address);
    // Writes the record buffer into a free slot, or at the end when none is free, and returns
    // its address (at least 8); kFileNotOpen on a closed table; kWriteError. Indexes are not
    // touched.
    [[nodiscard]] int32_t AddRec();
    // Adds count records (each RecSize() bytes, laid out as the record buffer) as one AddRec
    // after another would, with the same bytes in the file: into free slots while there are
    // any, the rest appended at the end in one write with the header written once. addresses
    // (count of them) receives each record's address. Returns 0, or AddRec's failure. The
    // appended records reach the file together: run it under a rollback journal, which undoes
    // an addition stopped part-way. Indexes are not touched.
    [[nodiscard]] int32_t AddRecs(const uint8_t* records, int32_t count, int32_t* addresses);
    // Removes the record's entry from every permanent index, then puts its slot at the head
    // of the free chain. Returns 0; kEmptyTable on an empty table; kBadAddress when address is
    // not a slot of the file or is a free slot (on the chain); the result of RemoveEntry when
    // an index cannot remove its entry (the slot then stays); kWriteError.
    [[nodiscard]] int16_t DelRec(int32_t address);
    [[nodiscard]] int32_t RecCount() const;
    [[nodiscard]] int RecSize() const;
    // Declares the next field before Open: its value lies at the current record size, which
    // grows by width units of the type. Returns the field, or null with the last error
    // kTooManyFields when the field list is full, the table is open, width is below 1 or the
    // record size would pass 32767 bytes; kUnknownType for a type outside 1 to 10.
    [[nodiscard]] DbField* AddField(int type, int width);
    // Zeroes every field's value.
    void ClearRec();
    // Copy RecSize() bytes into or out of the record buffer; nothing without a buffer.
    void SetRec(const void* bytes);
    void GetRec(void* bytes);

    // Rebuilds index i from the live records (its count argument is not used). The new index
    // is built and sorted in a file beside the old one (the index file's name with its last
    // character raised by one and a random tag: a name of this rebuild's own) and then takes
    // the old one's name in one rename. Returns the result of SortEntries; kNoMemory when the
    // free-slot list cannot be allocated; kReadError when a slot cannot be read in full;
    // kCannotCreateIndex when the index file cannot be recreated or replaced; kBadAddress when
    // there is no index i or the table is not open; kWriteError (also for an index opened
    // read-only); kDamagedFile on a read-only table whose chain or count would need a repair.
    // The record count becomes the number of records found (slots in flight count as records;
    // a read-only table keeps its own).
    [[nodiscard]] int16_t Reindex(int i, int32_t count);
    // Rewrites the table without free slots, in the key order of index i, and rebuilds every
    // attached index. The original file stays in place until the new one is complete on disk;
    // the attached index files are then emptied, and the new table takes the table's name in
    // one rename. Returns 0; kPackNotOpen; kPackNothingToDo when no slot is free;
    // kPackCannotCreate when the new file cannot be created, written or renamed (the table is
    // then unchanged, its indexes rebuilt); kBadAddress when index i does not hold exactly one
    // entry per live record; kWriteError (on a read-only table too); the result of an index
    // rebuild that fails (the table is packed, that index is left empty for the next
    // AttachIndex to rebuild); kCannotOpen when the packed file cannot be reopened (the table
    // is then closed).
    [[nodiscard]] int16_t Pack(int i);
    // Closes the table and deletes its file: 0, or kWriteError when the file cannot be removed.
    [[nodiscard]] int16_t Drop();

    // The packed file's name: the file name with its last character raised by one.
    [[nodiscard]] static std::string PackFileName(const std::string& fileName);

    [[nodiscard]] bool IsOpen() const { return isOpen_ != 0; }
    // Puts the table file's data on the disk. False when the table is not open, the sync
    // fails, or any write of the table file since Open was lost.
    [[nodiscard]] bool SyncFile() { return isOpen_ != 0 && file_.Sync(); }
    // The table's file, for a journal that guards its changes.
    File& file() { return file_; }
    // True once a write of the table file since Open was refused or cut short.
    [[nodiscard]] bool WriteFailed() const { return file_.WriteFailed(); }
    [[nodiscard]] const std::string& FileName() const { return fileName_; }
    [[nodiscard]] int FieldCount() const { return fieldCount_; }
    [[nodiscard]] DbField* Field(int i) const;
    [[nodiscard]] int IndexCount() const { return indexCount_; }
    [[nodiscard]] DbIndex* Index(int i) const;
    [[nodiscard]] int32_t FreeHead() const { return freeHead_; }
    [[nodiscard]] int32_t CurrentAddress() const { return currentAddress_; }
    const uint8_t* RecordBuffer() const { return recordBuffer_.get(); }

  private:
    // Opens the file by name, or takes over opened when it is given (read-only).
    [[nodiscard]] int16_t OpenWith(bool writable, File* opened = nullptr);
    // Keeps the map of the free chain true after a slot joined (free) or left it.
    void MarkInChainMap(int64_t address, bool free);
    [[nodiscard]] int16_t Attach(std::unique_ptr<DbIndex> index, bool compareCounts);
    // Writes link into the first bytes of slot and flushes: 0 or kWriteError.
    [[nodiscard]] int16_t WriteLink(int64_t slot, int32_t link);
    // After a failed write of AddRec or DelRec: rereads the header and returns code.
    [[nodiscard]] int16_t Undo(int16_t code);
    [[nodiscard]] int16_t CheckHeader();
    [[nodiscard]] bool IsSlot(int64_t address, int64_t length) const;
    // True when address is one of the slots on the free chain.
    [[nodiscard]] bool IsOnChain(int64_t address, int64_t length);
    [[nodiscard]] int64_t SlotCount(int64_t length) const;
    // Walks the free chain and repairs it and the count as the class comment says. When
    // freeMap is given it receives one bit per slot, set for the slots on the chain. Returns
    // 0; kNoMemory when the map cannot be allocated; kWriteError; kDamagedFile when the table
    // is read-only and would need a repair.
    [[nodiscard]] int16_t RepairChain(std::unique_ptr<uint8_t[]>* freeMap);
    [[nodiscard]] bool IsFreeIn(const uint8_t* freeMap, int64_t address) const;
    [[nodiscard]] int16_t WritePackedFile(const std::string& packName, DbIndex& order);
    // Puts the slots in flight onto the free chain when index names exactly the counted
    // records; otherwise counts every slot off the chain as a record. Returns 0 or the failure
    // of RepairChain or of a write.
    [[nodiscard]] int16_t SettleInFlight(DbIndex& index);
    // Rebuilds index i from the live records into a file beside it, sorted unless sort is
    // false, and puts that file in its place in one rename.
    [[nodiscard]] int16_t RebuildIndex(int i, bool sort);
    // Rebuilds every index after a pack that left the table as it was.
    void RebuildAfterFailedPack();

    File file_;
    std::array<std::unique_ptr<DbField>, kMaxFields> fields_;
    std::array<std::unique_ptr<DbIndex>, kMaxIndexes> indexes_;
    int16_t fieldCount_ = 0;
    int16_t indexCount_ = 0;
    int16_t recordSize_ = 0;
    std::unique_ptr<uint8_t[]> recordBuffer_;
    int32_t currentAddress_ = 0;
    int32_t freeHead_ = kHeaderSize;
    int32_t recordCount_ = 0;
    int32_t inFlight_ = 0;  // slots neither on the chain nor counted, found by RepairChain
    bool readOnly_ = false;
    Status failure_;
    // One bit per slot, set for the slots on the free chain, as the last RepairChain of this
    // opening found it and AddRec and DelRec have kept it since; null when there is none.
    std::unique_ptr<uint8_t[]> chainMap_;
    int64_t chainMapSlots_ = 0;
    uint8_t isOpen_ = 0;
    uint8_t maxFields_ = 0;
    std::string fileName_;
};

}  // namespace soldaon
