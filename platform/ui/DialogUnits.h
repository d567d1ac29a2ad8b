// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>

// Dialog units to logical pixels with a dialog's base units. The device's pages use its
// 9-point dialog font, whose base units are 7 wide and 14 high: x = dlu · 7 / 4,
// y = dlu · 14 / 8, rounded down. A template in a larger font has base units in proportion
// to its point size (BaseUnitsFor). A rectangle converts its four edges, so that controls
// placed edge to edge in dialog units stay edge to edge in pixels; a 139 × 146 page is
// 243 × 255 pixels.
namespace soldaon::ui {

inline constexpr int kBaseUnitX = 7;
inline constexpr int kBaseUnitY = 14;
inline constexpr int kBasePoints = 9;  // the point size the base units above belong to

// Base units, in 1/kBasePoints of a pixel so that a scaled font converts without rounding
// its base units first.
struct BaseUnits {
    int x = kBaseUnitX * kBasePoints;
    int y = kBaseUnitY * kBasePoints;
};

// The base units of a dialog font of that point size; 9 points (or less than 1) gives 7 × 14.
constexpr BaseUnits BaseUnitsFor(int fontPoints) {
    if (fontPoints < 1) fontPoints = kBasePoints;
    return {kBaseUnitX * fontPoints, kBaseUnitY * fontPoints};
}

constexpr int DluToPixelsX(int dlu, BaseUnits units = {}) {
    return dlu * units.x / (4 * kBasePoints);
}
constexpr int DluToPixelsY(int dlu, BaseUnits units = {}) {
    return dlu * units.y / (8 * kBasePoints);
}

inline QRect DluToPixels(int x, int y, int w, int h, BaseUnits units = {}) {
    const int left = DluToPixelsX(x, units);
    const int top = DluToPixelsY(y, units);
    return QRect(left, top, DluToPixelsX(x + w, units) - left, DluToPixelsY(y + h, units) - top);
}

inline QSize DluSizeToPixels(int w, int h, BaseUnits units = {}) {
    return QSize(DluToPixelsX(w, units), DluToPixelsY(h, units));
}

// A point size of the device's dialog fonts in pixels (the device draws at 96 dots per inch).
constexpr int PointsToPixels(int points) {
    return (points * 96 + 36) / 72;
}

}  // namespace soldaon::ui
