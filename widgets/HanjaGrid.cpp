// SPDX-License-Identifier: MIT
#include "widgets/HanjaGrid.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "core/hanja/HanjaResults.h"
#include "widgets/CGridCtrl.h"
#include "widgets/DeviceFonts.h"

namespace soldaon {

namespace {

// Counts the heading, so an empty list still shows six blank data rows.
constexpr int kMinRows = 7;
constexpr int kColumns = 4;
constexpr int kRowHeight = 21;
constexpr int kWidths[kColumns] = {38, 38, 32, 112};
constexpr const char16_t* kHeadings[kColumns] = {u"한자", u"총획", u"음", u"훈"};
constexpr int kHanjaCellHeight = 22;
const QColor kHeadingText(255, 255, 255);
const QColor kHeadingBackground(32, 88, 115);
const QColor kDataText(0, 0, 0);
const QColor kDataBackground(255, 255, 181);

}  // namespace

// The first branch builds everything; the growth branch sets only row count, heights and hanja
// fonts. A grid must therefore have been laid out once with rows <= 1 before it is given results.
void LayoutHanjaGrid(CGridCtrl& grid, int rows) {
    if (rows <= 1) {
        grid.SetListMode(true);
        grid.EnableHorizontalScrollBar(false);
        grid.EnableVerticalScrollBar(true);
        grid.SetFixedRowCount(1);
        // Rows and columns must exist before the widths, formats and texts below, because the grid
        // ignores calls that name a cell out of range.
        grid.SetRowCount(kMinRows);
        grid.SetColumnCount(kColumns);
        grid.SetSingleRowSelection(true);
        for (int c = 0; c < kColumns; ++c) grid.SetColumnWidth(c, kWidths[c]);
        for (int r = 0; r < kMinRows; ++r) grid.SetRowFormat(r, Qt::AlignCenter);
        grid.SetFixedTextColour(kHeadingText);
        grid.SetFixedBkColour(kHeadingBackground);
        grid.SetTextColour(kDataText);
        grid.SetTextBkColour(kDataBackground);
        grid.SetBkColour(kDataBackground);
        grid.SetRowHeight(0, kRowHeight);
        for (int c = 0; c < kColumns; ++c) {
            grid.SetItemText(0, c, QString::fromUtf16(kHeadings[c]));
        }
        for (int r = 1; r < kMinRows; ++r) {
            grid.SetRowHeight(r, kRowHeight);
            grid.SetItemText(r, 0, QString());
        }
        return;
    }
    // Rows added here are centred without a call, since a new row takes the text format of the row
    // above. With 3 results, rows is 4 and the count stays 7; with 10 it becomes 11.
    grid.SetRowCount(std::max(rows, kMinRows));
    const QFont hanja = HanjaFont(kHanjaCellHeight);
    for (int r = 1; r < rows; ++r) {
        grid.SetRowHeight(r, kRowHeight);
        grid.SetItemFont(r, 0, hanja);
    }
}

void ClearHanjaGrid(CGridCtrl& grid) {
    // The extra 1 is the heading row, which the loop skips by starting at 1.
    const int n = std::max(static_cast<int>(HanjaResults().size()) + 1, kMinRows);
    for (int r = 1; r < n; ++r) {
        for (int c = 0; c < kColumns; ++c) grid.SetItemText(r, c, QString());
    }
    grid.SetRedraw(true, true);
}

void FillHanjaGrid(CGridCtrl& grid) {
    const std::vector<std::u16string>& results = HanjaResults();
    const int count = static_cast<int>(results.size());
    LayoutHanjaGrid(grid, count + 1);
    // The layout has just set the row count to this same bound, so no text of an earlier, longer
    // list remains.
    ClearHanjaGrid(grid);
    for (int i = 0; i < count; ++i) {
        const std::vector<std::u16string> parts = SplitResultLine(results[static_cast<size_t>(i)]);
        for (int c = 0; c < kColumns; ++c) {
            // Result i goes to row i + 1; DrawHanjaDetail subtracts the 1 again to find the
            // result.
            grid.SetItemText(i + 1, c, QString::fromStdU16String(parts[static_cast<size_t>(c)]));
        }
    }
    if (count > 0) {
        // The point lies in row 1 only while the grid shows its first rows; a grid the user
        // scrolled down for the previous results is brought back to the top first.
        grid.verticalScrollBar()->setValue(0);
        // With 21-pixel rows, row 1 covers y 21 to 41, and x 10 falls in the 38-pixel first
        // column.
        const QPointF point(10, 31);
        QWidget* client = grid.viewport();
        QMouseEvent press(QEvent::MouseButtonPress, point, client->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Delivered synchronously, so gridClick handlers run before this returns; the cells must
        // already be filled.
        QCoreApplication::sendEvent(client, &press);
    }
    grid.viewport()->update();
}

}  // namespace soldaon
