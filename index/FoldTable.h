// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The fold table of key type 1: the byte each key byte is replaced by before an index entry
// is built, so that such keys ignore letter case and accents.
//
// A table never changes once it is in force: LoadFoldTable makes a new one and puts it in
// force in one step, and the tables it replaced stay valid for the program's life. Index
// operations on any thread may therefore read the table in force without a lock.
namespace soldaon {

using FoldBytes = std::array<uint8_t, 256>;

// The table in force: the built-in one (letters to capitals, the accented Latin letters of
// code page 437 to their plain capitals, every other byte to itself) until LoadFoldTable.
const FoldBytes& FoldTable();
// The built-in table, made once when the program starts.
const FoldBytes& BuiltInFoldTable();
// Puts in force a table whose first bytes are up to 256 bytes of the file and whose others
// are those of the table in force: 1, or 0 (the table in force stays) when the file cannot be
// opened or read. Entries built afterwards use it; existing index files are not refolded.
int LoadFoldTable(const std::string& devicePath);
// Puts the built-in table back in force.
void RestoreBuiltInFoldTable();

}  // namespace soldaon
