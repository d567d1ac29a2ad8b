// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "core/ocr/PictureBox.h"

// Finds how the text of a page is laid out, from its ink alone: whether it is set in
// horizontal lines or in vertical columns, and the blocks it is read in.
//
// The direction is the one along which the ink runs in long bands: the page is cut at its
// blank rows and, separately, at its blank columns, and the cut whose bands are the more
// elongated (the length of each band's ink against its thickness) is the direction of the
// lines. A single line and a single column are told apart the same way.
//
// Horizontal text is cut into blocks at gutters (blank columns much wider than a line is
// high, through two lines or more) and at wide blank rows between paragraphs, recursively:
// the blocks come top to bottom and, side by side, left to right, so that two columns are
// read one after the other and never joined across the gutter. Vertical text is cut into its
// columns, from right to left.
namespace soldaon {

enum class TextDirection { kHorizontal, kVertical };

struct PageLayout {
    TextDirection direction = TextDirection::kHorizontal;
    // Horizontal: blocks of lines in reading order. Vertical: one box per column, right to
    // left, each as tall as the column's ink.
    std::vector<PictureBox> blocks;
};

// ink: width × height bytes, non-zero where the page has ink. No blocks for a page without
// ink.
PageLayout FindPageLayout(const std::vector<uint8_t>& ink, int width, int height);

}  // namespace soldaon
