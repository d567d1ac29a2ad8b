// SPDX-License-Identifier: MIT
#include "core/ocr/GlyphShape.h"

#include <algorithm>
#include <cmath>

namespace soldaon {

// Turns a bitmap's ink into a fixed grid of numbers and compares two such grids. The ink's bounds
// are found first, its pixels are then counted into a square grid, and the counts are blurred,
// centred on zero and scaled to unit length. A shape is marked as non-empty only after the last
// step, so every early return yields an empty one, which the comparison turns into -1. The ink
// must hold width * height bytes, row by row.
GlyphShape GlyphShape::FromInk(const std::vector<uint8_t>& ink, int width, int height) {
    GlyphShape shape;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ink[static_cast<size_t>(y * width + x)] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right keeps its starting -1 only when no pixel had ink.
    if (right < 0) return shape;
    const int boxWidth = right - left + 1;
    const int boxHeight = bottom - top + 1;
    const int side = std::max(boxWidth, boxHeight);
    // The shorter side gets equal margins: a box 10 wide and 30 high has side 30 and starts 10
    // pixels left of its ink, which lands in columns 10 to 20 of 32.
    const int originX = left - (side - boxWidth) / 2;
    const int originY = top - (side - boxHeight) / 2;
    std::array<float, kSide * kSide> counts{};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (ink[static_cast<size_t>(y * width + x)] == 0) continue;
            const int cx = std::clamp((x - originX) * kSide / side, 0, kSide - 1);
            const int cy = std::clamp((y - originY) * kSide / side, 0, kSide - 1);
            counts[static_cast<size_t>(cy * kSide + cx)] += 1;
        }
    }
    // Normalise each cell by the area one cell covers, so thin strokes of a large glyph and
    // thick strokes of a small one weigh alike, then blur by one cell.
    const float perCell = static_cast<float>(side * side) / (kSide * kSide);
    // With side 64 a cell covers 4 pixels, so 2 inked ones give 0.5. Below side 32 the divisor
    // stays 1.
    for (float& c : counts) c = std::min(1.0f, c / std::max(1.0f, perCell));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= kSide || yy >= kSide) continue;
                    // The weights need no dividing out, as the scaling to unit length cancels any
                    // common factor.
                    sum += counts[static_cast<size_t>(yy * kSide + xx)] *
                           (dx == 0 && dy == 0 ? 2.0f : 1.0f);
                }
            }
            shape.cells_[static_cast<size_t>(y * kSide + x)] = sum;
        }
    }
    float mean = 0;
    for (float c : shape.cells_) mean += c;
    mean /= static_cast<float>(shape.cells_.size());
    float length = 0;
    for (float& c : shape.cells_) {
        c -= mean;
        length += c * c;
    }
    length = std::sqrt(length);
    // Equal cells leave nothing after the mean is taken off, and dividing by zero would follow.
    if (length <= 0) return shape;
    for (float& c : shape.cells_) c /= length;
    shape.empty_ = false;
    return shape;
}

float GlyphShape::Similarity(const GlyphShape& other) const {
    if (empty_ || other.empty_) return -1;
    float dot = 0;
    for (size_t i = 0; i < cells_.size(); ++i) dot += cells_[i] * other.cells_[i];
    return dot;
}

}  // namespace soldaon
