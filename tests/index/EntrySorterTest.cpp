// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "index/EntrySorter.h"

namespace soldaon {
namespace {

// Entries of 5 bytes: a 2-byte big-endian key, then 3 bytes telling equal keys apart.
constexpr size_t kWidth = 5;
using Item = std::array<uint8_t, kWidth>;

// Orders entries by their first two bytes alone, so entries that differ only in the last three
// compare as 0. The sorter under test and the std::stable_sort that builds the expected order both
// use it, so they agree on which entries are equal.
int CompareFirstTwo(const void* a, const void* b) {
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    // The first byte weighs more: bytes 1 and 2 make 1 * 256 + 2 = 258.
    int kx = x[0] << 8 | x[1];
    int ky = y[0] << 8 | y[1];
    return (kx > ky) - (kx < ky);
}

// The position i goes into the last three bytes, which keeps items distinct for n up to 2^24, even
// where keys repeat. rng is taken by reference so that its state moves on from call to call.
std::vector<Item> Make(size_t n, int pattern, std::mt19937& rng) {
    std::vector<Item> items(n);
    for (size_t i = 0; i < n; ++i) {
        int key = 0;
        switch (pattern) {
            case 0:
                key = static_cast<int>(rng() % 65536);
                break;  // random
            case 1:
                key = static_cast<int>(rng() % 4);
                break;  // few distinct keys
            case 2:
                key = static_cast<int>(i);
                break;  // ascending
            case 3:
                key = static_cast<int>(n - i);
                break;  // descending
            case 4:
                key = 7;
                break;  // all equal
            case 5:
                // Rises, then falls: n = 6 gives 0, 1, 2, 3, 2, 1.
                key = static_cast<int>(i < n / 2 ? i : n - i);
                break;  // organ pipe
        }
        items[i] = {static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key),
                    static_cast<uint8_t>(i >> 16), static_cast<uint8_t>(i >> 8),
                    static_cast<uint8_t>(i)};
    }
    return items;
}

TEST(EntrySorter, SortsLikeStdSortForEveryShapeOfInput) {
    std::mt19937 rng(42);
    for (size_t n : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{16}, size_t{17},
                     size_t{100}, size_t{1000}, size_t{50000}}) {
        for (int pattern = 0; pattern < 6; ++pattern) {
            std::vector<Item> items = Make(n, pattern, rng);
            std::vector<Item> want = items;
            std::stable_sort(want.begin(), want.end(), [](const Item& a, const Item& b) {
                return CompareFirstTwo(a.data(), b.data()) < 0;
            });
            uint8_t scratch[2 * kWidth];
            EntrySorter(kWidth, CompareFirstTwo, scratch)
                .Sort(reinterpret_cast<uint8_t*>(items.data()), items.size());
            // Keys in order, and the same items overall.
            for (size_t i = 0; i < n; ++i) {
                // Only the keys are compared here, since items with equal keys may come out in
                // another order than stable_sort leaves them.
                ASSERT_EQ(CompareFirstTwo(items[i].data(), want[i].data()), 0)
                    << "n=" << n << " pattern=" << pattern << " at " << i;
            }
            // Sorting both by all five bytes removes that freedom, so a lost or doubled item shows
            // up as a difference.
            std::sort(items.begin(), items.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(items, want) << "n=" << n << " pattern=" << pattern;
        }
    }
}

}  // namespace
}  // namespace soldaon
