// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "platform/FileIdentity.h"

namespace soldaon {

class DbIndex;
class DbTable;
class MemoFile;

// Everything one search mode of the hanja dictionary can give, read once from its table, memo
// file and index, with the identities of the three files it was read from: a later search
// whose files still have those identities answers from memory what reading them would give.
//
// It keeps, per index entry in index order, the record the entry names decoded (or that it
// names none, or that its meaning text cannot be read), and per key text the index holds the
// entries FindRange gives for it (or its failure), so that a search answers exactly as one
// through the files, damaged records included. A snapshot never changes once read; snapshots
// are shared between threads through shared_ptr.
class HanjaSnapshot {
  public:
    // The files it was read from: their device paths and identities.
    struct Origin {
        std::string tablePath;
        std::string memoPath;
        std::string indexPath;
        FileIdentity table;
        FileIdentity memo;
        FileIdentity index;
    };

    // Reads the whole of index and the records it names from table and memo, open and held
    // still by the caller's lock; origin names the three files.
    HanjaSnapshot(DbTable& table, MemoFile& memo, DbIndex& index, int mode, Origin origin);

    const Origin& origin() const { return origin_; }

    // The search FindHanjaIn makes, on the snapshot: the key text of length bytes (up to its
    // first zero) and the filter; records as FindHanjaIn fills them.
    HanjaLookup Search(const uint8_t* keyText, int32_t length, const std::u16string& filter,
                       std::vector<FoundHanja>& records) const;

  private:
    enum class EntryState : uint8_t { kSound, kNoRecord, kNoMeaning };
    // The texts of one record, in FoundHanja's order, as ranges of texts_.
    enum Part : int { kHanja, kTotal, kReading, kGloss, kRemaining, kRadical, kExplanation };
    static constexpr int kParts = 7;
    struct Entry {
        EntryState state = EntryState::kNoRecord;
        uint32_t start[kParts + 1] = {};  // part k is texts_[start[k], start[k + 1])
    };
    // The entries FindRange gives for one key text, or its failure.
    struct KeyRange {
        std::string text;
        int32_t first = -1;
        int32_t last = -1;
        bool failed = false;
    };

    void ReadEntry(DbTable& table, MemoFile& memo, int32_t address, Entry& entry);
    std::u16string_view PartOf(const Entry& entry, Part part) const;
    void CopyTo(const Entry& entry, FoundHanja& record) const;

    int mode_;
    Origin origin_;
    std::vector<Entry> entries_;
    std::u16string texts_;
    std::vector<KeyRange> keys_;  // ascending by text
};

// The snapshots kept between searches: one per mode, of the folder searched last in that
// mode. Safe to use from several threads.
class HanjaSnapshots {
  public:
    static HanjaSnapshots& Shared();

    // The mode's snapshot of installDir, or null.
    std::shared_ptr<const HanjaSnapshot> Find(const std::u16string& installDir, int mode) const;
    void Keep(const std::u16string& installDir, int mode,
              std::shared_ptr<const HanjaSnapshot> snapshot);

  private:
    HanjaSnapshots() = default;
    struct Slot {
        std::u16string installDir;
        std::shared_ptr<const HanjaSnapshot> snapshot;
    };
    mutable std::mutex mutex_;
    std::array<Slot, 3> slots_;  // by mode
};

}  // namespace soldaon
