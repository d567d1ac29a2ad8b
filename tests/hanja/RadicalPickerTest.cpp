// SPDX-License-Identifier: MIT
// The strip's choice of radical: groups, pages of ten, cells, and the moves that are refused.
#include <gtest/gtest.h>

#include "hanja/RadicalPicker.h"
#include "hanja/RadicalTable.h"

namespace soldaon {
namespace {

// Walks each group from its first page to its last and counts the entries passed in seen, so the
// radical expected in a cell is the group's first index plus that count. The page counts are the
// group sizes divided by ten and rounded up: 25 entries make 3 pages, 43 make 5.
TEST(RadicalPicker, EveryGroupHasItsPagesOfTenAndEveryCellNamesOneOfItsEntries) {
    const int pageCounts[kRadicalGroupCount] = {1, 3, 4, 5, 3, 3, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    RadicalPicker picker;
    for (int g = 0; g < kRadicalGroupCount; ++g) {
        SCOPED_TRACE(g);
        ASSERT_TRUE(picker.ChooseGroup(g));
        EXPECT_EQ(picker.PageCount(), pageCounts[g]);
        const RadicalGroup group = RadicalGroupOf(g);
        int seen = 0;
        for (int page = 0; page < picker.PageCount(); ++page) {
            EXPECT_EQ(picker.Page(), page);
            EXPECT_EQ(picker.Cell(), 0);
            EXPECT_EQ(picker.HasPreviousPage(), page > 0);
            EXPECT_EQ(picker.HasNextPage(), page + 1 < picker.PageCount());
            for (int cell = 0; cell < picker.EntriesOnPage(); ++cell) {
                // Turning to a page already chooses its cell 0, so picking that cell again is
                // refused, while RadicalIndex still gives its entry.
                EXPECT_EQ(picker.PickCell(cell), cell != 0);
                EXPECT_EQ(picker.RadicalIndex(), group.first + seen);
                ++seen;
            }
            EXPECT_FALSE(picker.PickCell(picker.EntriesOnPage()));  // past the last entry
            // This call also moves the loop on to its next page; on the last page it must be
            // refused.
            EXPECT_EQ(picker.NextPage(), page + 1 < picker.PageCount());
        }
        EXPECT_EQ(seen, group.size);
    }
}

TEST(RadicalPicker, TheLastPageOfTheFourStrokeGroupHoldsThree) {
    RadicalPicker picker;
    ASSERT_TRUE(picker.ChooseGroup(3));
    // The group starts at 68, so four pages of ten lead to 108 and leave 43 - 40 = 3 entries.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(picker.NextPage());
    EXPECT_FALSE(picker.NextPage());
    EXPECT_EQ(picker.Page(), 4);
    EXPECT_EQ(picker.FirstOnPage(), 108);
    EXPECT_EQ(picker.EntriesOnPage(), 3);
    for (int cell = 3; cell < 10; ++cell) EXPECT_FALSE(picker.PickCell(cell)) << cell;
    EXPECT_EQ(picker.RadicalIndex(), 108);
    EXPECT_TRUE(picker.PickCell(2));
    EXPECT_EQ(picker.RadicalIndex(), 110);
    EXPECT_FALSE(picker.PickCell(2));  // already chosen

    EXPECT_TRUE(picker.PreviousPage());
    EXPECT_EQ(picker.Cell(), 0);
    // Page 3 starts at 68 + 30 = 98; the cell 2 chosen before is not carried over.
    EXPECT_EQ(picker.RadicalIndex(), 98);
}

TEST(RadicalPicker, TheSeventeenStrokeGroupHasOneEntryAndRefusedMovesChangeNothing) {
    RadicalPicker picker;
    ASSERT_TRUE(picker.ChooseGroup(1));
    ASSERT_TRUE(picker.NextPage());
    ASSERT_TRUE(picker.PickCell(4));
    // Group 1 starts at 6, its page 1 at 16, and cell 4 gives 20.
    EXPECT_EQ(picker.RadicalIndex(), 20);
    // Groups run from 0 to 16, so 17 is the first number past the end.
    EXPECT_FALSE(picker.ChooseGroup(17));
    EXPECT_FALSE(picker.ChooseGroup(-1));
    EXPECT_EQ(picker.RadicalIndex(), 20);

    ASSERT_TRUE(picker.ChooseGroup(16));
    EXPECT_EQ(picker.RadicalIndex(), 233);
    EXPECT_EQ(picker.PageCount(), 1);
    EXPECT_EQ(picker.EntriesOnPage(), 1);
    EXPECT_FALSE(picker.HasPreviousPage() || picker.HasNextPage());
    for (int cell = 1; cell < 10; ++cell) EXPECT_FALSE(picker.PickCell(cell)) << cell;
    EXPECT_FALSE(picker.PreviousPage());
    EXPECT_FALSE(picker.NextPage());
    EXPECT_EQ(picker.RadicalIndex(), 233);

    picker.Reset();
    EXPECT_EQ(picker.Group(), 0);
    EXPECT_EQ(picker.RadicalIndex(), 0);
}

}  // namespace
}  // namespace soldaon
