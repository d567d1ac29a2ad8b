// SPDX-License-Identifier: MIT
// The radical table: stroke groups, names, glyph squares, remaining-stroke lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hanja/RadicalTable.h"

namespace soldaon {
namespace {

// Keeps in next the sum of the sizes so far, which must be the first index of the following group,
// so a gap or an overlap fails at the group where it occurs. For example, 6 + 25 + 37 = 68 starts
// group 3, and the whole sum is 234.
TEST(RadicalTable, GroupsCoverAllEntriesInOrderAndTheLastHasOne) {
    const int sizes[kRadicalGroupCount] = {6, 25, 37, 43, 25, 30, 19, 9, 12,
                                           8, 6,  4,  3,  3,  1,  2,  1};
    int next = 0;
    for (int g = 0; g < kRadicalGroupCount; ++g) {
        const RadicalGroup group = RadicalGroupOf(g);
        EXPECT_EQ(group.first, next) << g;
        EXPECT_EQ(group.size, sizes[g]) << g;
        next += group.size;
    }
    EXPECT_EQ(next, kRadicalCount);
    EXPECT_EQ(RadicalGroupOf(16).first, 233);
    EXPECT_EQ(RadicalGroupOf(16).size, 1);
    // A group number outside 0 to 16 gives a group of size 0.
    EXPECT_EQ(RadicalGroupOf(17).size, 0);
    EXPECT_EQ(RadicalGroupOf(-1).size, 0);
}

TEST(RadicalTable, NamesInIndexOrder) {
    // Names are not unique: 110, 135 and 140 share one, and so do 73 and 74, so a name alone does
    // not identify an entry.
    const std::pair<int, std::u16string_view> names[] = {
        {0, u"한일"},      {5, u"갈구리궐"},    {9, u"사람인변"},       {31, u"입구"},
        {63, u"삼수변"},   {65, u"(左)좌부변"}, {66, u"(右)우부방"},    {73, u"둥글월문"},
        {74, u"둥글월문"}, {84, u"나무목"},     {110, u"그물망"},       {111, u"(王)"},
        {135, u"그물망"},  {140, u"그물망"},    {164, u"덮을아"},       {165, u"덮을아"},
        {197, u"부추구"},  {203, u"(食)"},      {212, u"다리굽은솥력"}, {223, u"바느질할치"},
        {230, u"이치"},    {233, u"피리약"},
    };
    for (const auto& [index, name] : names) EXPECT_EQ(RadicalName(index), name) << index;
    for (int r = 0; r < kRadicalCount; ++r) EXPECT_FALSE(RadicalName(r).empty()) << r;
    // The last index is 233, so 234 is the first one past the end.
    EXPECT_TRUE(RadicalName(234).empty());
    EXPECT_TRUE(RadicalName(-1).empty());
}

TEST(RadicalTable, GlyphSquaresTenToARow) {
    struct Case {
        int index, x, y;
    };
    // The column is index % 10 and the row index / 10, each times 16: 84 gives x = 4 * 16 = 64 and
    // y = 8 * 16 = 128.
    for (const Case c :
         {Case{0, 0, 0}, Case{9, 144, 0}, Case{10, 0, 16}, Case{84, 64, 128}, Case{233, 48, 368}}) {
        const GlyphCorner corner = RadicalGlyphCorner(c.index);
        EXPECT_EQ(corner.x, c.x) << c.index;
        EXPECT_EQ(corner.y, c.y) << c.index;
        // The corner is the top left one, so the far edges of the square are what must still lie
        // on the strip.
        EXPECT_LE(corner.x + kGlyphSize, kGlyphStripWidth);
        EXPECT_LE(corner.y + kGlyphSize, kGlyphStripHeight);
    }
    EXPECT_EQ(RadicalGlyphCorner(234).x, -1);
}

// Both ends are included, and more is appended as given, without sorting: Range(0, 19, {21}) has
// 20 values and then 21.
std::vector<int> Range(int first, int last, std::vector<int> more = {}) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

TEST(RadicalTable, RemainingStrokesOfTheTellingRows) {
    EXPECT_EQ(RemainingStrokes(0), Range(0, 5));
    EXPECT_EQ(RemainingStrokes(1), (std::vector<int>{3, 6}));
    EXPECT_EQ(RemainingStrokes(9), Range(2, 16, {19, 20}));
    EXPECT_EQ(RemainingStrokes(63), Range(2, 19, {21, 22}));
    EXPECT_EQ(RemainingStrokes(84), Range(0, 19, {21}));  // 21 values, no end mark
    for (int empty : {197, 212, 223, 233}) EXPECT_TRUE(RemainingStrokes(empty).empty()) << empty;
    for (int r = 0; r < kRadicalCount; ++r) {
        const std::vector<int> counts = RemainingStrokes(r);
        EXPECT_LE(counts.size(), 21u) << r;
        for (size_t i = 0; i < counts.size(); ++i) {
            EXPECT_GE(counts[i], 0);
            EXPECT_LE(counts[i], 24);
            // The first count has nothing before it. The strict comparison rules out repeated
            // counts as well as a wrong order.
            if (i > 0) {
                EXPECT_LT(counts[i - 1], counts[i]) << r;
            }
        }
    }
    EXPECT_TRUE(RemainingStrokes(234).empty());
}

}  // namespace
}  // namespace soldaon
