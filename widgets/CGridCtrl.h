// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

// The result grid: a table of text cells in rows and columns, counted from 0, of which the
// first rows may be fixed (headings that never scroll and cannot be selected).
//
// Guarantees:
// - Changing the row, column or fixed-row count keeps the existing cells and makes the new
//   ones empty; a new row's cells take the text format of the row above. The fixed-row count
//   never exceeds the row count (raising it raises the row count).
// - Operations naming a row or column out of range do nothing.
// - A stylus (left button) going down on a cell that is not fixed first moves the selection
//   to that cell (its whole row in list mode), repaints, and then emits gridClick(1064, 513,
//   0) before the event handler returns. A press on a fixed cell or outside every cell
//   changes nothing and emits nothing. A press the program itself sends to the viewport (a
//   QMouseEvent) is handled the same way.
// - FirstSelectedRow() is the first row of the selection, or the row count when nothing is
//   selected.
// - Rows that do not fit show a vertical scroll bar (when enabled); the fixed rows stay in
//   place while the others scroll. There is no horizontal scroll bar unless enabled.
// - The keyboard moves the selection as a tap does, over the rows that hold text (never onto
//   the empty rows below the last one): Up, Down, PageUp, PageDown (a screenful), Home and End
//   select the row they reach, scroll it whole into view below the fixed rows, and emit
//   gridClick(1064, 513, 0). A right-button press on a row selects it in the same way before
//   its context menu (the grid's actions) shows. With the keyboard focus the grid draws a
//   dotted frame around the chosen row.
// - Assistive technology sees the grid as a table (GridAccessible.h): its rows, columns,
//   headings (the fixed rows), cells and selection.
//
// The grid owns its cells; the click notification is a signal, connected by the window that
// handles it.
namespace soldaon {

class CGridCtrl : public QAbstractScrollArea {
    Q_OBJECT

  public:
    // The grid's click message (the private window message WM_USER + 40) and the parameter
    // it carries: the left-button-down message number.
    static constexpr int kGridClickMessage = 1064;
    static constexpr int kLeftButtonDown = 513;

    // 0 rows, 0 columns, 0 fixed rows.
    explicit CGridCtrl(QWidget* parent = nullptr);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return columns_; }
    int FixedRowCount() const { return fixedRows_; }
    void SetRowCount(int rows);
    void SetColumnCount(int columns);
    void SetFixedRowCount(int fixedRows);

    void SetColumnWidth(int column, int pixels);
    void SetRowHeight(int row, int pixels);
    int ColumnWidth(int column) const;
    int RowHeight(int row) const;

    void SetItemText(int row, int column, const QString& text);
    QString ItemText(int row, int column) const;
    void SetItemFont(int row, int column, const QFont& font);
    // The cell's own font, or the grid's font when it has none.
    QFont ItemFont(int row, int column) const;
    void SetItemBkColour(int row, int column, const QColor& colour);
    void SetItemFgColour(int row, int column, const QColor& colour);
    // The text format (alignment) of every cell of the row.
    void SetRowFormat(int row, Qt::Alignment format);
    Qt::Alignment ItemFormat(int row, int column) const;

    // The range becomes the selection; all -1 clears it. A range that names no cell clears
    // it too. Repaints, and tells selectionChanged.
    void SetSelectedRange(int firstRow, int firstColumn, int lastRow, int lastColumn,
                          bool forceRepaint = false);
    int FirstSelectedRow() const;
    bool IsRowSelected(int row) const;

    // While redraw is not allowed the grid does not paint; allowing it again repaints and,
    // when asked, recomputes the scroll bars.
    void SetRedraw(bool allowed, bool resetScrollBars = false);

    // A tap selects the whole row.
    void SetListMode(bool on) { listMode_ = on; }
    bool ListMode() const { return listMode_; }
    void SetSingleRowSelection(bool on) { singleRow_ = on; }
    void EnableHorizontalScrollBar(bool on);
    void EnableVerticalScrollBar(bool on);

    void SetTextColour(const QColor& c);       // data text
    void SetTextBkColour(const QColor& c);     // data cells
    void SetBkColour(const QColor& c);         // the grid outside the cells
    void SetFixedTextColour(const QColor& c);  // heading text
    void SetFixedBkColour(const QColor& c);    // heading cells

    // The cell's rectangle in viewport coordinates as it is now scrolled; null when out of
    // range. Fixed rows never move.
    QRect CellRect(int row, int column) const;

    // Selects a row that is not fixed as a tap on it does (gridClick included) and scrolls it
    // into view.
    void ChooseRow(int row);

    // Scrolls so that the whole row shows below the fixed rows (as much as fits).
    void EnsureRowVisible(int row);
    // The last row that is not fixed and holds text in some cell, or -1.
    int LastFilledRow() const;

  signals:
    void gridClick(int message, int wParam, int lParam);
    // The selection changed, however it was changed (a tap, a key, the program).
    void selectionChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    struct Cell {
        QString text;
        std::optional<QFont> font;
        QColor bk;  // invalid: the grid's colour for the cell's kind
        QColor fg;
        Qt::Alignment format = Qt::AlignLeft | Qt::AlignVCenter;
    };
    struct Row {
        int height = 0;
        std::vector<Cell> cells;
    };

    bool Valid(int row, int column) const;
    int FixedHeight() const;
    int ScrollingHeight() const;
    int TotalWidth() const;
    // The cell under a viewport point, if any.
    std::optional<std::pair<int, int>> CellAt(const QPoint& point) const;
    void DrawCell(class QPainter& painter, int row, int column, const QRect& rect) const;
    void UpdateScrollBars();
    int DefaultRowHeight() const;
    // Selects row (as a tap on column does), brings it into view and emits gridClick.
    void ChooseRow(int row, int column);
    void NotifySelection();

    std::vector<Row> rows_;
    std::vector<int> widths_;
    int columns_ = 0;
    int fixedRows_ = 0;

    int selFirstRow_ = -1, selFirstColumn_ = -1, selLastRow_ = -1, selLastColumn_ = -1;

    bool listMode_ = false;
    bool singleRow_ = false;
    bool hScroll_ = true;
    bool vScroll_ = true;

    QColor text_ = Qt::black;
    QColor textBk_ = Qt::white;
    QColor bk_ = Qt::white;
    QColor fixedText_ = Qt::black;
    QColor fixedBk_ = QColor(192, 192, 192);
};

}  // namespace soldaon
