// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The comparators of the index files (the tests on dates and times are in index/DateTime.h,
// the fold table in index/FoldTable.h). A comparator receives the addresses of two values
// (normally two index entries, or a search key laid out like an entry and an entry) and
// returns a negative number, 0 or a positive number that fits in 16 bits.
namespace soldaon {

using Comparator = int (*)(const void* first, const void* second);

// The key length that bounds the comparators while it lives: the length CompareKeyBytes
// compares, and the most bytes of each text the two text comparators read. Find, FindRange and
// SortEntries hold one of their index's K while they compare, so that a key that fills all K
// bytes without a zero byte is never read past. The bound before it is put back when it ends,
// so outside every CompareBound there is none: the text comparators read each text to its zero
// byte, whatever ran before, and CompareKeyBytes compares nothing. Each thread has its own
// bound: an index operation on one thread never bounds another's comparisons.
class CompareBound {
  public:
    explicit CompareBound(int16_t keyLength);
    ~CompareBound();
    CompareBound(const CompareBound&) = delete;
    CompareBound& operator=(const CompareBound&) = delete;

    // The bound in force: the innermost living CompareBound's, or 0.
    static int16_t Current();

  private:
    int16_t saved_;
};

// Both texts (each up to its zero byte, and never past the CompareBound in force) decoded
// from code page 949 to UTF-16 and compared code unit by code unit. Returns -1, 0 or 1. Bytes
// that are not valid code page 949 decode to U+FFFD each.
int CompareWideText(const void* first, const void* second);
// The CompareBound's number of bytes as unsigned bytes (0 without a bound): -1, 0 or 1.
int CompareKeyBytes(const void* first, const void* second);
// Both texts byte by byte as unsigned bytes, bounded like CompareWideText: -1, 0 or 1.
int CompareText(const void* first, const void* second);
// Number comparators: little-endian values at any alignment, -1, 0 or 1.
int CompareInt32(const void* first, const void* second);
int CompareUInt32(const void* first, const void* second);
int CompareInt16(const void* first, const void* second);
int CompareUInt16(const void* first, const void* second);
int CompareInt8(const void* first, const void* second);
int CompareUInt8(const void* first, const void* second);

}  // namespace soldaon
