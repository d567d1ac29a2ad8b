// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/EngineCode.h"

// The engine's last-error code (the codes themselves are in platform/EngineCode.h). The
// openings and AddField report through it, as the format defines them; every other operation
// returns its result. It is kept per thread: it tells a thread about its own last failure
// only.
namespace soldaon {

int16_t LastError();
void SetLastError(int16_t code);
// Sets the last error to code and returns it.
int16_t Fail(int16_t code);

}  // namespace soldaon
