// SPDX-License-Identifier: MIT
// The result grid driven by real mouse events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "widgets/CGridCtrl.h"

namespace soldaon {
namespace {

// Sends mouse presses to the grid's viewport and checks the selection, the click notifications,
// the scrolling and the painted colours. The fixture builds a fresh grid for each test, and a test
// may call Make again for another row count. Each notification is stored together with the
// selection read inside the handler, which is what lets the tests prove that the grid selects
// first and notifies afterwards.
struct Click {
    int message, wParam, lParam;
    int selectedRowThen;  // the selection when the notification arrived
};

// A grid of 1 fixed row and `rows` rows of 21 pixels, 3 columns of 40, recording clicks.
class GridFixture : public testing::Test {
  protected:
    void SetUp() override { Make(7); }

    // Here rows is the total and includes the heading, so Make(7) leaves data rows 1 to 6. A
    // second call replaces the grid, and its connection goes with it, but clicks keeps what was
    // recorded before.
    void Make(int rows) {
        grid = std::make_unique<CGridCtrl>();
        grid->resize(142, 126);
        grid->SetListMode(true);
        grid->SetSingleRowSelection(true);
        grid->EnableHorizontalScrollBar(false);
        grid->SetFixedRowCount(1);
        grid->SetRowCount(rows);
        grid->SetColumnCount(3);
        // Sizes can be set only after the counts, because the grid ignores a width or height for
        // an index it does not have yet.
        for (int c = 0; c < 3; ++c) grid->SetColumnWidth(c, 40);
        for (int r = 0; r < rows; ++r) grid->SetRowHeight(r, 21);
        QObject::connect(grid.get(), &CGridCtrl::gridClick, [this](int m, int w, int l) {
            clicks.push_back({m, w, l, grid->FirstSelectedRow()});
        });
        grid->show();
        QCoreApplication::processEvents();  // the scroll bars show or hide once posted events run
    }

    // A press without a release is enough, since the grid notifies on the press.
    void Tap(QPoint at) { QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at); }

    std::unique_ptr<CGridCtrl> grid;
    std::vector<Click> clicks;
};

TEST_F(GridFixture, NothingSelectedGivesTheRowCount) {
    // "Nothing selected" is reported as the row count, one past the last row, so callers must
    // compare with RowCount() and not with -1.
    EXPECT_EQ(grid->FirstSelectedRow(), 7);
    grid->SetSelectedRange(2, 0, 2, 2);
    EXPECT_EQ(grid->FirstSelectedRow(), 2);
    grid->SetSelectedRange(-1, -1, -1, -1);
    EXPECT_EQ(grid->FirstSelectedRow(), 7);
}

TEST_F(GridFixture, TapOnTheHeadingSelectsAndSendsNothing) {
    // Both points lie in the heading, which covers y 0 to 20.
    Tap(QPoint(10, 10));
    Tap(QPoint(100, 20));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(grid->FirstSelectedRow(), 7);
}

TEST_F(GridFixture, TapOnADataRowSelectsItThenNotifiesBeforeTheHandlerReturns) {
    Tap(QPoint(90, 21 * 3 + 5));  // row 3, column 2
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].message, 1064);
    EXPECT_EQ(clicks[0].wParam, 513);
    EXPECT_EQ(clicks[0].lParam, 0);
    EXPECT_EQ(clicks[0].selectedRowThen, 3);
    // List mode: the whole row, one row at a time.
    EXPECT_TRUE(grid->IsRowSelected(3));
    // y = 23 lies in row 1, which spans 21 to 41. Selecting it must release row 3, as single row
    // selection is on.
    Tap(QPoint(5, 21 * 1 + 2));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].selectedRowThen, 1);
    EXPECT_FALSE(grid->IsRowSelected(3));
}

TEST_F(GridFixture, ProgramsOwnLeftButtonDownAtTenThirtyOneSelectsRowOne) {
    const QPointF at(10, 31);
    QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the click can be checked at once. y = 31
    // falls in row 1.
    QCoreApplication::sendEvent(grid->viewport(), &press);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].selectedRowThen, 1);
}

TEST_F(GridFixture, TapsOutsideTheCellsAreIgnored) {
    Tap(QPoint(125, 30));  // right of the last column
    EXPECT_TRUE(clicks.empty());
    Make(3);
    // Three rows end at y = 63, so y = 73 is in the empty area. The unselected value below is 3
    // because it follows the new row count.
    Tap(QPoint(10, 21 * 3 + 10));  // below the last row
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(grid->FirstSelectedRow(), 3);
}

TEST_F(GridFixture, OperationsOutOfRangeDoNothing) {
    grid->SetItemText(1, 1, QStringLiteral("一"));
    // Valid rows are 0 to 6 and valid columns 0 to 2, so 7 and 3 are the first indexes past the
    // end.
    grid->SetItemText(7, 0, QStringLiteral("x"));
    grid->SetItemText(1, 3, QStringLiteral("x"));
    grid->SetItemText(-1, 0, QStringLiteral("x"));
    grid->SetColumnWidth(3, 99);
    grid->SetRowHeight(7, 99);
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->ColumnCount(), 3);
    EXPECT_EQ(grid->ItemText(1, 1), QStringLiteral("一"));
    EXPECT_EQ(grid->ItemText(7, 0), QString());
    EXPECT_EQ(grid->ColumnWidth(2), 40);
    grid->SetSelectedRange(9, 0, 9, 2);
    EXPECT_EQ(grid->FirstSelectedRow(), 7);
}

TEST_F(GridFixture, GrowingKeepsCellsAndNewRowsTakeTheFormatOfTheRowAbove) {
    grid->SetItemText(2, 1, QStringLiteral("keep"));
    grid->SetRowFormat(6, Qt::AlignCenter);
    // Rows 7 and 8 are added in one call, and both end up with the format of row 6, the last row
    // before the growth.
    grid->SetRowCount(9);
    EXPECT_EQ(grid->ItemText(2, 1), QStringLiteral("keep"));
    EXPECT_EQ(grid->ItemText(8, 0), QString());
    EXPECT_EQ(grid->ItemFormat(7, 0), Qt::AlignCenter);
    EXPECT_EQ(grid->ItemFormat(8, 2), Qt::AlignCenter);
    grid->SetColumnCount(4);
    EXPECT_EQ(grid->ItemText(2, 1), QStringLiteral("keep"));
    EXPECT_EQ(grid->ItemText(2, 3), QString());
    // Shrinking below the selection clears it.
    grid->SetSelectedRange(8, 0, 8, 3);
    // Row 8 no longer exists, so the selection must not survive as a stale index. The result 5 is
    // the new row count, meaning none.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->FirstSelectedRow(), 5);
}

TEST_F(GridFixture, VerticalScrollBarOnlyWhenRowsDoNotFitAndTapsFollowTheScroll) {
    Make(5);  // 105 pixels in a 124-pixel viewport
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    Make(13);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    grid->SetColumnWidth(2, 400);  // wider than the grid: still no horizontal bar
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());

    // Data rows move up by 84 pixels: row 5 starts at 105 unscrolled, and 105 - 84 = 21, the lower
    // edge of the heading.
    grid->verticalScrollBar()->setValue(21 * 4);  // row 5 now right under the heading
    EXPECT_EQ(grid->CellRect(0, 0).top(), 0);
    EXPECT_EQ(grid->CellRect(5, 0).top(), 21);
    Tap(QPoint(10, 25));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].selectedRowThen, 5);
    // By scroll offset alone, y = 5 would be content position 89, inside row 4. The hit test has
    // to give the heading precedence, so the count stays at 1.
    Tap(QPoint(10, 5));  // the heading stays fixed over the scrolled rows
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(GridFixture, PaintsHeadingDataSelectionAndBackgroundInTheirColours) {
    const QColor heading(32, 88, 115), data(255, 255, 181), outside(10, 200, 10);
    grid->SetFixedBkColour(heading);
    grid->SetTextBkColour(data);
    grid->SetBkColour(outside);
    // A colour set on a single cell wins over the general data background.
    grid->SetItemBkColour(2, 1, QColor(250, 0, 0));
    grid->SetSelectedRange(3, 0, 3, 2);
    const QImage image = grid->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 10), heading);
    EXPECT_EQ(image.pixelColor(10, 21 + 10), data);
    EXPECT_EQ(image.pixelColor(50, 2 * 21 + 10), QColor(250, 0, 0));
    // The selection in row 3 covers the data colour with the palette's highlight, taken from the
    // Active group by name.
    EXPECT_EQ(image.pixelColor(10, 3 * 21 + 10),
              grid->palette().color(QPalette::Active, QPalette::Highlight));
    // The columns end at x = 120, so this pixel shows the background outside the cells.
    EXPECT_EQ(image.pixelColor(125, 30), outside);
}

}  // namespace
}  // namespace soldaon
