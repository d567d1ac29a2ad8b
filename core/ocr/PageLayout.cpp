// SPDX-License-Identifier: MIT
#include "core/ocr/PageLayout.h"

#include <algorithm>

namespace soldaon {
namespace {

constexpr int kMaxDepth = 8;
constexpr float kGutter = 1.5f;           // in line heights: the narrowest blank between blocks
constexpr float kVerticalMargin = 1.5f;   // how much more elongated the columns must be
constexpr float kLeastElongation = 3.0f;  // a page set vertically has columns at least this long
constexpr float kLeastGapShare = 0.25f;
constexpr float kJoinedColumn = 0.25f;  // in column widths: a nearer band is part of the column

struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) × [y0, y1)
};

// A run of rows (or columns) with ink, [from, to), and the extent of its ink across,
// [inkFrom, inkTo).
struct Band {
    int from = 0, to = 0;
    int inkFrom = 0, inkTo = 0;
    int Thickness() const { return to - from; }
    int Length() const { return inkTo - inkFrom; }
};

class Ink {
  public:
    Ink(const std::vector<uint8_t>& ink, int width) : ink_(ink), width_(width) {}
    bool At(int x, int y) const {
        return ink_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                    static_cast<size_t>(x)] != 0;
    }

    // The bands of the region cut at its blank rows (rows = true) or blank columns. A row
    // with no more ink than a speck or two of noise counts as blank.
    std::vector<Band> Bands(const Region& r, bool rows) const {
        const int along0 = rows ? r.y0 : r.x0, along1 = rows ? r.y1 : r.x1;
        const int across0 = rows ? r.x0 : r.y0, across1 = rows ? r.x1 : r.y1;
        const int noise = (across1 - across0) / 200;
        std::vector<Band> bands;
        bool open = false;
        for (int a = along0; a <= along1; ++a) {
            int count = 0, first = across1, last = across0 - 1;
            if (a < along1) {
                for (int c = across0; c < across1; ++c) {
                    if (!(rows ? At(c, a) : At(a, c))) continue;
                    ++count;
                    first = std::min(first, c);
                    last = c;
                }
            }
            if (count > noise) {
                if (!open) bands.push_back({a, a, first, last + 1});
                open = true;
                Band& band = bands.back();
                band.to = a + 1;
                band.inkFrom = std::min(band.inkFrom, first);
                band.inkTo = std::max(band.inkTo, last + 1);
            } else {
                open = false;
            }
        }
        return bands;
    }

  private:
    const std::vector<uint8_t>& ink_;
    int width_;
};

// How much the bands look like lines of text running along them: their ink's length against
// their thickness, lessened when the blanks between them are narrow against the bands (the
// blanks between the glyphs of a line, or between rows of glyphs set on one grid, rather than
// between lines).
float Elongation(const std::vector<Band>& bands) {
    double length = 0, thickness = 0, gaps = 0;
    int counted = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].Thickness() < 2) continue;
        length += bands[i].Length();
        thickness += bands[i].Thickness();
        if (i > 0) gaps += bands[i].from - bands[i - 1].to;
        ++counted;
    }
    if (counted == 0 || thickness <= 0) return 0;
    float share = 1;
    if (counted > 1) {
        const double gap = gaps / (counted - 1), mean = thickness / counted;
        share = std::clamp(static_cast<float>(gap / mean), kLeastGapShare, 1.0f);
    }
    return static_cast<float>(length / thickness) * share;
}

int MedianThickness(const std::vector<Band>& bands) {
    std::vector<int> t;
    for (const Band& b : bands)
        if (b.Thickness() >= 2) t.push_back(b.Thickness());
    if (t.empty()) return 1;
    std::nth_element(t.begin(), t.begin() + static_cast<long>(t.size() / 2), t.end());
    return t[t.size() / 2];
}

// The region cut at the blanks between bands at least gap wide, or nothing when there is no
// such blank.
std::vector<Region> Split(const Region& r, const std::vector<Band>& bands, bool rows, int gap) {
    std::vector<Region> parts;
    size_t start = 0;
    for (size_t i = 1; i <= bands.size(); ++i) {
        if (i < bands.size() && bands[i].from - bands[i - 1].to < gap) continue;
        Region part = r;
        (rows ? part.y0 : part.x0) = bands[start].from;
        (rows ? part.y1 : part.x1) = bands[i - 1].to;
        parts.push_back(part);
        start = i;
    }
    if (parts.size() < 2) parts.clear();
    return parts;
}

void CutBlocks(const Ink& ink, Region r, int depth, std::vector<PictureBox>* blocks) {
    const std::vector<Band> rows = ink.Bands(r, true);
    if (rows.empty()) return;
    // The region shrunk to its ink.
    r.y0 = rows.front().from;
    r.y1 = rows.back().to;
    int left = r.x1, right = r.x0;
    for (const Band& b : rows) {
        left = std::min(left, b.inkFrom);
        right = std::max(right, b.inkTo);
    }
    r.x0 = left;
    r.x1 = right;
    const int gap = static_cast<int>(kGutter * static_cast<float>(MedianThickness(rows)));
    if (depth < kMaxDepth) {
        std::vector<Region> parts;
        if (rows.size() >= 2) parts = Split(r, ink.Bands(r, false), false, gap);
        if (parts.empty()) parts = Split(r, rows, true, gap);
        if (!parts.empty()) {
            for (const Region& part : parts) CutBlocks(ink, part, depth + 1, blocks);
            return;
        }
    }
    blocks->push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
}

// The columns of a page set vertically, right to left: the bands between blank columns, a
// band that is only a stray mark beside its column (a point set to the right) joined to it.
std::vector<PictureBox> Columns(const Ink& ink, const Region& page) {
    const std::vector<Band> bands = ink.Bands(page, false);
    const int width = MedianThickness(bands);
    std::vector<Band> joined;
    for (const Band& b : bands) {
        if (!joined.empty() &&
            (b.from - joined.back().to < static_cast<int>(kJoinedColumn * width) ||
             b.Thickness() < width / 3 || joined.back().Thickness() < width / 3)) {
            Band& last = joined.back();
            last.to = b.to;
            last.inkFrom = std::min(last.inkFrom, b.inkFrom);
            last.inkTo = std::max(last.inkTo, b.inkTo);
            continue;
        }
        joined.push_back(b);
    }
    std::vector<PictureBox> columns;
    for (auto b = joined.rbegin(); b != joined.rend(); ++b)
        columns.push_back({b->from, b->inkFrom, b->Thickness(), b->Length()});
    return columns;
}

}  // namespace

PageLayout FindPageLayout(const std::vector<uint8_t>& inkBytes, int width, int height) {
    PageLayout layout;
    if (width <= 0 || height <= 0 ||
        inkBytes.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return layout;
    const Ink ink(inkBytes, width);
    const Region page{0, 0, width, height};
    const float lines = Elongation(ink.Bands(page, true));
    const float columns = Elongation(ink.Bands(page, false));
    if (columns >= kLeastElongation && columns > kVerticalMargin * lines) {
        layout.direction = TextDirection::kVertical;
        layout.blocks = Columns(ink, page);
    } else {
        CutBlocks(ink, page, 0, &layout.blocks);
    }
    return layout;
}

}  // namespace soldaon
