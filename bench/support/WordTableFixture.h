// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/words/WordSchema.h"

namespace soldaon::bench {

// A word table laid out as the word dictionary's: WordDic.dat with the fields (1, 15) and
// (9, 1), and its index WordDic.idx on field 0 with CompareWideText. The words come from a
// WordGenerator; records are written with DbTable::AddRec in the order the words are made
// (so the slots are in no key order) and the index is then built by attaching it, as the
// engine rebuilds a missing index.
//
// The fixture owns nothing on disk beyond the files it names; the caller's folder holds them.
class WordTableFixture {
  public:
    static constexpr int16_t kWordWidth = WordSchema::kKeyLength;
    static constexpr int32_t kRecordSize = WordSchema::kRecord.RecordSize();

    // Builds the two files in folder. False when a file cannot be made or a step fails.
    bool Build(const std::string& folder, int32_t count, uint64_t seed);

    const std::string& TablePath() const { return tablePath_; }
    const std::string& IndexPath() const { return indexPath_; }
    // The words in record order (record k lies at address 8 + k × 19).
    const std::vector<std::string>& Words() const { return words_; }
    // The index file's bytes as the rebuild appended them, before sorting: the entries in
    // record order.
    const std::vector<uint8_t>& UnsortedIndex() const { return unsorted_; }

  private:
    std::string tablePath_;
    std::string indexPath_;
    std::vector<std::string> words_;
    std::vector<uint8_t> unsorted_;
};

}  // namespace soldaon::bench
