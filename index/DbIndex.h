// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "index/Compare.h"
#include "platform/File.h"

namespace soldaon {

// Where the key of an index comes from when no key location is given: called with the
// index's entry buffer, it returns where the K key bytes lie.
using KeyFunction = const uint8_t* (*)(const uint8_t* entryBuffer);

// One open index file: a headerless, flat array of N entries of E = K + 4 bytes (the key
// bytes, then the record address as int32 little-endian), in ascending comparator order.
//
// Ownership: the index owns its entry buffer, its file and its name. The key location
// belongs to the table that attached the index and is valid while that table is open.
// The index never knows the table; it reads its key only through the key location or the
// key function.
//
// After every operation entryCount equals the number of whole entries in the file.
// Stops part-way: InsertEntry changes the file's entry count only with its last write, and
// RemoveEntry only with its first. A program stopped inside either leaves moved entries only
// beside a count that differs from the table's (the table counts the new record before its
// insertion, and the removed one until after its removal), so the next AttachIndex rebuilds.
//
// An index opened read-only (Opening::kReadOnly) never creates, writes or rebuilds its file:
// every change gives kWriteError before anything is touched. Its owner holds the file still
// for the opening (a shared lock), so the index may keep what it has read: the entries at the
// first kTreeLevels levels of Find's halvings (at most kTreeSlots of them, EntrySize() bytes
// each), which every search passes through, are kept for the rest of the opening and read
// from memory by later searches.
//
// Results and codes (the engine's last error is set where a code is named):
// - opening that fails leaves the index closed: kCannotCreateIndex when the file can be
//   neither opened nor created, or for a key length below 1; kNoMemory when the entry buffer
//   cannot be allocated;
// - ReadEntry: the record address; kBadAddress when the index is not open or n lies outside
//   0 to entryCount - 1 (the last error is left alone); kReadError when the file holds less
//   than a whole entry there (the entry buffer is then zeroed, never left holding another);
// - Find: entry number, entryCount (position mode), or -1 (also when a read fails, with the
//   last error kReadError);
// - FindRange: 0 with first and last, or -1 and -1; a key text of K bytes or more matches
//   nothing, since no entry can hold it; kReadError (first and last -1) when a read fails;
// - AppendEntry, AppendEntryUnflushed, InsertEntry, RewriteEntry: 0; kFileNotOpen when the
//   index is not usable; kNoMemory (no work buffer); kReadError; kWriteError;
// - RemoveEntry: 0; kNoMemory (no work buffer); kBadAddress when no entry holds the address
//   (also on an empty or closed index), with nothing moved; kReadError; kWriteError;
// - SortEntries: 0; kNoMemory; kCannotCreateData (the work file cannot be created);
//   kBadAddress when the index is not open; kReadError; kWriteError (a write-back that fails
//   part-way empties the index).
// After a failed write the entry count is the number of whole entries the file holds, which
// differs from the table's, so that the next AttachIndex rebuilds the index.
// Work buffers never exceed kWorkBytes. Nothing throws; allocations that fail give the codes
// above.
class DbIndex {
  public:
    // An entry: the key's bytes, then the record address (int32) in this many bytes.
    static constexpr int32_t kAddressSize = 4;
    static constexpr int32_t kWorkBytes = 1024000;  // the work-buffer budget of maintenance
    // InsertEntry and RemoveEntry move the entries after the place in passes of which all but
    // the one at the place begin and end at multiples of this many bytes of the file (or at
    // the moved bytes' end), so that every such block is written by a single write.
    static constexpr int64_t kPassAlign = 4096;
    static constexpr const char* kWorkFileName = "tmp.idx";

    enum Flags : uint8_t { kOpenBit = 1, kTemporaryBit = 2 };
    enum class Opening { kReadWrite, kReadOnly };
    // The levels of Find's halvings whose entries a read-only index keeps, and the room that
    // takes: the first and the last entry, then one slot per halving.
    static constexpr int kTreeLevels = 10;
    static constexpr int32_t kTreeSlots = (1 << kTreeLevels) + 1;

    // Open, key-location form. comparator may be null (CompareKeyBytes).
    DbIndex(const std::string& fileName, int8_t keyType, int16_t keyLength,
            const uint8_t* keyLocation, Comparator comparator);
    // The same, opened as given: kReadOnly opens an existing file for reading only (a missing
    // one leaves the index closed with kCannotCreateIndex).
    DbIndex(const std::string& fileName, int8_t keyType, int16_t keyLength,
            const uint8_t* keyLocation, Comparator comparator, Opening opening);
    // Open, key-function form.
    DbIndex(const std::string& fileName, int8_t keyType, int16_t keyLength, KeyFunction keyFunction,
            Comparator comparator);
    // Open, copy form: same key definition and temporary bit as model, its own file.
    DbIndex(const std::string& fileName, const DbIndex& model);
    ~DbIndex();
    DbIndex(const DbIndex&) = delete;
    DbIndex& operator=(const DbIndex&) = delete;

    // Flushes and closes the file (a temporary index removes it). Returns 0, or kWriteError when
    // buffered entries could not reach the system.
    [[nodiscard]] int16_t Close();

    void BuildEntry(int32_t address);
    [[nodiscard]] int32_t ReadEntry(int32_t n);
    [[nodiscard]] int32_t Find(const uint8_t* searchKey, int exact);
    [[nodiscard]] int16_t FindRange(const uint8_t* keyText, int32_t byteCount, int32_t& first,
                                    int32_t& last);

    [[nodiscard]] int16_t AppendEntry(int32_t address);
    // AppendEntry without its flush, for a refill that appends one entry per record in a row
    // (Reindex, Pack) and flushes once at its end: the entry reaches the operating system at
    // the next flush, sort or close of the index, and every read of this index sees it at once.
    [[nodiscard]] int16_t AppendEntryUnflushed(int32_t address);
    [[nodiscard]] int16_t InsertEntry(int32_t address);
    // Merges count entries (each EntrySize() bytes: key, then record address), given in
    // ascending comparator order, into the index in one pass from its end backwards: each goes
    // before the entries already there with an equal key, and equal new ones keep their order.
    // Reads and writes only the entries from the first new one's place on, through work
    // buffers within kWorkBytes, with about 2 × count × log2(entries from that place / count)
    // comparisons: the old entries between two new ones move as one block. The file
    // grows with its first write: run it under a rollback journal, which undoes a merge that
    // stops part-way. Codes as InsertEntry's.
    [[nodiscard]] int16_t MergeEntries(const uint8_t* entries, int32_t count);
    // The same merge written whole into out, an empty file open for writing, front to back:
    // this index and its file are left as they are. For a change that replaces the index file
    // with out afterwards (RollbackJournal::Replace), so that no old entry needs keeping.
    // Codes as MergeEntries', and kBadAddress when out is not open and empty.
    [[nodiscard]] int16_t MergeEntriesInto(const uint8_t* entries, int32_t count, File& out) const;
    [[nodiscard]] int16_t RemoveEntry(int32_t address);
    [[nodiscard]] int16_t SortEntries();
    [[nodiscard]] int16_t RewriteEntry();

    // What the table reads and sets directly.
    // The open bit. Operations also need the file itself open: an index whose file the table
    // has closed behaves as a closed index until Reopen.
    [[nodiscard]] bool IsOpen() const { return (flags_ & kOpenBit) != 0; }
    [[nodiscard]] bool IsTemporary() const { return (flags_ & kTemporaryBit) != 0; }
    [[nodiscard]] bool IsReadOnly() const { return readOnly_; }
    void SetTemporary(bool on);
    [[nodiscard]] int32_t EntryCount() const { return entryCount_; }
    void SetEntryCount(int32_t n);
    File& file() { return file_; }
    [[nodiscard]] const std::string& FileName() const { return fileName_; }
    // Reopens the file for reading and writing (create=false) or created empty (create=true);
    // sets the open bit on success and clears it on failure. A read-only index reopens for
    // reading only, and is never created.
    [[nodiscard]] bool Reopen(bool create);

    int8_t KeyType() const { return keyType_; }
    [[nodiscard]] int16_t KeyLength() const { return keyLength_; }
    [[nodiscard]] int16_t EntrySize() const { return entrySize_; }
    [[nodiscard]] int32_t Position() const { return position_; }
    const uint8_t* EntryBuffer() const { return entryBuffer_.get(); }
    Comparator comparator() const { return comparator_; }

  private:
    void Init(int8_t keyType, int16_t keyLength, Comparator comparator);
    void OpenFile();  // allocates the entry buffer and opens or creates the file
    [[nodiscard]] bool Usable() const {
        return IsOpen() && entryBuffer_ != nullptr && file_.IsOpen();
    }
    // The check of every change: kOk, kFileNotOpen, or kWriteError on a read-only index.
    [[nodiscard]] int16_t CanChange() const;
    // The comparison of Search with entry n, which has slot in the kept entries (-1: none):
    // the entry is read into the entry buffer, from memory when it is kept.
    [[nodiscard]] int16_t CompareAt(const uint8_t* searchKey, int32_t n, int32_t slot);
    const uint8_t* KeySource();
    void FoldKey(int32_t count);
    // Find and FindRange without their read-failure bookkeeping.
    [[nodiscard]] int32_t Search(const uint8_t* searchKey, int exact);
    void Range(const uint8_t* keyText, int32_t byteCount, int32_t& first, int32_t& last);
    // The matching test of FindRange: entry n's key text equals the work key's text.
    [[nodiscard]] bool Matches(int32_t n, const uint8_t* workKey);
    // After a failed write: takes the count from the whole entries on disk, returns code.
    [[nodiscard]] int16_t FailWrite(int16_t code);
    // After a failed write-back of SortEntries: empties the index, returns code.
    [[nodiscard]] int16_t Abandon(int16_t code);
    // The first entry, from entry 0 on, whose record address is address, as RemoveEntry looks
    // for it; entryCount_ when none is. Leaves the entry buffer and position as reading the
    // entries one by one up to there would: at the entry found, or at the last entry.
    [[nodiscard]] int32_t EntryHolding(int32_t address);

    int8_t keyType_ = 0;
    int32_t entryCount_ = 0;
    int16_t keyLength_ = 0;
    int16_t entrySize_ = 4;
    std::unique_ptr<uint8_t[]> entryBuffer_;
    int32_t position_ = 0;
    File file_;
    std::string fileName_;
    const uint8_t* keyLocation_ = nullptr;
    uint8_t flags_ = 0;
    Comparator comparator_ = nullptr;
    KeyFunction keyFunction_ = nullptr;
    bool readOnly_ = false;
    // A read-only index's kept entries (kTreeSlots of EntrySize() bytes: slot 0 the first
    // entry, slot kTreeSlots - 1 the last, slot k of the halvings as a binary heap numbers
    // them from 1), and which slots hold one; empty until the first search.
    std::unique_ptr<uint8_t[]> tree_;
    std::unique_ptr<bool[]> treeHeld_;
    bool closed_ = false;      // Close has run; a second Close does nothing
    bool readFailed_ = false;  // a read of the running Find or FindRange came back short
};

}  // namespace soldaon
