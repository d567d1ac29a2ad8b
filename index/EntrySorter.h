// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "index/Compare.h"

namespace soldaon {

// Sorts an array of fixed-size entries in place with an index comparator (its result taken
// as a signed 16-bit value, as every search of an index takes it).
//
// Guarantees: no memory beyond the caller's scratch space (two entries wide) is used, so a
// sort stays inside the work buffer its caller budgeted; nothing is allocated and nothing
// throws; the sort takes O(n log n) comparisons in the worst case (introsort: quicksort
// with median-of-three pivots, heapsort past the depth limit, insertion sort for short
// ranges).
//
// Entries whose keys compare equal are ordered by their record address (the entry's last four
// bytes, int32 little-endian), the lower address first, the order in which a table's records
// are appended. So a sorted index is one order for its entries whatever order they came in,
// and an index rebuilt from the table gives equal keys the order the built one had.
class EntrySorter {
  public:
    // scratch must hold 2 × width bytes and not overlap the entries.
    EntrySorter(size_t width, Comparator comparator, uint8_t* scratch);

    void Sort(uint8_t* entries, size_t count);

    // The order of two entries of width bytes (at least four): negative when a goes first.
    static int Order(Comparator comparator, size_t width, const uint8_t* a, const uint8_t* b);

  private:
    uint8_t* At(size_t i) const { return base_ + i * width_; }
    bool Less(const uint8_t* a, const uint8_t* b) const {
        return Order(comparator_, width_, a, b) < 0;
    }
    void Swap(size_t i, size_t j);
    void Introsort(size_t lo, size_t hi, int depth);
    void InsertionSort(size_t lo, size_t hi);
    void HeapSort(size_t lo, size_t hi);
    void SiftDown(size_t lo, size_t root, size_t count);

    size_t width_;
    Comparator comparator_;
    uint8_t* pivot_;  // scratch: the pivot's copy
    uint8_t* temp_;   // scratch: one entry in flight
    uint8_t* base_ = nullptr;
};

}  // namespace soldaon
