// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace soldaon {

class File;

// Reads a table file's header and free chain without opening it as a DbTable, whose Open
// repairs what it finds and so needs the right to write. It tells a reader beforehand
// whether opening would change the file.
//
// The probe only reads: the header, the links of the slots (in a few long reads of the file,
// SlotLinks.h) and the file length. Its walk stops after as many links as the file has slots,
// so it ends whatever the file holds.
class TableProbe {
  public:
    enum class State {
        kUnreadable,   // the file cannot be opened for reading
        kNeedsRepair,  // DbTable::Open would rewrite the header, or slots are in flight,
                       // which the first AttachIndex settles
        kChainBroken,  // the header holds, but the free chain leaves the slots or loops after
                       // its head: DbTable::Open would cut it by writing into the slot where
                       // the walk stops, which may hold a record. Lookups, which never follow
                       // the chain, can read the table as it is (DbTable::OpenReadOnly).
        kSound,        // the file keeps every invariant of DbTable exactly
    };

    struct Result {
        State state = State::kUnreadable;
        int32_t recordCount = 0;  // the header's count; meaningful for kSound
    };

    // Probes the table file at path whose records are recordSize bytes (at least 1).
    [[nodiscard]] static Result Probe(const std::string& path, int32_t recordSize);
    // The same on a file the caller has open (for reading, with nothing of it buffered
    // that the file no longer holds), so that a reader that goes on to use the table through
    // that opening opens it only once: the header read here stays in the file's buffer.
    [[nodiscard]] static Result Probe(File& table, int32_t recordSize);
};

}  // namespace soldaon
