// SPDX-License-Identifier: MIT
#include "tools/handwriting/HandImitator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soldaon::handwriting {

namespace {

// Turns one drawing of strokes into another by working in floating point and rounding only at the
// end: integer ink becomes point lists, which are moved, sampled again and clamped back to whole
// box coordinates. Draw does the random work; DrawChords feeds it strokes cut down to their ends,
// and DrawJoined merges two strokes of what it returns. Neat shares the conversion and sampling
// but uses no random values. Every random value comes from the one generator, so adding, removing
// or reordering a call that uses it changes all that is drawn afterwards.
struct PointF {
    double x = 0;
    double y = 0;
};

using StrokeF = std::vector<PointF>;

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double CenterX() const { return (left + right) / 2; }
    double CenterY() const { return (top + bottom) / 2; }
};

std::vector<StrokeF> ToFloat(const Ink& ink) {
    std::vector<StrokeF> strokes;
    strokes.reserve(ink.strokes.size());
    for (const InkStroke& s : ink.strokes) {
        StrokeF f;
        f.reserve(s.size());
        for (const InkPoint& p : s)
            f.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
        strokes.push_back(std::move(f));
    }
    return strokes;
}

// With no points the box stays inside out, its width and height negative, which is why callers put
// a lower limit on the size before dividing by it.
Box BoundsOf(const std::vector<StrokeF>& strokes) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const StrokeF& s : strokes) {
        for (const PointF& p : s) {
            b.left = std::min(b.left, p.x);
            b.top = std::min(b.top, p.y);
            b.right = std::max(b.right, p.x);
            b.bottom = std::max(b.bottom, p.y);
        }
    }
    return b;
}

// The stroke's polyline sampled every `spacing` along its length, first and last points kept.
StrokeF Resample(const StrokeF& stroke, double spacing) {
    // The stroke must hold a point and spacing must be positive. With spacing 12, points at 0, 10
    // and 30 on a line give samples at 0, 12, 24 and 30.
    StrokeF out;
    out.push_back(stroke.front());
    double carried = 0;  // length walked since the last sample
    for (size_t i = 1; i < stroke.size(); ++i) {
        const PointF a = stroke[i - 1];
        const PointF b = stroke[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // The distance into this segment at which the next sample falls. In the example the first
        // segment leaves 10 carried, so the second starts at 2, which is 12 along the stroke.
        double at = spacing - carried;
        while (at < length) {
            const double t = at / length;
            out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            at += spacing;
        }
        carried = length - (at - spacing);
    }
    const PointF last = stroke.back();
    const PointF tail = out.back();
    // Skips the end when a sample already lies on it, so a stroke whose points all coincide comes
    // out as a single point.
    if (stroke.size() > 1 && std::hypot(last.x - tail.x, last.y - tail.y) > 1e-9) {
        out.push_back(last);
    }
    return out;
}

Ink ToInk(const std::vector<StrokeF>& strokes) {
    Ink ink;
    ink.strokes.reserve(strokes.size());
    for (const StrokeF& s : strokes) {
        InkStroke stroke;
        stroke.reserve(s.size());
        for (const PointF& p : s) {
            // Rounds before clamping, so a value just below kInkBox cannot round up to a
            // coordinate outside the box.
            const auto clamp = [](double v) {
                return static_cast<int>(
                    std::clamp(std::lround(v), 0L, static_cast<long>(kInkBox - 1)));
            };
            stroke.push_back({clamp(p.x), clamp(p.y)});
        }
        ink.strokes.push_back(std::move(stroke));
    }
    return ink;
}

}  // namespace

double HandImitator::Uniform(double low, double high) {
    // 53 random bits make a double in [0, 1).
    const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
}

Ink HandImitator::Neat(const Ink& source) {
    std::vector<StrokeF> strokes = ToFloat(source);
    const Box b = BoundsOf(strokes);
    // The lower limit of 1 keeps a lone dot, which has no width or height, from dividing by zero.
    const double size = std::max({b.right - b.left, b.bottom - b.top, 1.0});
    const double scale = 0.9 * kInkBox / size;
    for (StrokeF& s : strokes) {
        for (PointF& p : s) {
            p.x = kInkBox / 2.0 + (p.x - b.CenterX()) * scale;
            p.y = kInkBox / 2.0 + (p.y - b.CenterY()) * scale;
        }
        // Sampling follows scaling, so the spacing is in box units whatever the size of the
        // source.
        s = Resample(s, 12.0);
    }
    return ToInk(strokes);
}

Ink HandImitator::Draw(const Ink& source) {
    std::vector<StrokeF> strokes = ToFloat(source);
    const Box b = BoundsOf(strokes);
    const double size = std::max({b.right - b.left, b.bottom - b.top, 1.0});

    // The whole character: size, stretch, turn, shear.
    const double scale = Uniform(style_.minScale, style_.maxScale) * 0.9 * kInkBox / size;
    // The width takes the square root and the height its inverse, so the area keeps to scale
    // alone: a stretch of 1.12 makes the width 1.058 and the height 0.945 times as large.
    const double stretch = 1.0 + Symmetric(style_.stretch);
    const double sx = scale * std::sqrt(stretch);
    const double sy = scale / std::sqrt(stretch);
    const double turn = Symmetric(style_.slant) * std::numbers::pi / 180.0;
    const double shear = Symmetric(style_.shear);
    const double cosT = std::cos(turn);
    const double sinT = std::sin(turn);
    const double spacing = Uniform(style_.minSpacing, style_.maxSpacing);

    for (StrokeF& s : strokes) {
        for (PointF& p : s) {
            // Coordinates are taken from the middle of the character, so shear and turn act about
            // it. The strokes then lie around the origin until the last step places them in the
            // box.
            const double x = (p.x - b.CenterX()) * sx;
            const double y = (p.y - b.CenterY()) * sy;
            const double xs = x + shear * y;
            p = {xs * cosT - y * sinT, xs * sinT + y * cosT};
        }
    }

    // Each stroke: shifted, scaled about its middle, sampled again, bent and shaken.
    for (StrokeF& s : strokes) {
        const Box sb = BoundsOf({s});
        const double k = 1.0 + Symmetric(style_.strokeScale);
        const double dx = Symmetric(style_.strokeShift);
        const double dy = Symmetric(style_.strokeShift);
        for (PointF& p : s) {
            p.x = sb.CenterX() + (p.x - sb.CenterX()) * k + dx;
            p.y = sb.CenterY() + (p.y - sb.CenterY()) * k + dy;
        }
        // Sampled after the stroke has its final size and before it is bent, so that the bend and
        // jitter act on the points that are kept. A stroke shorter than the spacing keeps just its
        // ends.
        s = Resample(s, spacing * Uniform(0.8, 1.25));
        const double ax = Symmetric(style_.wobble);
        const double ay = Symmetric(style_.wobble);
        const double fx = Uniform(0.3, 1.2);
        const double fy = Uniform(0.3, 1.2);
        const double px = Uniform(0, 2 * std::numbers::pi);
        const double py = Uniform(0, 2 * std::numbers::pi);
        // At least 1, since a stroke of one point would otherwise divide zero by zero below.
        const double n = static_cast<double>(std::max<size_t>(s.size() - 1, 1));
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / n;
            // t runs from 0 to 1 along the stroke. With fx 0.5 and px 0 the bend is nothing at
            // both ends and ax in the middle; the jitter is drawn afresh for each point.
            s[i].x += ax * std::sin(2 * std::numbers::pi * fx * t + px) + Symmetric(style_.jitter);
            s[i].y += ay * std::sin(2 * std::numbers::pi * fy * t + py) + Symmetric(style_.jitter);
        }
    }

    // Moved to a place in the box where it fits.
    const Box drawn = BoundsOf(strokes);
    // Half the free space, measured after bending and shaking. With 200 units free the centre
    // moves up to 80 either way; with none the drawing is centred and ToInk clamps what sticks
    // out.
    const double roomX = std::max(0.0, (kInkBox - 1 - (drawn.right - drawn.left)) / 2);
    const double roomY = std::max(0.0, (kInkBox - 1 - (drawn.bottom - drawn.top)) / 2);
    const double cx = kInkBox / 2.0 + Symmetric(roomX * 0.8);
    const double cy = kInkBox / 2.0 + Symmetric(roomY * 0.8);
    for (StrokeF& s : strokes) {
        for (PointF& p : s) {
            p.x += cx - drawn.CenterX();
            p.y += cy - drawn.CenterY();
        }
    }
    return ToInk(strokes);
}

Ink HandImitator::DrawChords(const Ink& source) {
    Ink chords;
    // A stroke of one point gives the same point twice, which Resample brings back to one.
    for (const InkStroke& s : source.strokes) chords.strokes.push_back({s.front(), s.back()});
    return Draw(chords);
}

Ink HandImitator::DrawJoined(const Ink& source) {
    Ink drawn = Draw(source);
    if (drawn.strokes.size() < 2) return drawn;
    const double pairs = static_cast<double>(drawn.strokes.size() - 1);
    // Truncation picks the first stroke of a pair: four strokes make three pairs, so 0, 1 or 2.
    // The minimum keeps the index valid should rounding ever give the upper end.
    const size_t first = std::min(static_cast<size_t>(Uniform(0, pairs)), drawn.strokes.size() - 2);
    InkStroke& joined = drawn.strokes[first];
    const InkStroke& next = drawn.strokes[first + 1];
    joined.insert(joined.end(), next.begin(), next.end());
    // Erased only after its points are copied, because next refers to this element.
    drawn.strokes.erase(drawn.strokes.begin() + static_cast<std::ptrdiff_t>(first + 1));
    return drawn;
}

}  // namespace soldaon::handwriting
