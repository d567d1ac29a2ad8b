// SPDX-License-Identifier: MIT
#include "bench/support/AllocationProbe.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace soldaon::bench {

namespace {

std::atomic<bool> g_active{false};
// Plain variables, unlike the flag: the counts hold only while a single thread allocates during a
// probe.
size_t g_largest = 0;
long long g_live = 0;  // heap bytes allocated minus freed since the probe started
long long g_peak = 0;

// The largest size uses the bytes requested, while the live total uses the block's usable size,
// which may be larger; Forget subtracts that same measure, so a block's allocation and release
// cancel out.
void Note(void* p, size_t requested) {
    if (p == nullptr || !g_active.load(std::memory_order_relaxed)) return;
    if (requested > g_largest) g_largest = requested;
    g_live += static_cast<long long>(malloc_usable_size(p));
    if (g_live > g_peak) g_peak = g_live;
}

// Blocks allocated before the probe are subtracted too, so g_live can go negative: freeing 1000
// usable bytes and then allocating 400 leaves -600, and the peak stays 0.
void Forget(void* p) {
    if (p == nullptr || !g_active.load(std::memory_order_relaxed)) return;
    g_live -= static_cast<long long>(malloc_usable_size(p));
}

}  // namespace

AllocationProbe::AllocationProbe() {
    g_largest = 0;
    g_live = 0;
    g_peak = 0;
    // Set last, so that counting starts from zeroed totals.
    g_active.store(true);
}

AllocationProbe::~AllocationProbe() {
    g_active.store(false);
}

size_t AllocationProbe::LargestAllocation() const {
    return g_largest;
}

size_t AllocationProbe::PeakHeapGrowth() const {
    return g_peak > 0 ? static_cast<size_t>(g_peak) : 0;
}

void* Allocate(size_t size) {
    // malloc(0) may return null, which operator new would take for exhausted memory, so one byte
    // is requested; Note still receives the original 0.
    void* p = std::malloc(size > 0 ? size : 1);
    Note(p, size);
    return p;
}

void Release(void* p) {
    // Must precede free, because the usable size can be read only from a live block.
    Forget(p);
    std::free(p);
}

}  // namespace soldaon::bench

// Every form the benchmarks and the engine use goes through malloc and free, so that the
// probe sees each allocation and its release.
void* operator new(std::size_t size) {
    void* p = soldaon::bench::Allocate(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size) {
    void* p = soldaon::bench::Allocate(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return soldaon::bench::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return soldaon::bench::Allocate(size);
}
void operator delete(void* p) noexcept {
    soldaon::bench::Release(p);
}
void operator delete[](void* p) noexcept {
    soldaon::bench::Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    // The size argument is not needed: Forget asks malloc for the block's size.
    soldaon::bench::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    soldaon::bench::Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    soldaon::bench::Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    soldaon::bench::Release(p);
}
