// SPDX-License-Identifier: MIT
#include "core/handwriting/InkPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/handwriting/InkNormalizer.h"

namespace soldaon {

namespace {

// Spacing of the samples along a segment, in box units.
constexpr double kStep = 8.0;

// Turns a drawing into a vector of 256 floats, 8 × 8 cells of 4 orientations. Of normalises the
// ink, cuts each segment into evenly weighted samples and hands every sample to Add twice, once
// for each neighbouring orientation. Add shares the weight among the cells around the point. Only
// when all segments are summed does Of take roots and scale the vector to length 1.
void Add(InkPicture::Features* f, double x, double y, int orientation, double weight) {
    constexpr int g = InkPicture::kGrid;
    // Cell centres at (i + 0.5) × box / grid.
    const double gx = x * g / kInkBox - 0.5;
    const double gy = y * g / kInkBox - 0.5;
    // x = 300 gives gx = 1.9, so x0 = 1 and tx = 0.9: column 1 takes a tenth of the weight and
    // column 2 the rest.
    const double fx = std::floor(gx);
    const double fy = std::floor(gy);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const double tx = gx - fx;
    const double ty = gy - fy;
    for (int dy = 0; dy < 2; ++dy) {
        const int cy = y0 + dy;
        if (cy < 0 || cy >= g) continue;
        const double wy = dy == 0 ? 1 - ty : ty;
        for (int dx = 0; dx < 2; ++dx) {
            const int cx = x0 + dx;
            if (cx < 0 || cx >= g) continue;
            const double wx = dx == 0 ? 1 - tx : tx;
            (*f)[static_cast<size_t>((cy * g + cx) * InkPicture::kOrientations + orientation)] +=
                static_cast<float>(weight * wx * wy);
        }
    }
}

}  // namespace

InkPicture::Features InkPicture::Of(const Ink& ink) {
    Features f{};
    const Ink placed = InkNormalizer::Normalize(ink);
    for (const InkStroke& stroke : placed.strokes) {
        for (size_t i = 1; i < stroke.size(); ++i) {
            const double ax = stroke[i - 1].x;
            const double ay = stroke[i - 1].y;
            const double dx = stroke[i].x - ax;
            const double dy = stroke[i].y - ay;
            const double length = std::hypot(dx, dy);
            if (length == 0) continue;
            // Orientation in [0, π), in units of π / kOrientations.
            double angle = std::atan2(dy, dx);
            // Adding π folds opposite directions together, so a line counts the same whichever end
            // the pen began at.
            if (angle < 0) angle += std::numbers::pi;
            double o = angle / (std::numbers::pi / kOrientations);
            // A segment running exactly leftwards has angle π, hence o = 4; it wraps to 0, the
            // value of one running rightwards.
            if (o >= kOrientations) o -= kOrientations;
            // At 60° o is 1.33, so orientation 1 takes two thirds and 2 takes one third. Near 180°
            // orientation 3 shares with 0.
            const int o0 = static_cast<int>(o) % kOrientations;
            const int o1 = (o0 + 1) % kOrientations;
            const double w1 = o - static_cast<int>(o);
            // A length of 20 gives 3 samples of weight 6.67, taken at the middle of each third.
            // The weights add up to the length, so sampling does not change how much ink a segment
            // counts for.
            const int samples = std::max(1, static_cast<int>(std::ceil(length / kStep)));
            const double weight = length / samples;
            for (int s = 0; s < samples; ++s) {
                const double t = (s + 0.5) / samples;
                const double x = ax + dx * t;
                const double y = ay + dy * t;
                Add(&f, x, y, o0, weight * (1 - w1));
                Add(&f, x, y, o1, weight * w1);
            }
        }
    }
    double norm = 0;
    for (float& v : f) {
        v = std::sqrt(v);
        norm += static_cast<double>(v) * v;
    }
    // An empty sum would turn the zeros into NaN. ShapeClassifier::Likeness relies on the length
    // of 1 and does not divide by the picture's own length.
    if (norm > 0) {
        const double scale = 1 / std::sqrt(norm);
        for (float& v : f) v = static_cast<float>(v * scale);
    }
    return f;
}

}  // namespace soldaon
