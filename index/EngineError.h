#pragma once

#include <cstdint>

// The engine's result codes and its one process-wide last-error code. They belong to the
// engine as a whole; both index/ and store/ set and read them.
namespace soldaon {

enum EngineCode : int16_t {
    kOk = 0,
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
};

int16_t LastError();
void SetLastError(int16_t code);

// The English text of an engine code: -1 to -10 have their texts, every other code
// (non-negative or not an engine code) the empty text.
const char* ErrorText(int code);

}  // namespace soldaon
