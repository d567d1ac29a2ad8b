// SPDX-License-Identifier: MIT
#include "index/EngineError.h"

namespace soldaon {

namespace {

// Each thread has its own, so that an opening on a worker never changes what the window's
// thread reads back about its own.
thread_local int16_t t_lastError = kOk;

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
    return t_lastError;
}

void SetLastError(int16_t code) {
    t_lastError = code;
}

int16_t Fail(int16_t code) {
    t_lastError = code;
    return code;
}

const char* ErrorText(int code) {
    if (code <= -1 && code >= -10) return kTexts[-code - 1];
    return "";
}

}  // namespace soldaon
