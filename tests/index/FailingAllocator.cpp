// SPDX-License-Identifier: MIT
#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace soldaon::test {
namespace {

int g_countdown = 0;    // > 0: the allocation that brings it to 0 fails
size_t g_minBytes = 0;  // only allocations of at least this size count
bool g_failAll = false;
int g_seen = 0;

bool ShouldFail(size_t size) {
    ++g_seen;
    if (size < g_minBytes) return false;
    if (g_failAll) return true;
    if (g_countdown > 0 && --g_countdown == 0) return true;
    return false;
}

}  // namespace

void FailNthNothrowArray(int n, size_t minBytes) {
    g_countdown = n;
    g_minBytes = minBytes;
    g_failAll = false;
}

void FailNothrowArraysOfAtLeast(size_t minBytes) {
    g_failAll = true;
    g_minBytes = minBytes;
    g_countdown = 0;
}

void StopFailing() {
    g_failAll = false;
    g_countdown = 0;
    g_minBytes = 0;
}

int NothrowArraysSinceLastCall() {
    int n = g_seen;
    g_seen = 0;
    return n;
}

}  // namespace soldaon::test

// Replacements for the array forms. All of them use malloc and free, so that allocation
// and release always pair up, also under the address sanitizer.
void* operator new[](std::size_t size) {
    void* p = std::malloc(size > 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (soldaon::test::ShouldFail(size)) return nullptr;
    return std::malloc(size > 0 ? size : 1);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
