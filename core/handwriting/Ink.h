// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// A character as drawn: its strokes in the order drawn, each stroke its points in the order
// the pen passed them, in a box of kInkBox × kInkBox with y growing downwards. Plain values;
// nothing here checks that points lie inside the box.
namespace soldaon {

constexpr int kInkBox = 1000;

struct InkPoint {
    int x = 0;
    int y = 0;
    bool operator==(const InkPoint&) const = default;
};

using InkStroke = std::vector<InkPoint>;

struct Ink {
    std::vector<InkStroke> strokes;
    bool operator==(const Ink&) const = default;
};

}  // namespace soldaon
