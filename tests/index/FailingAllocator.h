// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// Test control over the program's array allocations (new[] in both forms): the next
// allocations can be made to fail, so that the engine's paths for a failed
// new (std::nothrow) can be driven. The throwing form is never failed.
namespace soldaon::test {

// Fails the nth nothrow array allocation from now (1 = the next one) of at least minBytes,
// once.
void FailNthNothrowArray(int n, size_t minBytes = 0);
// Fails every nothrow array allocation of at least minBytes until StopFailing().
void FailNothrowArraysOfAtLeast(size_t minBytes);
void StopFailing();
// Nothrow array allocations made since the last call, failed or not.
int NothrowArraysSinceLastCall();

}  // namespace soldaon::test
