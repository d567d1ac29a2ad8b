// SPDX-License-Identifier: MIT
#include "hanja/RadicalStrip.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <algorithm>

#include "hanja/RadicalPicker.h"
#include "hanja/RadicalTable.h"

namespace soldaon {

namespace {

constexpr int kCells = RadicalPicker::kCellsPerPage;
constexpr int kBoxHeight = 18;

}  // namespace

std::optional<int> RadicalStripCellAt(const QPoint& point) {
    const int x = point.x();
    const int y = point.y();
    if (x <= kStripLeft || x >= kStripRight || y <= kStripTop || y >= kStripBottom) {
        return std::nullopt;
    }
    return std::min((x - kStripLeft) / kStripCellWidth, kCells - 1);
}

void PaintRadicalStrip(QPainter& painter, const RadicalPicker& picker, const QImage& glyphs,
                       bool highlight) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    // The frame covers x 62 to 233 and y 4 to 21: a stroked QRect covers its size plus one.
    const QRect frame(kStripLeft - 1, kStripTop, kCells * kStripCellWidth + 1, kBoxHeight - 1);
    auto drawLines = [&painter, &frame] {
        painter.drawRect(frame);
        for (int k = 1; k < kCells; ++k) {
            const int x = kStripLeft + kStripCellWidth * k;
            painter.drawLine(x, kStripTop, x, kStripTop + kBoxHeight - 1);
        }
    };
    drawLines();

    const int first = picker.FirstOnPage();
    for (int k = 0; k < picker.EntriesOnPage(); ++k) {
        const GlyphCorner corner = RadicalGlyphCorner(first + k);
        if (corner.x < 0) continue;
        painter.drawImage(QPoint(kStripLeft + kStripCellWidth * k + 1, kStripTop + 1), glyphs,
                          QRect(corner.x, corner.y, kGlyphSize, kGlyphSize));
    }
    // Under a fractional display scale a picture covers part of a device pixel beyond its
    // cell and hides pieces of the frame and the lines; they are drawn again over it (at a
    // whole scale this changes no pixel).
    painter.setBrush(Qt::NoBrush);
    drawLines();

    if (highlight) {
        // The inside of the cell's box, inverted: white over it in difference mode is
        // exactly the exclusive-or with white on an opaque surface.
        const int left = kStripLeft + kStripCellWidth * picker.Cell();
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
        painter.fillRect(QRect(left + 1, kStripTop + 2, kStripCellWidth - 2, 14), Qt::white);
    }
    painter.restore();
}

}  // namespace soldaon
