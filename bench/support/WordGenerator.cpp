// SPDX-License-Identifier: MIT
#include "bench/support/WordGenerator.h"

namespace soldaon::bench {

namespace {

// The Hangul syllables of code page 949 occupy lead bytes 0xB0 to 0xC8 with trail bytes 0xA1
// to 0xFE, in the order of the Korean alphabet.
constexpr uint32_t kTrails = 0xFE - 0xA1 + 1;  // 94
constexpr uint32_t kSyllables = 2350;

// Syllables per word, out of 100: 2 → 43, 3 → 30, 4 → 20, 5 → 4, 6 → 2, 7 → 1.
int SyllableCount(uint32_t percent) {
    if (percent < 43) return 2;
    if (percent < 73) return 3;
    if (percent < 93) return 4;
    if (percent < 97) return 5;
    if (percent < 99) return 6;
    return 7;
}

}  // namespace

uint64_t WordGenerator::NextBits() {
    // splitmix64: fixed arithmetic, the same on every platform.
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t WordGenerator::Below(uint32_t bound) {
    return static_cast<uint32_t>((NextBits() >> 32) * bound >> 32);
}

std::string WordGenerator::Next() {
    std::string word;
    const int count = SyllableCount(Below(100));
    for (int i = 0; i < count; ++i) {
        // Squaring a uniform number favours the low end: the first syllables of the alphabet
        // (가, 고, 대, ...) come up more often than the last ones, as in real words.
        uint64_t u = NextBits() >> 32;
        uint32_t index = static_cast<uint32_t>((u * u >> 32) * kSyllables >> 32);
        word.push_back(static_cast<char>(0xB0 + index / kTrails));
        word.push_back(static_cast<char>(0xA1 + index % kTrails));
    }
    return word;
}

}  // namespace soldaon::bench
