// SPDX-License-Identifier: MIT
#include "platform/EngineCode.h"

namespace soldaon {

namespace {

// Turns engine codes into texts by position: code -1 takes entry 0 and -10 entry 9, so the order
// here must follow EngineCode.
constexpr const char* kTexts[] = {
    "Not enough memory!",
    "Cannot create data file!",
    "Incorrect address in data file!",
    "Too much declared fields!",
    "Too much opened index files!",
    "Cannot create index file!",
    "Data reading error!",
    "Unknown data type!",
    "Trying read/write in empty database!",
    "File not open!",
};

}  // namespace

const char* ErrorText(int code) {
    // Checked before negating, so the index stays within 0 to 9; -7 gives entry 6, "Data reading
    // error!".
    if (code <= -1 && code >= -10) return kTexts[-code - 1];
    return "";
}

}  // namespace soldaon
