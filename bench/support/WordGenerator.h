// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace soldaon::bench {

// Makes Korean words deterministically: the same seed gives the same words on every machine.
//
// A word has 2 to 7 syllables (about as often as in a real word list: most have two or three)
// drawn from the 2,350 Hangul syllables of code page 949, common ones more often than rare
// ones, so that words share first syllables as real dictionary words do. Every word is at
// most 14 bytes in code page 949 and fits a 15-byte key with its terminating zero.
class WordGenerator {
  public:
    explicit WordGenerator(uint64_t seed) : state_(seed) {}

    // The next word, as code page 949 bytes.
    std::string Next();

    // A number from the same sequence, below bound (bound > 0).
    uint32_t Below(uint32_t bound);

  private:
    uint64_t NextBits();

    uint64_t state_;
};

}  // namespace soldaon::bench
