// SPDX-License-Identifier: MIT
#include "core/handwriting/InkNormalizer.h"

#include <algorithm>
#include <cmath>

namespace soldaon {

// Maps a drawing onto the middle of the Ink box in two passes. The first finds the bounding box
// over the points of the whole drawing, and the second applies one scale and one centre to each
// point, so strokes keep their places relative to each other. Ink without points comes back as it
// is.
Ink InkNormalizer::Normalize(const Ink& ink) {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool any = false;
    for (const InkStroke& stroke : ink.strokes) {
        for (const InkPoint& p : stroke) {
            if (!any) {
                left = right = p.x;
                top = bottom = p.y;
                any = true;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    if (!any) return ink;

    const double side = std::max(right - left, bottom - top);
    // Ink spanning x 100–300 and y 100–200 has side 200 and scale 0.8 × 1000 / 200 = 4. About its
    // centre (200, 150) it becomes x 100–900 and y 300–700.
    const double scale = side > 0 ? kTargetShare * kInkBox / side : 1.0;
    const double cx = (static_cast<double>(left) + right) / 2;
    const double cy = (static_cast<double>(top) + bottom) / 2;
    const auto place = [scale](int v, double centre) {
        const long moved = std::lround(kInkBox / 2.0 + (v - centre) * scale);
        return static_cast<int>(std::clamp(moved, 0L, static_cast<long>(kInkBox - 1)));
    };
    Ink out;
    out.strokes.reserve(ink.strokes.size());
    for (const InkStroke& stroke : ink.strokes) {
        InkStroke moved;
        moved.reserve(stroke.size());
        for (const InkPoint& p : stroke) moved.push_back({place(p.x, cx), place(p.y, cy)});
        out.strokes.push_back(std::move(moved));
    }
    return out;
}

}  // namespace soldaon
