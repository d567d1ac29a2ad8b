// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QImage>
#include <vector>

// Paints the radical glyph strip: one picture per radical entry, each 16 x 16 pixels, ten to
// a row, entry r with its top-left corner at (16 * (r mod 10), 16 * (r div 10)), in a
// 160 x 384 image of one bit per pixel (colour index 0 black ink, 1 white paper). Cells
// beyond the last picture stay white.
//
// Side forms keep the place they take inside a character (사람인변 on the left, 연화발 at the
// bottom), which is how a reader knows them. A picture is drawn large with anti-aliasing, reduced
// to the cell by area averaging and then cut to black and white, so that thin strokes keep their
// place instead of vanishing between pixel centres.
class RadicalGlyphStrip {
  public:
    static constexpr int kCell = 16;
    static constexpr int kColumns = 10;
    static constexpr int kRows = 24;
    static constexpr int kWidth = kCell * kColumns;
    static constexpr int kHeight = kCell * kRows;

    explicit RadicalGlyphStrip(const QFont& font);

    // The whole strip for pictures[0..n), n at most kColumns * kRows.
    QImage Draw(const std::vector<char32_t>& pictures) const;

    // One cell: a 16 x 16 image in the strip's format.
    QImage DrawCell(char32_t picture) const;

  private:
    // The picture drawn over a 128 x 128 grey page (0 paper, 255 full ink).
    QImage DrawLarge(char32_t picture) const;

    QFont font_;
};
