// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/hanja/HanjaSchema.h"

// The radical table: HanjaSchema::kRadicalCount radical entries (radicals with their side and
// variant forms), ordered by the strokes of the radical form, 1 to 17. An entry's place, its
// radical index 0 to kRadicalCount - 1, is the only radical number of the system. Four parallel
// parts, all constant: the stroke groups, the names, the squares of the glyph strip (bitmap 111),
// and the remaining-stroke counts under which the hanja dictionary holds characters of each entry.
namespace soldaon {

inline constexpr int kRadicalCount = HanjaSchema::kRadicalCount;
inline constexpr int kRadicalGroupCount = 17;  // group g holds the radicals of g + 1 strokes
inline constexpr int kMaxRemainingStrokes = 21;

// The glyph strip: 160 × 384 pixels, 10 squares of 16 × 16 a row.
inline constexpr int kGlyphSize = 16;
inline constexpr int kGlyphStripWidth = 160;
inline constexpr int kGlyphStripHeight = 384;

struct RadicalGroup {
    int first;  // radical index of the group's first entry
    int size;   // number of entries
};

// Group g (0 to 16): its first index and size; the last group has size 1. {0, 0} for a g out
// of range.
RadicalGroup RadicalGroupOf(int g);

// The name of radical index r ("한일", …); empty for an r out of range.
std::u16string_view RadicalName(int r);

// The top-left corner of radical index r's square in the glyph strip:
// (16 · (r mod 10), 16 · (r div 10)). {-1, -1} for an r out of range.
struct GlyphCorner {
    int x;
    int y;
};
GlyphCorner RadicalGlyphCorner(int r);

// The ascending remaining-stroke counts of radical index r (0 to 21 values); empty for an r
// out of range.
std::vector<int> RemainingStrokes(int r);

}  // namespace soldaon
