// SPDX-License-Identifier: MIT
#include "widgets/CGridCtrl.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "widgets/Accessibility.h"
#include "widgets/GridAccessible.h"

namespace soldaon {

namespace {

// Draws a grid of cells with rows fixed at the top and the others scrolling beneath them, and lets
// mouse or keyboard choose a row or cell. Setters change the stored rows, widths, colours or
// selection and ask the viewport to repaint; those that change sizes also recompute the scroll
// ranges. CellRect turns a cell and the scroll positions into viewport pixels, and painting, hit
// testing and scrolling to a row share it. A click or a moving key sets the range, tells assistive
// technology and then emits gridClick. Columns must exist before widths or cell contents are set,
// since calls for cells outside the grid are ignored.
constexpr int kDefaultColumnWidth = 64;
constexpr int kScrollBarWidth = 10;  // a handheld's narrow bar: 220 pixels of columns fit
constexpr int kTextMargin = 2;
const QColor kLineColour(192, 192, 192);
const QColor kFixedLineColour(96, 96, 96);

// A scroll bar of the handheld's width.
class NarrowScrollBar : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;
    // Only the thickness is replaced; the length stays as the style gives it. The scroll area lays
    // out its bars from this hint.
    QSize sizeHint() const override {
        QSize s = QScrollBar::sizeHint();
        if (orientation() == Qt::Vertical) {
            s.setWidth(kScrollBarWidth);
        } else {
            s.setHeight(kScrollBarWidth);
        }
        return s;
    }
};

}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QAbstractScrollArea(parent) {
    InstallWidgetAccessibility();
    // The scroll area takes ownership of each bar and deletes the one it replaces. The Enable
    // calls below set policies and ranges, so they come after the bars are in place.
    setVerticalScrollBar(new NarrowScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new NarrowScrollBar(Qt::Horizontal, this));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    EnableHorizontalScrollBar(true);
    EnableVerticalScrollBar(true);
}

// Passing this check is enough to index rows_ and cells directly, because SetRowCount and
// SetColumnCount keep each row at columns_ cells.
bool CGridCtrl::Valid(int row, int column) const {
    return row >= 0 && row < RowCount() && column >= 0 && column < columns_;
}

int CGridCtrl::DefaultRowHeight() const {
    return fontMetrics().height() + 4;
}

// Existing rows keep their contents when the grid grows; shrinking drops rows from the end. The
// fixed count and the selection are then cut to fit, so neither points past the last row.
void CGridCtrl::SetRowCount(int rows) {
    if (rows < 0) return;
    const int old = RowCount();
    rows_.resize(static_cast<size_t>(rows));
    for (int r = old; r < rows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        row.height = DefaultRowHeight();
        row.cells.resize(static_cast<size_t>(columns_));
        // A new row takes its alignment, but not its text, font or colours, from the row above.
        // Growing from 2 rows to 5 gives rows 2, 3 and 4 the format of row 1, so a format set on
        // the last row spreads to the rows appended after it.
        if (r > 0) {
            const Row& above = rows_[static_cast<size_t>(r - 1)];
            for (int c = 0; c < columns_; ++c) {
                row.cells[static_cast<size_t>(c)].format =
                    above.cells[static_cast<size_t>(c)].format;
            }
        }
    }
    if (fixedRows_ > rows) fixedRows_ = rows;
    if (selFirstRow_ >= rows) {
        SetSelectedRange(-1, -1, -1, -1);
    } else if (selLastRow_ >= rows) {
        // A range that only partly falls off is shortened in place, without selectionChanged; one
        // whose first row is gone is cleared through SetSelectedRange, which does emit it.
        selLastRow_ = rows - 1;
    }
    UpdateScrollBars();
    viewport()->update();
}

void CGridCtrl::SetColumnCount(int columns) {
    if (columns < 0) return;
    columns_ = columns;
    // Only added columns get the default width, and widths already set are kept. Cells added to
    // existing rows start with the default format, unlike those of new rows.
    widths_.resize(static_cast<size_t>(columns), kDefaultColumnWidth);
    for (Row& row : rows_) row.cells.resize(static_cast<size_t>(columns));
    if (selFirstColumn_ >= columns) {
        SetSelectedRange(-1, -1, -1, -1);
    } else if (selLastColumn_ >= columns) {
        selLastColumn_ = columns - 1;
    }
    UpdateScrollBars();
    viewport()->update();
}

void CGridCtrl::SetFixedRowCount(int fixedRows) {
    if (fixedRows < 0) return;
    // Missing rows are added before the new count is stored: FixedHeight indexes rows_ up to
    // fixedRows_, so that count must never exceed the number of rows.
    if (fixedRows > RowCount()) SetRowCount(fixedRows);
    fixedRows_ = fixedRows;
    UpdateScrollBars();
    viewport()->update();
}

// Zero is accepted and leaves the column no room; negative widths and unknown columns are ignored.
void CGridCtrl::SetColumnWidth(int column, int pixels) {
    if (column < 0 || column >= columns_ || pixels < 0) return;
    widths_[static_cast<size_t>(column)] = pixels;
    UpdateScrollBars();
    viewport()->update();
}

void CGridCtrl::SetRowHeight(int row, int pixels) {
    if (row < 0 || row >= RowCount() || pixels < 0) return;
    rows_[static_cast<size_t>(row)].height = pixels;
    UpdateScrollBars();
    viewport()->update();
}

int CGridCtrl::ColumnWidth(int column) const {
    return (column >= 0 && column < columns_) ? widths_[static_cast<size_t>(column)] : 0;
}

int CGridCtrl::RowHeight(int row) const {
    return (row >= 0 && row < RowCount()) ? rows_[static_cast<size_t>(row)].height : 0;
}

void CGridCtrl::SetItemText(int row, int column, const QString& text) {
    if (!Valid(row, column)) return;
    rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].text = text;
    viewport()->update();
}

QString CGridCtrl::ItemText(int row, int column) const {
    if (!Valid(row, column)) return QString();
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].text;
}

void CGridCtrl::SetItemFont(int row, int column, const QFont& font) {
    if (!Valid(row, column)) return;
    rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].font = font;
    viewport()->update();
}

// A cell without a font of its own, or a position outside the grid, gives the widget's font, which
// is also what DrawCell falls back to.
QFont CGridCtrl::ItemFont(int row, int column) const {
    if (Valid(row, column)) {
        const Cell& cell = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
        if (cell.font) return *cell.font;
    }
    return font();
}

void CGridCtrl::SetItemBkColour(int row, int column, const QColor& colour) {
    if (!Valid(row, column)) return;
    rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].bk = colour;
    viewport()->update();
}

void CGridCtrl::SetItemFgColour(int row, int column, const QColor& colour) {
    if (!Valid(row, column)) return;
    rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].fg = colour;
    viewport()->update();
}

void CGridCtrl::SetRowFormat(int row, Qt::Alignment format) {
    if (row < 0 || row >= RowCount()) return;
    for (Cell& cell : rows_[static_cast<size_t>(row)].cells) cell.format = format;
    viewport()->update();
}

Qt::Alignment CGridCtrl::ItemFormat(int row, int column) const {
    if (!Valid(row, column)) return {};
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].format;
}

void CGridCtrl::SetSelectedRange(int firstRow, int firstColumn, int lastRow, int lastColumn,
                                 bool forceRepaint) {
    // The ends are inclusive. An end outside the grid or a reversed range clears the selection
    // instead of being corrected, so the four fields are either a valid range or all -1, and
    // testing selFirstRow_ < 0 is enough to see that nothing is selected.
    if (!Valid(firstRow, firstColumn) || !Valid(lastRow, lastColumn) || lastRow < firstRow ||
        lastColumn < firstColumn) {
        firstRow = firstColumn = lastRow = lastColumn = -1;
    }
    selFirstRow_ = firstRow;
    selFirstColumn_ = firstColumn;
    selLastRow_ = lastRow;
    selLastColumn_ = lastColumn;
    if (forceRepaint) {
        // repaint() draws before returning, while update() waits for the event loop and merges
        // several requests into one.
        viewport()->repaint();
    } else {
        viewport()->update();
    }
    // Every call, also one that selects the range again: the rows' texts may have changed.
    emit selectionChanged();
}

// With nothing selected this returns the row count, one past the last row, so callers must compare
// the result with RowCount() before using it as an index.
int CGridCtrl::FirstSelectedRow() const {
    return selFirstRow_ < 0 ? RowCount() : selFirstRow_;
}

bool CGridCtrl::IsRowSelected(int row) const {
    return selFirstRow_ >= 0 && row >= selFirstRow_ && row <= selLastRow_;
}

void CGridCtrl::SetRedraw(bool allowed, bool resetScrollBars) {
    // While updates are off, the update() and repaint() calls of the setters have no effect, so
    // many cells can be filled without drawing in between; the update() at the end then shows the
    // result.
    viewport()->setUpdatesEnabled(allowed);
    if (!allowed) return;
    if (resetScrollBars) UpdateScrollBars();
    viewport()->update();
}

void CGridCtrl::EnableHorizontalScrollBar(bool on) {
    hScroll_ = on;
    // Switching the bar off also makes UpdateScrollBars set its range to 0, and CellRect then
    // ignores its value, so the columns return to the left edge.
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void CGridCtrl::EnableVerticalScrollBar(bool on) {
    vScroll_ = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void CGridCtrl::SetTextColour(const QColor& c) {
    text_ = c;
    viewport()->update();
}
void CGridCtrl::SetTextBkColour(const QColor& c) {
    textBk_ = c;
    viewport()->update();
}
void CGridCtrl::SetBkColour(const QColor& c) {
    bk_ = c;
    viewport()->update();
}
void CGridCtrl::SetFixedTextColour(const QColor& c) {
    fixedText_ = c;
    viewport()->update();
}
void CGridCtrl::SetFixedBkColour(const QColor& c) {
    fixedBk_ = c;
    viewport()->update();
}

int CGridCtrl::FixedHeight() const {
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r) h += rows_[static_cast<size_t>(r)].height;
    return h;
}

int CGridCtrl::ScrollingHeight() const {
    int h = 0;
    for (int r = fixedRows_; r < RowCount(); ++r) h += rows_[static_cast<size_t>(r)].height;
    return h;
}

int CGridCtrl::TotalWidth() const {
    int w = 0;
    for (int width : widths_) w += width;
    return w;
}

// Viewport coordinates: horizontal scrolling moves fixed and scrolling rows alike, vertical
// scrolling only the latter. With one fixed row, all rows 20 high and a scroll value of 30, row 3
// starts at 20 - 30 + 20 + 20 = 30. A y below FixedHeight() means the row is partly or wholly
// under the fixed rows.
QRect CGridCtrl::CellRect(int row, int column) const {
    if (!Valid(row, column)) return QRect();
    int x = -(hScroll_ ? horizontalScrollBar()->value() : 0);
    for (int c = 0; c < column; ++c) x += widths_[static_cast<size_t>(c)];
    int y = 0;
    if (row >= fixedRows_) y = FixedHeight() - (vScroll_ ? verticalScrollBar()->value() : 0);
    for (int r = row >= fixedRows_ ? fixedRows_ : 0; r < row; ++r) {
        y += rows_[static_cast<size_t>(r)].height;
    }
    return QRect(x, y, widths_[static_cast<size_t>(column)],
                 rows_[static_cast<size_t>(row)].height);
}

std::optional<std::pair<int, int>> CGridCtrl::CellAt(const QPoint& point) const {
    const int fixedHeight = FixedHeight();
    for (int r = 0; r < RowCount(); ++r) {
        // A scrolled row hidden under the fixed rows cannot be hit.
        if (r >= fixedRows_ && point.y() < fixedHeight) break;
        for (int c = 0; c < columns_; ++c) {
            if (CellRect(r, c).contains(point)) return std::make_pair(r, c);
        }
    }
    return std::nullopt;
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const bool right = event->button() == Qt::RightButton;
    event->accept();
    // Focus is taken before the selection changes, so that NotifySelection can find the grid
    // focused and report the focused cell too. Clicks on fixed rows or empty space also take
    // focus, but select nothing.
    setFocus(Qt::MouseFocusReason);
    const auto cell = CellAt(event->position().toPoint());
    if (!cell || cell->first < fixedRows_) return;
    const auto [row, column] = *cell;
    // A right click inside the selected rows leaves the range as it is and emits nothing;
    // elsewhere it selects just as a left click does.
    if (right && IsRowSelected(row)) return;
    if (listMode_) {
        SetSelectedRange(row, 0, row, columns_ - 1);
    } else {
        SetSelectedRange(row, column, row, column);
    }
    NotifySelection();
    emit gridClick(kGridClickMessage, kLeftButtonDown, 0);
}

// The search runs upwards from the end and stops at the fixed rows. With one fixed row, text in
// rows 1 to 3 and rows 4 to 9 blank, it returns 3; blank rows between filled ones do not stop it.
int CGridCtrl::LastFilledRow() const {
    for (int r = RowCount() - 1; r >= fixedRows_; --r) {
        for (const Cell& cell : rows_[static_cast<size_t>(r)].cells) {
            if (!cell.text.isEmpty()) return r;
        }
    }
    return -1;
}

void CGridCtrl::EnsureRowVisible(int row) {
    if (row < fixedRows_ || row >= RowCount() || !vScroll_) return;
    QScrollBar* bar = verticalScrollBar();
    const int top = CellRect(row, 0).top();
    const int bottom = top + RowHeight(row);
    const int fixedHeight = FixedHeight();
    const int viewBottom = viewport()->height();
    // A row hidden by the fixed rows is brought down to just below them.
    if (top < fixedHeight) {
        bar->setValue(bar->value() - (fixedHeight - top));
    } else if (bottom > viewBottom) {
        // Scrolls just far enough to show the bottom, but never so far that the top slides under
        // the fixed rows. With 20 pixels of fixed rows and a view of 100, a row from 90 to 110
        // moves by min(10, 70) = 10; a row taller than the space ends with its top showing.
        bar->setValue(bar->value() + std::min(bottom - viewBottom, top - fixedHeight));
    }
}

void CGridCtrl::ChooseRow(int row) {
    if (row < fixedRows_ || row >= RowCount()) return;
    ChooseRow(row, std::max(0, selFirstColumn_));
}

// Does not check the row itself: the one-argument overload and keyPressEvent pass only scrolling
// rows that exist. The range is set before NotifySelection, which reads it to find the cell to
// report.
void CGridCtrl::ChooseRow(int row, int column) {
    if (listMode_) {
        SetSelectedRange(row, 0, row, columns_ - 1);
    } else {
        SetSelectedRange(row, column, row, column);
    }
    EnsureRowVisible(row);
    NotifySelection();
    emit gridClick(kGridClickMessage, kLeftButtonDown, 0);
}

void CGridCtrl::NotifySelection() {
    // The events are skipped when no assistive technology is listening or there is no selected
    // cell to point at.
    if (!QAccessible::isActive() || selFirstRow_ < 0 || columns_ == 0) return;
    const int child = GridAccessible::ChildIndex(*this, selFirstRow_, std::max(0, selFirstColumn_));
    QAccessibleEvent selection(this, QAccessible::SelectionAdd);
    selection.setChild(child);
    QAccessible::updateAccessibility(&selection);
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(child);
        QAccessible::updateAccessibility(&focus);
    }
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    const int last = LastFilledRow();
    const int key = event->key();
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                       key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
    // The keypad modifier is let through so that arrows on the numeric pad work; with Shift, Ctrl
    // or another modifier the key goes to the base class.
    if (!moves || event->modifiers() & ~Qt::KeypadModifier) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    if (last < 0) return;
    const int first = fixedRows_;
    // -1 stands for no usable position, either because nothing is selected or because the selected
    // row is a fixed one. Up, Down and the page keys then start at the first scrolling row.
    const int current = selFirstRow_ >= first ? selFirstRow_ : -1;
    // A screenful: the rows that fit below the fixed rows, at least one.
    const int visible = std::max(0, viewport()->height() - FixedHeight());
    // One row less than a screenful, so a row of context remains, and counted in default heights
    // even if rows were resized. With 200 pixels visible and a default height of 20, a page is 200
    // / 20 - 1 = 9 rows.
    const int page = std::max(1, visible / std::max(1, DefaultRowHeight()) - 1);
    int target = current;
    switch (key) {
        case Qt::Key_Up:
            target = current < 0 ? first : current - 1;
            break;
        case Qt::Key_Down:
            target = current < 0 ? first : current + 1;
            break;
        case Qt::Key_PageUp:
            target = current < 0 ? first : current - page;
            break;
        case Qt::Key_PageDown:
            target = current < 0 ? first : current + page;
            break;
        case Qt::Key_Home:
            target = first;
            break;
        case Qt::Key_End:
            target = last;
            break;
        default:
            break;
    }
    // Keys cannot go past the last filled row: from row 8 with text ending at row 5, Down lands on
    // 5. LastFilledRow never returns a row below fixedRows_ except -1, handled above, so the lower
    // bound cannot exceed the upper one.
    target = std::clamp(target, first, last);
    // At either end the row is only scrolled back into view; no selection change or gridClick is
    // sent.
    if (target == current) {
        EnsureRowVisible(current);
        return;
    }
    ChooseRow(target, std::max(0, selFirstColumn_));
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CGridCtrl::scrollContentsBy(int, int) {
    // The distances are not needed, because painting reads the bars' current values through
    // CellRect. A full repaint also keeps the fixed rows in place.
    viewport()->update();
}

void CGridCtrl::UpdateScrollBars() {
    const QSize view = viewport()->size();
    QScrollBar* v = verticalScrollBar();
    const int visible = std::max(0, view.height() - FixedHeight());
    // The maximum puts the last row's bottom at the view's bottom. A view of 200 with 20 fixed
    // leaves 180; 600 pixels of scrolling rows give a maximum of 420, and 20 - 420 + 600 = 200.
    // When the rows fit, the range is 0.
    v->setRange(0, vScroll_ ? std::max(0, ScrollingHeight() - visible) : 0);
    v->setPageStep(std::max(1, visible));
    v->setSingleStep(DefaultRowHeight());
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, hScroll_ ? std::max(0, TotalWidth() - view.width()) : 0);
    h->setPageStep(std::max(1, view.width()));
    h->setSingleStep(kDefaultColumnWidth / 4);
}

void CGridCtrl::DrawCell(QPainter& painter, int row, int column, const QRect& rect) const {
    const Cell& cell = rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    const bool fixed = row < fixedRows_;
    const bool selected =
        !fixed && IsRowSelected(row) && column >= selFirstColumn_ && column <= selLastColumn_;
    // A cell's own colour wins over the grid's, and an invalid colour means none was set. The
    // selection overrides both, using the active palette group so that it looks the same when the
    // window is inactive.
    QColor bk = cell.bk.isValid() ? cell.bk : (fixed ? fixedBk_ : textBk_);
    QColor fg = cell.fg.isValid() ? cell.fg : (fixed ? fixedText_ : text_);
    if (selected) {
        bk = palette().color(QPalette::Active, QPalette::Highlight);
        fg = palette().color(QPalette::Active, QPalette::HighlightedText);
    }
    painter.fillRect(rect, bk);
    painter.setPen(fixed ? kFixedLineColour : kLineColour);
    // Only the right and bottom edges are drawn, on the cell's own last pixels; the neighbours to
    // the left and above supply the other two. Blank cells get their lines as well, since the
    // return for empty text comes later.
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (cell.text.isEmpty()) return;
    painter.setPen(fg);
    painter.setFont(cell.font ? *cell.font : font());
    painter.drawText(rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                     static_cast<int>(cell.format) | Qt::TextSingleLine, cell.text);
}

void CGridCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect view = viewport()->rect();
    painter.fillRect(view, bk_);
    const int fixedHeight = FixedHeight();
    // Scrolling rows first, clipped below the fixed rows, then the fixed rows over them.
    painter.save();
    painter.setClipRect(
        QRect(0, fixedHeight, view.width(), std::max(0, view.height() - fixedHeight)));
    for (int r = fixedRows_; r < RowCount(); ++r) {
        const QRect first = CellRect(r, 0);
        // Rows wholly under the fixed rows are skipped, and the loop ends at the first row below
        // the view, as positions only grow from there.
        if (columns_ == 0 || first.bottom() < fixedHeight) continue;
        if (first.top() > view.bottom()) break;
        for (int c = 0; c < columns_; ++c) DrawCell(painter, r, c, CellRect(r, c));
    }
    // Lifts the clip, which would otherwise cut away the fixed rows.
    painter.restore();
    for (int r = 0; r < fixedRows_; ++r) {
        for (int c = 0; c < columns_; ++c) DrawCell(painter, r, c, CellRect(r, c));
    }
    // With the keyboard the grid shows that it has it: a dotted frame around the chosen row
    // (around the grid while none is chosen).
    if (hasFocus()) {
        const int row = FirstSelectedRow();
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so taking 2 off the right and bottom leaves the frame one pixel inside on each
        // side.
        QRect frame = view.adjusted(1, 1, -2, -2);
        if (row >= fixedRows_ && row < RowCount() && columns_ > 0) {
            frame = CellRect(row, 0).united(CellRect(row, columns_ - 1)).adjusted(1, 1, -2, -2);
        }
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
    }
}

void CGridCtrl::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The dotted frame depends on focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void CGridCtrl::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

}  // namespace soldaon
