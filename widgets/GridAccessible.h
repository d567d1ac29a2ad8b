// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <utility>

// What assistive technology sees of a CGridCtrl: a table whose rows are the grid's rows that
// are not fixed, up to the last one holding text (CGridCtrl::LastFilledRow), and whose
// column headings are the cells of the last fixed row. Its children are the heading cells,
// then the data cells row by row (ChildIndex); each cell is named by its text and reports
// whether its row is selected. Selecting a row through the table is a tap on it.
//
// The table owns the interfaces of its cells (made on first use, registered with
// QAccessible) and deletes them with itself; a cell of a grid that has gone, or of a row
// that no longer exists, is invalid.
namespace soldaon {

class CGridCtrl;

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(CGridCtrl* grid);
    ~GridAccessible() override;

    // The child index of the cell at the grid's row and column (a fixed row: its heading).
    static int ChildIndex(const CGridCtrl& grid, int gridRow, int column);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    CGridCtrl* Grid() const;

  private:
    // The interface of the cell at grid row and column, made on first use.
    QAccessibleInterface* Cell(int gridRow, int column) const;

    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// One cell of a grid's table: a heading (a fixed row) or a data cell.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    GridCellAccessible(CGridCtrl* grid, int gridRow, int column);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

  private:
    bool IsHeading() const;

    QPointer<CGridCtrl> grid_;
    int gridRow_;
    int column_;
};

}  // namespace soldaon
