// SPDX-License-Identifier: MIT
#include "tools/glyphstrip/RadicalGlyphStrip.h"

#include <QPainter>
#include <QString>
#include <algorithm>

namespace {

// Renders each picture eight times too large in grey, averages 8 x 8 blocks down to one cell, and
// blackens the pixels with enough ink. Draw calls DrawCell for each entry, which calls DrawLarge,
// and then copies the cell into its place. Cell and strip both come from BlankMono, so they share
// one colour table and a pixel index means the same in both.
constexpr int kScale = 8;                                // supersampling per cell pixel
constexpr int kBig = RadicalGlyphStrip::kCell * kScale;  // 128: the large drawing
constexpr int kInkThreshold = 88;                        // of 255: average ink that blackens

QVector<QRgb> MonoColours() {
    return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
}

QImage BlankMono(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable(MonoColours());
    image.fill(1);
    return image;
}

}  // namespace

RadicalGlyphStrip::RadicalGlyphStrip(const QFont& font) : font_(font) {}

QImage RadicalGlyphStrip::DrawCell(char32_t picture) const {
    QImage big = DrawLarge(picture);
    QImage cell = BlankMono(kCell, kCell);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            int sum = 0;
            for (int dy = 0; dy < kScale; ++dy) {
                const uchar* row = big.constScanLine(y * kScale + dy);
                for (int dx = 0; dx < kScale; ++dx) sum += row[x * kScale + dx];
            }
            // A vertical stroke 3 of the 8 samples wide gives 3 * 8 * 255 / 64 = 95 and turns
            // black; one 2 samples wide gives 63 and stays white.
            int average = sum / (kScale * kScale);
            cell.setPixel(x, y, average >= kInkThreshold ? 0 : 1);
        }
    }
    return cell;
}

QImage RadicalGlyphStrip::DrawLarge(char32_t picture) const {
    // Ink on a large grey page: 255 where the glyph covers the pixel fully.
    QImage big(kBig, kBig, QImage::Format_Grayscale8);
    big.fill(0);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont f = font_;
    f.setPixelSize(kBig - kScale);  // 15 of the 16 cell pixels
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    const char32_t text[1] = {picture};
    p.drawText(QRect(0, 0, kBig, kBig), Qt::AlignCenter, QString::fromUcs4(text, 1));
    p.end();
    return big;
}

QImage RadicalGlyphStrip::Draw(const std::vector<char32_t>& pictures) const {
    QImage strip = BlankMono(kWidth, kHeight);
    // Pictures beyond the 240 cells are ignored, which keeps setPixel inside the strip.
    size_t count = std::min(pictures.size(), static_cast<size_t>(kColumns * kRows));
    for (size_t r = 0; r < count; ++r) {
        QImage cell = DrawCell(pictures[r]);
        // Entry 23 lands in column 3 of row 2, at left 48 and top 32.
        int left = kCell * static_cast<int>(r % kColumns);
        int top = kCell * static_cast<int>(r / kColumns);
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x)
                strip.setPixel(left + x, top + y, static_cast<uint>(cell.pixelIndex(x, y)));
        }
    }
    return strip;
}
