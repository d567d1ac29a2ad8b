// SPDX-License-Identifier: MIT
// The hanja result grid laid out, filled from HanjaResults and cleared.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QScrollBar>
#include <vector>

#include "core/hanja/HanjaResults.h"
#include "tests/core/ResultLines.h"
#include "widgets/CGridCtrl.h"
#include "widgets/DeviceFonts.h"
#include "widgets/HanjaGrid.h"

namespace soldaon {
namespace {

using test::ResultLine;

class HanjaGridFixture : public testing::Test {
  protected:
    void SetUp() override {
        // The list is shared with the other tests of the program, so each test starts and ends
        // with it empty.
        HanjaResults().clear();
        grid.resize(233, 126);
        LayoutHanjaGrid(grid, 1);
        // Keeps the three values of every click, so tests can check both how often a fill notifies
        // and with what.
        QObject::connect(&grid, &CGridCtrl::gridClick, [this](int m, int w, int l) {
            clicks.push_back({m, w, l});
        });
        grid.show();
    }
    void TearDown() override { HanjaResults().clear(); }

    static void SetResults(int count) {
        HanjaResults().clear();
        for (int i = 0; i < count; ++i) {
            // The index goes into the second part, shown in column 1, so otherwise equal rows can
            // be told apart: row r shows r - 1.
            const std::u16string n = QString::number(i).toStdU16String();
            HanjaResults().push_back(ResultLine({u"家", n, u"가", u"집", u"7", u"39", u"집 가"}));
        }
    }

    CGridCtrl grid;
    std::vector<std::vector<int>> clicks;
};

TEST_F(HanjaGridFixture, EmptyLayoutIsHeadingAndSixEmptyRows) {
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.ColumnCount(), 4);
    EXPECT_EQ(grid.FixedRowCount(), 1);
    EXPECT_TRUE(grid.ListMode());
    const int widths[] = {38, 38, 32, 112};
    const char16_t* headings[] = {u"한자", u"총획", u"음", u"훈"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(grid.ColumnWidth(c), widths[c]);
        EXPECT_EQ(grid.ItemText(0, c), QString::fromUtf16(headings[c]));
    }
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(grid.RowHeight(r), 21);
        EXPECT_EQ(grid.ItemFormat(r, 3), Qt::AlignCenter);
    }
    // With nothing selected FirstSelectedRow gives the row count, not -1.
    EXPECT_EQ(grid.FirstSelectedRow(), 7);
}

TEST_F(HanjaGridFixture, FillGivesAtLeastSevenRowsAndSelectsTheFirstResult) {
    struct Case {
        int results, rows;
    };
    // One row for the heading plus one per result, but never fewer than seven: 6 results still fit
    // in 7 rows, 7 need 8.
    for (const Case c : {Case{3, 7}, Case{6, 7}, Case{7, 8}, Case{12, 13}}) {
        SCOPED_TRACE(c.results);
        // The same grid is filled again for each case, so earlier clicks must go before this
        // fill's single one is counted.
        clicks.clear();
        SetResults(c.results);
        FillHanjaGrid(grid);
        EXPECT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(grid.FirstSelectedRow(), 1);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0], (std::vector<int>{1064, 513, 0}));
        for (int r = 1; r < c.rows; ++r) {
            // Row 0 is the heading, so with 3 results rows 1 to 3 hold text and rows 4 to 6 must
            // be empty.
            const bool holds = r <= c.results;
            EXPECT_EQ(grid.ItemText(r, 0), holds ? QStringLiteral("家") : QString()) << r;
            EXPECT_EQ(grid.ItemText(r, 1), holds ? QString::number(r - 1) : QString()) << r;
            EXPECT_EQ(grid.ItemText(r, 3), holds ? QStringLiteral("집") : QString()) << r;
            EXPECT_EQ(grid.RowHeight(r), 21);
            // New rows beyond the seventh are centred like the rows above them.
            EXPECT_EQ(grid.ItemFormat(r, 2), Qt::AlignCenter);
        }
        const QFont hanja = grid.ItemFont(1, 0);
        // Compares the heights the fonts produce. The hanja column has its own size, so the stroke
        // column beside it must measure differently.
        EXPECT_EQ(QFontMetrics(hanja).height(), QFontMetrics(HanjaFont(22)).height());
        EXPECT_NE(QFontMetrics(grid.ItemFont(1, 1)).height(), QFontMetrics(hanja).height());
    }
}

TEST_F(HanjaGridFixture, FillSelectsTheFirstRowOfAGridNotShownYet) {
    // Never shown, so the selection must not depend on the grid having been displayed.
    CGridCtrl hidden;
    hidden.resize(233, 126);
    LayoutHanjaGrid(hidden, 1);
    SetResults(2);
    FillHanjaGrid(hidden);
    EXPECT_EQ(hidden.FirstSelectedRow(), 1);
}

TEST_F(HanjaGridFixture, FillSelectsTheFirstResultEvenWhenTheGridWasScrolledDown) {
    SetResults(12);
    FillHanjaGrid(grid);
    // Lets pending layout work finish, so the scroll bar's maximum read next fits the 13 rows.
    QCoreApplication::processEvents();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    // Makes sure the test means something: scrolled by more than one row, the first result is
    // really out of sight.
    ASSERT_GT(grid.verticalScrollBar()->value(), 21);
    SetResults(10);
    FillHanjaGrid(grid);
    EXPECT_EQ(grid.FirstSelectedRow(), 1);
    // 21 is the heading's height, so the first result sits directly below it and the grid is back
    // at its top.
    EXPECT_EQ(grid.CellRect(1, 0).top(), 21);
}

TEST_F(HanjaGridFixture, FillWithNoResultSelectsNothing) {
    // SetUp left the list empty. Filling then keeps the seven rows and sends no click, so
    // listeners are not told of a row without a result.
    FillHanjaGrid(grid);
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(grid.FirstSelectedRow(), 7);
}

TEST_F(HanjaGridFixture, ClearEmptiesEveryRowThatShowedAResult) {
    SetResults(12);
    FillHanjaGrid(grid);
    ClearHanjaGrid(grid);  // the pages clear before they empty the list
    // Twelve results made 13 rows, so this reaches past the seven of the empty layout.
    for (int r = 1; r < 13; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.ItemText(r, c), QString()) << r << "," << c;
    }
    EXPECT_EQ(grid.ItemText(0, 0), QStringLiteral("한자"));
}

TEST_F(HanjaGridFixture, MissingPartsShowEmpty) {
    // Only two of the seven parts are given; the columns for the others must come out empty rather
    // than fail.
    HanjaResults().push_back(ResultLine({u"一", u"1"}));
    FillHanjaGrid(grid);
    EXPECT_EQ(grid.ItemText(1, 0), QStringLiteral("一"));
    EXPECT_EQ(grid.ItemText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(grid.ItemText(1, 2), QString());
    EXPECT_EQ(grid.ItemText(1, 3), QString());
}

}  // namespace
}  // namespace soldaon
