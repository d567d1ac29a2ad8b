// SPDX-License-Identifier: MIT
#include "index/EngineError.h"

namespace soldaon {

namespace {

// Each thread has its own, so that an opening on a worker never changes what the window's
// thread reads back about its own.
thread_local int16_t t_lastError = kOk;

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

}  // namespace soldaon
