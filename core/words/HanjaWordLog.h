// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/words/WordDictionaryPaths.h"

namespace soldaon {

// One word added to or removed from the word dictionary, as the words-with index needs it:
// the record's address and the hanja its form uses (unified, in code page 949, each once).
struct WordChange {
    int32_t address = 0;
    bool added = true;
    std::vector<uint16_t> codes;
};

// The changes made to the word dictionary since the words-with index was built, so that the
// index follows every change without being made again: each committed change appends one
// step, and a lookup merges the steps with the index it reads.
//
// Each step names the dictionary's stamp (Stamp) before and after its change. The steps that
// count are those that chain from the index's own stamp, each beginning where the one before
// ended; the index is in step with the dictionary only when the chain ends at the
// dictionary's current stamp. A change that was not logged (a program stopped between the
// commit and the log, an older program, a repair) breaks the chain, and the index is made
// again. The log is a cache of what the dictionary holds: it is never synced, and a step cut
// short by a stop fails its checksum and ends the chain.
//
// Layout (docs/file-formats.md): the 8 bytes "SDWHLOG1", then steps, each a little-endian
// u32 payload length, a u32 CRC-32 of the payload and the payload: i32 stamp before, i32
// stamp after, u32 change count, and per change i32 address, u8 kind (1 added, 2 removed),
// u8 code count, u16 codes.
class HanjaWordLog {
  public:
    // The most changes a lookup merges from the log; past it the index is made again.
    static constexpr size_t kMostChanges = 200000;

    // A fingerprint of the word dictionary's files (sizes, modification times) and record
    // count; never 0.
    static int32_t Stamp(const WordDictionaryPaths& paths, int32_t wordCount);
    // The hanja of a form, unified and in code page 949, each once, in order of first use.
    static std::vector<uint16_t> CodesOf(std::u16string_view form);

    // Reads the log at path and gives, in order, the changes of the steps that chain from
    // base, and the stamp the chain ends at (base for a missing or empty log). False when the
    // file exists but is not a log (nothing is given then).
    static bool ReadChain(const std::string& path, int32_t base, std::vector<WordChange>& changes,
                          int32_t& end);
    // Appends one step; creates the log when missing. Refuses a link or anything but a
    // regular file at path.
    static bool Append(const std::string& path, int32_t before, int32_t after,
                       const std::vector<WordChange>& changes);
    // Replaces the log at path by one holding the one step (none, when changes is empty: the
    // log is removed), in one step (DurableFile).
    static bool Replace(const std::string& path, int32_t before, int32_t after,
                        const std::vector<WordChange>& changes);
};

}  // namespace soldaon
