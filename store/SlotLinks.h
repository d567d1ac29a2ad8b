// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>

#include "platform/File.h"

namespace soldaon {

// The links of a free chain: the first 4 bytes (little-endian) of the slots of a table file, or
// of the blocks of a memo file. The first kDirectLinks links asked for are read one by one;
// from then on every link of the file is read at once, in a few long reads, and served from
// memory. A walk along a chain then costs at most kDirectLinks small reads and one pass over
// the file, whatever the number of deletions ever made, while a short chain costs only its own
// few reads.
//
// Holds a reference to the file, which must stay open while it is used, and owns its copy of
// the links.
class SlotLinks {
  public:
    static constexpr int64_t kDirectLinks = 32;
    // The most slots whose links are read into memory (4 bytes each), and the size of each read.
    static constexpr int64_t kMaxSlots = int64_t{16} << 20;
    static constexpr int64_t kChunkBytes = int64_t{1} << 20;

    // The file holds `slots` slots (or blocks) of unitSize bytes from offset firstSlot.
    SlotLinks(File& file, int64_t firstSlot, int64_t slots, int32_t unitSize);

    // The link of the slot at address, which must be one of the file's slots; false when it
    // cannot be read.
    bool Read(int64_t address, int32_t& link);

  private:
    bool LoadAll();

    File& file_;
    int64_t firstSlot_;
    int64_t slots_;
    int32_t unitSize_;
    int64_t directReads_ = 0;
    bool loadTried_ = false;
    std::unique_ptr<int32_t[]> links_;
};

}  // namespace soldaon
