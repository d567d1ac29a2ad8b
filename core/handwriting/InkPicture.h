// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "core/handwriting/Ink.h"

// The drawing as a picture: how much ink runs in each of four orientations (—, ＼, │, ／)
// over a kGrid × kGrid grid laid on the normalised drawing (InkNormalizer). The pen's
// direction, the order of the strokes and where one stroke ends and the next begins do not
// count, so two strokes drawn in one motion, strokes in another order, or a turn written as
// two strokes give nearly the same picture as the character written by the book.
//
// Each segment between two points of a stroke adds its length, spread over the two nearest
// orientations and the four nearest cells; the totals are square-rooted and the whole scaled
// to length 1 (all zero for a drawing without a segment). Same arithmetic in the same order
// on every call, so the builder's sums are reproducible.
namespace soldaon {

class InkPicture {
  public:
    static constexpr int kGrid = 8;
    static constexpr int kOrientations = 4;
    static constexpr int kSize = kGrid * kGrid * kOrientations;
    using Features = std::array<float, kSize>;

    static Features Of(const Ink& ink);
};

}  // namespace soldaon
