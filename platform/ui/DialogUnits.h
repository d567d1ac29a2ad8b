#pragma once

#include <QRect>
#include <QSize>

// Dialog units to logical pixels with the device's dialog base units, 7 wide and 14 high:
// x = dlu · 7 / 4, y = dlu · 14 / 8, rounded down. A rectangle converts its four edges, so
// that controls placed edge to edge in dialog units stay edge to edge in pixels; a 139 × 146
// page is 243 × 255 pixels.
namespace soldaon::ui {

inline constexpr int kBaseUnitX = 7;
inline constexpr int kBaseUnitY = 14;

constexpr int DluToPixelsX(int dlu) {
    return dlu * kBaseUnitX / 4;
}
constexpr int DluToPixelsY(int dlu) {
    return dlu * kBaseUnitY / 8;
}

inline QRect DluToPixels(int x, int y, int w, int h) {
    const int left = DluToPixelsX(x);
    const int top = DluToPixelsY(y);
    return QRect(left, top, DluToPixelsX(x + w) - left, DluToPixelsY(y + h) - top);
}

inline QSize DluSizeToPixels(int w, int h) {
    return QSize(DluToPixelsX(w), DluToPixelsY(h));
}

// A point size of the device's dialog fonts in pixels (the device draws at 96 dots per inch).
constexpr int PointsToPixels(int points) {
    return (points * 96 + 36) / 72;
}

}  // namespace soldaon::ui
