// SPDX-License-Identifier: MIT
#pragma once

#include "core/handwriting/Ink.h"

// Puts a drawing where the handwriting model learnt its characters: the ink's bounding box
// scaled, keeping its shape, until its longer side is kTargetShare of the Ink box, and
// centred in the box. The model's training drawings fill 65–90% of the box around its
// middle; a character drawn small or in a corner of the pad is otherwise far from all of
// them.
//
// The number, order and points of the strokes are kept; only their place and size change.
// A drawing without extent (a single point, or only points on one spot) is moved to the
// middle unscaled.
namespace soldaon {

class InkNormalizer {
  public:
    // The longer side of the normalised drawing, as a share of the box.
    static constexpr double kTargetShare = 0.8;

    static Ink Normalize(const Ink& ink);
};

}  // namespace soldaon
