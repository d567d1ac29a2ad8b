// SPDX-License-Identifier: MIT
#include "index/EngineError.h"

namespace soldaon {

namespace {

// Shared by the whole process; a success does not clear it, since only SetLastError and Fail write
// it.
int16_t g_lastError = kOk;

// Ordered by negated code: the text of code c is entry -c - 1.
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

int16_t LastError() {
    return g_lastError;
}

void SetLastError(int16_t code) {
    g_lastError = code;
}

int16_t Fail(int16_t code) {
    g_lastError = code;
    return code;
}

const char* ErrorText(int code) {
    // Code -1 reads entry 0 and -10 entry 9, the table's last.
    if (code <= -1 && code >= -10) return kTexts[-code - 1];
    return "";
}

}  // namespace soldaon
