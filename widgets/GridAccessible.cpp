// SPDX-License-Identifier: MIT
#include "widgets/GridAccessible.h"

#include "widgets/CGridCtrl.h"

namespace soldaon {

namespace {

// The grid row that holds the headings: the last fixed row, or -1 when there is none.
int HeadingRow(const CGridCtrl& grid) {
    return grid.FixedRowCount() - 1;
}

int HeadingCount(const CGridCtrl& grid) {
    // Only one fixed row supplies headings, so further fixed rows add nothing to the child count.
    return grid.FixedRowCount() > 0 ? grid.ColumnCount() : 0;
}

}  // namespace

GridAccessible::GridAccessible(CGridCtrl* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

GridAccessible::~GridAccessible() {
    // Registered interfaces belong to QAccessible's cache, so they are released by id and not with
    // delete.
    for (const auto& [where, id] : cells_) QAccessible::deleteAccessibleInterface(id);
}

CGridCtrl* GridAccessible::Grid() const {
    return static_cast<CGridCtrl*>(widget());
}

int GridAccessible::ChildIndex(const CGridCtrl& grid, int gridRow, int column) {
    // Every fixed row maps to its column's heading. With one fixed row and 3 columns, grid row 2,
    // column 1 gives 3 + (2 - 1) * 3 + 1 = 7; child() reverses this.
    if (gridRow < grid.FixedRowCount()) return column;
    return HeadingCount(grid) + (gridRow - grid.FixedRowCount()) * grid.ColumnCount() + column;
}

void* GridAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: the table interface is a second base class, whose address differs from
    // that of this object, and a void pointer cannot be adjusted afterwards.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role GridAccessible::role() const {
    return QAccessible::Table;
}

int GridAccessible::rowCount() const {
    const CGridCtrl* grid = Grid();
    const int last = grid->LastFilledRow();
    // With one fixed row and the last text in grid row 4, the table has 4 - 1 + 1 = 4 rows.
    return last < 0 ? 0 : last - grid->FixedRowCount() + 1;
}

int GridAccessible::columnCount() const {
    return Grid()->ColumnCount();
}

int GridAccessible::childCount() const {
    return HeadingCount(*Grid()) + rowCount() * columnCount();
}

QAccessibleInterface* GridAccessible::Cell(int gridRow, int column) const {
    const auto key = std::make_pair(gridRow, column);
    // A cell asked for again yields the interface made the first time, which indexOfChild relies
    // on when it compares pointers.
    if (auto it = cells_.find(key); it != cells_.end()) {
        return QAccessible::accessibleInterface(it->second);
    }
    auto* cell = new GridCellAccessible(Grid(), gridRow, column);
    // Registering hands the new object to QAccessible; the map keeps just the id.
    cells_[key] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

QAccessibleInterface* GridAccessible::child(int index) const {
    const CGridCtrl* grid = Grid();
    const int columns = grid->ColumnCount();
    // The column test also guards the division below. With 3 headings and one fixed row, index 7
    // is data cell 4, hence grid row 1 + 4 / 3 = 2, column 4 % 3 = 1.
    if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
    const int headings = HeadingCount(*grid);
    if (index < headings) return Cell(HeadingRow(*grid), index);
    const int data = index - headings;
    return Cell(grid->FixedRowCount() + data / columns, data % columns);
}

int GridAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) return -1;
    // Searches just the cells made so far; an interface that did not come from Cell gives -1.
    for (const auto& [where, id] : cells_) {
        if (QAccessible::accessibleInterface(id) == child) {
            return ChildIndex(*Grid(), where.first, where.second);
        }
    }
    return -1;
}

QAccessibleInterface* GridAccessible::childAt(int x, int y) const {
    // Takes screen coordinates, as rect() returns them. Headings have the lowest indexes, so they
    // win where rectangles overlap. The search creates the interface of each cell it passes.
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* cell = child(i);
        if (cell != nullptr && cell->rect().contains(x, y)) return cell;
    }
    return nullptr;
}

QAccessibleInterface* GridAccessible::cellAt(int row, int column) const {
    // Rows here are counted from the first data row, so row 0 is the grid row just after the fixed
    // ones; rows past the last filled one give null.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return Cell(Grid()->FixedRowCount() + row, column);
}

int GridAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

QList<int> GridAccessible::selectedRows() const {
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (isRowSelected(row)) rows.append(row);
    }
    return rows;
}

int GridAccessible::selectedCellCount() const {
    // Selection goes by whole rows, so each selected row counts with all its columns.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface*> GridAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows()) {
        for (int column = 0; column < columnCount(); ++column) cells.append(cellAt(row, column));
    }
    return cells;
}

QString GridAccessible::columnDescription(int column) const {
    const CGridCtrl* grid = Grid();
    return grid->ItemText(HeadingRow(*grid), column);
}

bool GridAccessible::isRowSelected(int row) const {
    return Grid()->IsRowSelected(Grid()->FixedRowCount() + row);
}

bool GridAccessible::selectRow(int row) {
    if (row < 0 || row >= rowCount()) return false;
    Grid()->ChooseRow(Grid()->FixedRowCount() + row);
    return true;
}

bool GridAccessible::unselectRow(int row) {
    if (!isRowSelected(row)) return false;
    Grid()->SetSelectedRange(-1, -1, -1, -1);
    return true;
}

GridCellAccessible::GridCellAccessible(CGridCtrl* grid, int gridRow, int column)
    : grid_(grid), gridRow_(gridRow), column_(column) {}

bool GridCellAccessible::IsHeading() const {
    return grid_ != nullptr && gridRow_ < grid_->FixedRowCount();
}

bool GridCellAccessible::isValid() const {
    // Tested against the grid's full row count, not the last filled row: a cell whose row was
    // emptied but still exists stays valid, although the table no longer counts it.
    return grid_ != nullptr && gridRow_ >= 0 && gridRow_ < grid_->RowCount() && column_ >= 0 &&
           column_ < grid_->ColumnCount();
}

QWindow* GridCellAccessible::window() const {
    // A cell has no QObject of its own, so its window is found through the table.
    QAccessibleInterface* t = table();
    return t != nullptr ? t->window() : nullptr;
}

QAccessibleInterface* GridCellAccessible::table() const {
    return grid_ != nullptr ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QAccessibleInterface* GridCellAccessible::parent() const {
    return table();
}

QString GridCellAccessible::text(QAccessible::Text t) const {
    if (!isValid()) return QString();
    if (t == QAccessible::Name || t == QAccessible::Value) {
        return grid_->ItemText(gridRow_, column_);
    }
    return QString();
}

QRect GridCellAccessible::rect() const {
    if (!isValid()) return QRect();
    const QRect cell = grid_->CellRect(gridRow_, column_);
    // CellRect is relative to the viewport, while accessibility clients expect screen positions;
    // only the corner needs mapping, the size stays.
    return QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role GridCellAccessible::role() const {
    return IsHeading() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State GridCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (!IsHeading()) {
        state.selectable = true;
        state.selected = isSelected();
    }
    const QRect cell = grid_->CellRect(gridRow_, column_);
    // A cell scrolled wholly out of view stays valid and is flagged invisible; one partly in view
    // is not flagged.
    if (!grid_->viewport()->rect().intersects(cell)) state.invisible = true;
    return state;
}

void* GridCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

bool GridCellAccessible::isSelected() const {
    // isValid comes first because it also establishes that the grid still exists before it is
    // asked about the row.
    return isValid() && !IsHeading() && grid_->IsRowSelected(gridRow_);
}

QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
    if (grid_ == nullptr || IsHeading() || grid_->FixedRowCount() == 0) return {};
    QAccessibleInterface* t = table();
    if (t == nullptr) return {};
    // Headings are the table's first children, so the column number serves as the child index.
    QAccessibleInterface* heading = t->child(column_);
    return heading != nullptr ? QList<QAccessibleInterface*>{heading}
                              : QList<QAccessibleInterface*>{};
}

int GridCellAccessible::rowIndex() const {
    if (grid_ == nullptr || IsHeading()) return -1;
    // Converts back to the table's numbering: with one fixed row, grid row 3 is table row 2.
    // Headings lie outside it and give -1.
    return gridRow_ - grid_->FixedRowCount();
}

}  // namespace soldaon
