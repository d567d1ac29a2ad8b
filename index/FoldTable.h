// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The fold table of key type 1: the byte each key byte is replaced by before an index entry
// is built, so that such keys ignore letter case and accents.
namespace soldaon {

// Process-wide fold table of key type 1.
extern std::array<uint8_t, 256> FoldTable;
// Replaces the start of FoldTable with up to 256 bytes of the file: 1, or 0 (table unchanged)
// when the file cannot be opened.
int LoadFoldTable(const std::string& devicePath);

}  // namespace soldaon
