// SPDX-License-Identifier: MIT
#include "index/EntrySorter.h"

#include <cstring>

namespace soldaon {

namespace {
constexpr size_t kShortRange = 16;
}

// The scratch is split into two separate entries because a partition swaps through temp_ while
// pivot_ must keep its value.
EntrySorter::EntrySorter(size_t width, Comparator comparator, uint8_t* scratch)
    : width_(width), comparator_(comparator), pivot_(scratch), temp_(scratch + width) {}

int EntrySorter::Order(Comparator comparator, size_t width, const uint8_t* a, const uint8_t* b) {
    const int16_t byKey = static_cast<int16_t>(comparator(a, b));
    // An entry narrower than four bytes has no room for an address, so equal keys stay tied
    // instead of reading before the entry.
    if (byKey != 0 || width < 4) return byKey;
    auto address = [width](const uint8_t* entry) {
        const uint8_t* p = entry + width - 4;
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 |
                                    static_cast<uint32_t>(p[3]) << 24);
    };
    const int32_t addressA = address(a);
    const int32_t addressB = address(b);
    // Compared rather than subtracted, as the difference of two int32 addresses can overflow.
    return addressA < addressB ? -1 : (addressA > addressB ? 1 : 0);
}

void EntrySorter::Sort(uint8_t* entries, size_t count) {
    if (count < 2 || width_ == 0) return;
    base_ = entries;
    int depth = 0;
    // Allows two levels for each halving of count: 1000 entries halve nine times before reaching
    // 1, giving a depth of 18.
    for (size_t n = count; n > 1; n >>= 1) depth += 2;
    Introsort(0, count, depth);
    // One pass over the whole array suffices: the ranges are already in order among themselves, so
    // an entry moves only within its own short range.
    InsertionSort(0, count);
    base_ = nullptr;
}

void EntrySorter::Swap(size_t i, size_t j) {
    // Also keeps memcpy from being given the same entry as source and target, which it does not
    // allow.
    if (i == j) return;
    std::memcpy(temp_, At(i), width_);
    std::memcpy(At(i), At(j), width_);
    std::memcpy(At(j), temp_, width_);
}

// Leaves [lo, hi) partitioned into ranges of at most kShortRange entries that are each in
// their final place relative to one another; the closing insertion sort finishes them.
void EntrySorter::Introsort(size_t lo, size_t hi, int depth) {
    while (hi - lo > kShortRange) {
        // Repeated poor pivots use up the depth; heapsort then finishes this range in O(n log n).
        if (depth == 0) {
            HeapSort(lo, hi);
            return;
        }
        --depth;
        // Median of three into lo, mid, hi-1; the median is the pivot.
        size_t mid = lo + (hi - lo) / 2;
        // These swaps leave lo <= mid <= hi - 1 in order, which gives both partition scans an
        // entry to stop at.
        if (Less(At(mid), At(lo))) Swap(mid, lo);
        if (Less(At(hi - 1), At(mid))) {
            Swap(hi - 1, mid);
            if (Less(At(mid), At(lo))) Swap(mid, lo);
        }
        // The pivot is copied out because the swaps below may move the entry at mid.
        std::memcpy(pivot_, At(mid), width_);
        // Hoare partition: [lo, j] <= pivot <= [j+1, hi).
        size_t i = lo;
        size_t j = hi - 1;
        while (true) {
            while (Less(At(i), pivot_)) ++i;
            while (Less(pivot_, At(j))) --j;
            if (i >= j) break;
            Swap(i, j);
            ++i;
            --j;
        }
        // If i stops at 7 and j at 6, the ranges are [lo, 7) and [7, hi). Neither is empty, so the
        // loop always shrinks.
        size_t split = j + 1;
        // Recurse into the smaller side, loop on the larger one.
        if (split - lo < hi - split) {
            // The recursive call gets at most half of the range, which keeps the stack logarithmic
            // even when splits are uneven.
            Introsort(lo, split, depth);
            lo = split;
        } else {
            Introsort(split, hi, depth);
            hi = split;
        }
    }
}

void EntrySorter::InsertionSort(size_t lo, size_t hi) {
    for (size_t i = lo + 1; i < hi; ++i) {
        if (!Less(At(i), At(i - 1))) continue;
        std::memcpy(temp_, At(i), width_);
        size_t j = i;
        while (j > lo && Less(temp_, At(j - 1))) --j;
        // Opens a gap at j: with i = 5 and j = 2, entries 2 to 4 move to 3 to 5. The areas
        // overlap, hence memmove.
        std::memmove(At(j + 1), At(j), (i - j) * width_);
        std::memcpy(At(j), temp_, width_);
    }
}

void EntrySorter::SiftDown(size_t lo, size_t root, size_t count) {
    while (true) {
        // root and child count from lo, so the heap can lie anywhere in the array.
        size_t child = 2 * root + 1;
        if (child >= count) return;
        if (child + 1 < count && Less(At(lo + child), At(lo + child + 1))) ++child;
        if (!Less(At(lo + root), At(lo + child))) return;
        Swap(lo + root, lo + child);
        root = child;
    }
}

void EntrySorter::HeapSort(size_t lo, size_t hi) {
    size_t count = hi - lo;
    // Starts at the last entry that has a child: for 17 entries that is root 7, with children 15
    // and 16.
    for (size_t root = count / 2; root-- > 0;) SiftDown(lo, root, count);
    // Each round puts the largest remaining entry behind the heap, then repairs the heap without
    // it.
    for (size_t end = count; end-- > 1;) {
        Swap(lo, lo + end);
        SiftDown(lo, 0, end);
    }
}

}  // namespace soldaon
