// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

// A character as drawn: its strokes in the order drawn, each stroke its points in the order
// the pen passed them, in a box of kInkBox × kInkBox with y growing downwards. Plain values;
// nothing here checks that points lie inside the box.
namespace soldaon {

constexpr int kInkBox = 1000;

// The most strokes a drawing and points a stroke may have: more than any hanja has strokes and
// any pen gives points, and little enough that reading a drawing stays small. The text form
// refuses more; the recogniser refuses more strokes and thins longer strokes.
constexpr size_t kMaxInkStrokes = 64;
constexpr size_t kMaxInkPoints = 4096;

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
