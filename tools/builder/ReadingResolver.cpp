// SPDX-License-Identifier: MIT
#include "tools/builder/ReadingResolver.h"

namespace soldaon::builder {

// Settles codes with a single reading first, then uses them as fixed points for the rest. One
// forward and one backward pass give every code the nearest single reading on each side, and each
// open code takes its first candidate within those bounds, ends included. Zero in the result marks
// a code as still open.
bool ReadingResolver::Resolve(const std::vector<std::vector<char32_t>>& candidates,
                              std::vector<char32_t>* readings, std::string* error) {
    const size_t n = candidates.size();
    readings->assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (candidates[i].empty()) {
            *error = "code " + std::to_string(i) + " of the hanja block has no standard reading";
            return false;
        }
        if (candidates[i].size() == 1) (*readings)[i] = candidates[i][0];
    }
    // Bounds from the nearest single-reading codes on either side.
    std::vector<char32_t> lower(n, 0);
    std::vector<char32_t> upper(n, 0x10FFFF);
    char32_t last = 0;
    for (size_t i = 0; i < n; ++i) {
        // The bound is stored before the code's own reading is taken up, so it comes strictly from
        // earlier codes.
        lower[i] = last;
        if (candidates[i].size() == 1) last = candidates[i][0];
    }
    last = 0x10FFFF;
    for (size_t i = n; i-- > 0;) {
        upper[i] = last;
        if (candidates[i].size() == 1) last = candidates[i][0];
    }
    for (size_t i = 0; i < n; ++i) {
        if ((*readings)[i] != 0) continue;
        for (char32_t r : candidates[i]) {
            if (r >= lower[i] && r <= upper[i]) {
                (*readings)[i] = r;
                break;
            }
        }
        if ((*readings)[i] == 0) {
            *error = "code " + std::to_string(i) +
                     " of the hanja block: no reading fits between "
                     "its neighbours";
            return false;
        }
    }
    // The bounds ignore what neighbouring codes with several readings chose, and single readings
    // were never compared with each other, so the order is checked over the finished list.
    for (size_t i = 1; i < n; ++i) {
        if ((*readings)[i] < (*readings)[i - 1]) {
            *error = "readings go backwards at code " + std::to_string(i) + " of the hanja block";
            return false;
        }
    }
    return true;
}

}  // namespace soldaon::builder
