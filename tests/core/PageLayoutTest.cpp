// SPDX-License-Identifier: MIT
// How a page's text is laid out, from ink made of square glyphs: lines or columns, and the
// blocks read one after the other.
#include <gtest/gtest.h>

#include <vector>

#include "core/ocr/PageLayout.h"

namespace soldaon {
namespace {

constexpr int kGlyph = 20;

// A page of square glyphs: each string a line (or, set vertically, a column) where '#' is a
// glyph and ' ' a blank of half a glyph; glyphs sit on one grid a little apart, so that the
// blanks between the glyphs of neighbouring lines line up as they do in text of one pitch.
class Page {
  public:
    Page(int width, int height) : width_(width), height_(height), ink_(Size(width, height)) {}

    void Lines(int x, int y, const std::vector<const char*>& lines, bool vertical = false) {
        const int pitch = kGlyph * 9 / 5;  // from one line to the next
        for (size_t n = 0; n < lines.size(); ++n) {
            int along = 0;
            for (const char* c = lines[n]; *c != 0; ++c) {
                if (*c == '#') {
                    const int across = static_cast<int>(n) * pitch;
                    if (vertical)
                        Glyph(x - across, y + along);
                    else
                        Glyph(x + along, y + across);
                    along += kGlyph + kGlyph / 6;
                } else {
                    along += kGlyph / 2;
                }
            }
        }
    }
    const std::vector<uint8_t>& ink() const { return ink_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    static size_t Size(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h); }
    void Glyph(int x0, int y0) {
        // A frame with a bar across: ink enough to be seen, blanks inside like a real glyph.
        for (int y = y0; y < y0 + kGlyph; ++y)
            for (int x = x0; x < x0 + kGlyph; ++x) {
                const bool edge = x - x0 < 3 || x0 + kGlyph - x <= 3 || y - y0 < 3 ||
                                  y0 + kGlyph - y <= 3 || (y - y0) / 3 == kGlyph / 6;
                if (edge && x >= 0 && y >= 0 && x < width_ && y < height_)
                    ink_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                         static_cast<size_t>(x)] = 1;
            }
    }
    int width_, height_;
    std::vector<uint8_t> ink_;
};

PageLayout LayoutOf(const Page& page) {
    return FindPageLayout(page.ink(), page.width(), page.height());
}

TEST(PageLayout, TellsLinesFromColumnsForOneLineAndForWholePages) {
    const struct {
        const char* what;
        bool vertical;
        std::vector<const char*> lines;
    } cases[] = {
        {"one line", false, {"### #### ## #####"}},
        {"one column", true, {"### #### ## #####"}},
        {"lines on one grid", false, std::vector<const char*>(14, "################")},
        {"columns on one grid", true, std::vector<const char*>(12, "################")},
        {"lines of words", false, {"## ### ####", "#### ## ###", "### ## ## ##", "#####"}},
    };
    for (const auto& c : cases) {
        Page page(600, 600);
        page.Lines(c.vertical ? 560 : 20, 20, c.lines, c.vertical);
        const PageLayout layout = LayoutOf(page);
        EXPECT_EQ(layout.direction,
                  c.vertical ? TextDirection::kVertical : TextDirection::kHorizontal)
            << c.what;
        if (c.vertical) {
            ASSERT_EQ(layout.blocks.size(), c.lines.size()) << c.what << ": a block a column";
            for (size_t n = 1; n < layout.blocks.size(); ++n)
                EXPECT_LT(layout.blocks[n].x, layout.blocks[n - 1].x) << "right to left";
        } else {
            EXPECT_EQ(layout.blocks.size(), 1u) << c.what << ": the lines are one block";
        }
    }
}

TEST(PageLayout, ColumnsSideBySideAreBlocksLeftToRightUnderAHeading) {
    Page page(900, 600);
    page.Lines(20, 20, {"#########"});  // a heading across both columns, a paragraph apart
    page.Lines(20, 120, {"#### ### ##", "### #### #", "## ### ###"});
    page.Lines(400, 120, {"## ## ####", "#### ## ##", "### ####"});
    const PageLayout layout = LayoutOf(page);
    EXPECT_EQ(layout.direction, TextDirection::kHorizontal);
    ASSERT_EQ(layout.blocks.size(), 3u);
    EXPECT_LT(layout.blocks[0].y + layout.blocks[0].height, layout.blocks[1].y);
    EXPECT_EQ(layout.blocks[1].y, layout.blocks[2].y);
    EXPECT_LT(layout.blocks[1].x + layout.blocks[1].width, 400) << "the left column alone";
    EXPECT_GE(layout.blocks[2].x, 400);
}

TEST(PageLayout, APageWithoutInkHasNoBlocks) {
    EXPECT_TRUE(LayoutOf(Page(100, 100)).blocks.empty());
    EXPECT_TRUE(FindPageLayout({}, 100, 100).blocks.empty());
}

}  // namespace
}  // namespace soldaon
