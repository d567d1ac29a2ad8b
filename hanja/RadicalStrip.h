// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <optional>

class QImage;
class QPainter;
class QPoint;

// The radical strip of the page "부수": not a control, but painted by the page in its own
// pixels inside the strip rectangle left 63, top 4, right 236, bottom 25 (right and bottom
// exclusive). A white box with a black frame from x 62 to 233 and y 4 to 21, split by
// vertical lines into ten cells 17 pixels wide; cell k shows the 16 × 16 picture of the
// page's k-th entry, copied unchanged from the glyph strip to (64 + 17k, 5). The chosen cell
// is highlighted by inverting the inside of its box, (64 + 17c, 6) to (78 + 17c, 19).
namespace soldaon {

class RadicalPicker;

inline constexpr int kStripLeft = 63;
inline constexpr int kStripTop = 4;
inline constexpr int kStripRight = 236;
inline constexpr int kStripBottom = 25;
inline constexpr int kStripCellWidth = 17;

// The strip rectangle, which the page repaints when the strip changes.
constexpr QRect RadicalStripRect() {
    return QRect(QPoint(kStripLeft, kStripTop), QPoint(kStripRight - 1, kStripBottom - 1));
}

// The cell of a tap at point: only strictly inside the strip rectangle; the few pixels past
// the tenth cell count as cell 9. nullopt elsewhere.
std::optional<int> RadicalStripCellAt(const QPoint& point);

// Paints the strip for the page picker shows, the pictures taken from glyphs (the glyph
// strip of bitmap 111), and the chosen cell inverted when highlight is set.
void PaintRadicalStrip(QPainter& painter, const RadicalPicker& picker, const QImage& glyphs,
                       bool highlight);

}  // namespace soldaon
