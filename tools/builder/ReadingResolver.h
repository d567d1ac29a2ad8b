// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Gives each hanja of the standard set its reading from its place in the code order. The
// block of code page 949 hanja is ordered by reading, so a code whose source lists several
// readings takes the one that lies between the readings of its nearest neighbours with a
// single reading.
//
// On success the result has one reading per code, and the readings never decrease along the
// code order (Hangul syllables compared by code point, which is dictionary order).
namespace soldaon::builder {

class ReadingResolver {
  public:
    // candidates[i]: the standard-set readings of code i, in source order. Fails (false,
    // *error set) when a code has no candidate, or none of its candidates fits between its
    // neighbours; when several fit, the first in source order is taken.
    static bool Resolve(const std::vector<std::vector<char32_t>>& candidates,
                        std::vector<char32_t>* readings, std::string* error);
};

}  // namespace soldaon::builder
