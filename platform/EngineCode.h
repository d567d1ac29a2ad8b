// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The engine's result codes. They belong to the engine as a whole: the file layer's results
// (Status) carry one, and index/ and store/ (tables, indexes and memo files alike) return
// them. Every operation that can fail returns 0 (or a count, an address, a position) for
// success and one of these negative codes for failure; no two failures share a code.
namespace soldaon {

enum EngineCode : int16_t {
    kOk = 0,
    // The ten codes with texts (ErrorText).
    kNoMemory = -1,           // "Not enough memory!"
    kCannotCreateData = -2,   // "Cannot create data file!"
    kBadAddress = -3,         // "Incorrect address in data file!"
    kTooManyFields = -4,      // "Too much declared fields!"
    kTooManyIndexes = -5,     // "Too much opened index files!"
    kCannotCreateIndex = -6,  // "Cannot create index file!"
    kReadError = -7,          // "Data reading error!"
    kUnknownType = -8,        // "Unknown data type!"
    kEmptyTable = -9,         // "Trying read/write in empty database!"
    kFileNotOpen = -10,       // "File not open!"
    // Codes without a text.
    kWriteError = -11,         // a write, flush or length change was refused or cut short
    kOffBoundary = -12,        // a memo address that is not on a block boundary
    kTextCut = -13,            // a memo text longer than the caller's buffer (read up to its end)
    kBrokenChain = -14,        // a memo chain that links outside the file, off a boundary, or loops
    kDamagedFile = -15,        // a file whose header or length does not fit its layout (reported
                               // by an opening that may not repair it)
    kPackNotOpen = -101,       // Pack on a closed table
    kPackNothingToDo = -102,   // Pack on a table without free slots
    kPackCannotCreate = -103,  // the packed file cannot be created, written or renamed
    kCannotOpen = -999,        // a file that cannot be opened, or a table without fields
};

// The English text of an engine code: -1 to -10 have their texts, every other code
// (non-negative or not one of those ten) the empty text.
const char* ErrorText(int code);

}  // namespace soldaon
