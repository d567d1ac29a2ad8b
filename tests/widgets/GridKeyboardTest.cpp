// SPDX-License-Identifier: MIT
// The result grid from the keyboard and through its table interface for assistive technology.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "widgets/CGridCtrl.h"

namespace soldaon {
namespace {

// A heading row and `rows` data rows of 21 pixels (4 show at a time), the first `filled`
// holding text; two columns of 60. Records the rows selected when each click arrived.
class GridKeys : public testing::Test {
  protected:
    void Make(int rows, int filled) {
        grid = std::make_unique<CGridCtrl>();
        grid->resize(132, 107);
        grid->SetListMode(true);
        grid->SetSingleRowSelection(true);
        grid->EnableHorizontalScrollBar(false);
        grid->SetFixedRowCount(1);
        grid->SetRowCount(rows + 1);
        grid->SetColumnCount(2);
        grid->SetItemText(0, 0, QStringLiteral("한자"));
        grid->SetItemText(0, 1, QStringLiteral("음"));
        for (int c = 0; c < 2; ++c) grid->SetColumnWidth(c, 60);
        for (int r = 0; r <= rows; ++r) grid->SetRowHeight(r, 21);
        for (int r = 1; r <= filled; ++r) {
            grid->SetItemText(r, 0, QString(QChar(0x4E00 + r)));
            grid->SetItemText(r, 1, QString::number(r));
        }
        QObject::connect(grid.get(), &CGridCtrl::gridClick,
                         [this](int, int, int) { clicks.push_back(grid->FirstSelectedRow()); });
        grid->show();
        grid->setFocus();
        QCoreApplication::processEvents();
    }
    void Press(Qt::Key key) { QTest::keyClick(grid.get(), key); }
    // The row shows whole below the heading.
    bool Whole(int row) const {
        const QRect cell = grid->CellRect(row, 0);
        return cell.top() >= grid->RowHeight(0) && cell.bottom() < grid->viewport()->height();
    }

    std::unique_ptr<CGridCtrl> grid;
    std::vector<int> clicks;
};

TEST_F(GridKeys, ArrowsPagesHomeAndEndMoveTheSelectionOverTheFilledRows) {
    Make(20, 12);
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {
        {Qt::Key_Down, 1},  // nothing selected: the first data row
        {Qt::Key_Down, 2},     {Qt::Key_Up, 1},   {Qt::Key_Up, 1},     // stops at the first
        {Qt::Key_PageDown, 4}, {Qt::Key_End, 12}, {Qt::Key_Down, 12},  // never into empty rows
        {Qt::Key_PageUp, 9},   {Qt::Key_Home, 1},
    };
    std::vector<int> expectedClicks;
    int previous = -1;
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(grid->FirstSelectedRow(), step.row)
            << QKeySequence(step.key).toString().toStdString();
        EXPECT_TRUE(Whole(step.row)) << step.row;
        if (step.row != previous) expectedClicks.push_back(step.row);
        previous = step.row;
    }
    // Each move notified once, after selecting, as a tap does.
    EXPECT_EQ(clicks, expectedClicks);
}

TEST_F(GridKeys, AnEmptyGridIgnoresTheKeysAndARightPressSelectsItsRow) {
    Make(6, 0);
    Press(Qt::Key_Down);
    Press(Qt::Key_End);
    EXPECT_EQ(grid->FirstSelectedRow(), grid->RowCount());
    EXPECT_TRUE(clicks.empty());

    Make(6, 3);
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, grid->CellRect(2, 1).center());
    EXPECT_EQ(grid->FirstSelectedRow(), 2);
    EXPECT_EQ(clicks, std::vector<int>{2});
}

TEST_F(GridKeys, ScrolledRowsComeWholeIntoViewBelowTheHeading) {
    Make(20, 20);
    // Scrolled by half a row, row 1 sits cut under the heading.
    grid->verticalScrollBar()->setValue(10);
    grid->SetSelectedRange(2, 0, 2, 1);
    Press(Qt::Key_Up);
    EXPECT_EQ(grid->FirstSelectedRow(), 1);
    EXPECT_EQ(grid->CellRect(1, 0).top(), grid->RowHeight(0));
}

TEST_F(GridKeys, AssistiveTechnologySeesATableOfTheFilledRows) {
    Make(10, 3);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 3);
    EXPECT_EQ(cells->columnCount(), 2);
    EXPECT_EQ(cells->columnDescription(0), QStringLiteral("한자"));
    EXPECT_EQ(table->childCount(), 2 + 3 * 2);  // the headings, then the cells

    QAccessibleInterface* heading = table->child(1);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(heading->text(QAccessible::Name), QStringLiteral("음"));
    for (int r = 0; r < 3; ++r) {
        QAccessibleInterface* cell = cells->cellAt(r, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), QString(QChar(0x4E01 + r)));
        EXPECT_EQ(cell->parent(), table);
        EXPECT_EQ(table->indexOfChild(cell), 2 + r * 2);
        EXPECT_EQ(table->child(2 + r * 2), cell);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), r);
        EXPECT_EQ(place->columnHeaderCells().value(0), table->child(0));
    }

    // The selection as the user makes it, and a selection made through the table.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(cells->selectedRows(), QList<int>{1});
    EXPECT_TRUE(cells->cellAt(1, 1)->state().selected);
    EXPECT_FALSE(cells->cellAt(0, 1)->state().selected);
    EXPECT_TRUE(cells->selectRow(2));
    EXPECT_EQ(grid->FirstSelectedRow(), 3);
    EXPECT_EQ(clicks.back(), 3);  // as a tap on it
}

}  // namespace
}  // namespace soldaon
