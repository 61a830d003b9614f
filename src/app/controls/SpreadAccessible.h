#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>

namespace app {

class CSpread7U;

// What assistive technology sees of a grid: a table whose children are the corner button, the column
// headers and, for each row in view, its header and its cells; they follow the view as it scrolls. A grid
// of thousands of rows (the photo ledger) so exposes a screenful, not every cell at once, as a screen
// reader walking the window's tree would otherwise wait for. Every cell stays reachable through the table
// (cellAt, the row and column counts) and the focus, which the grid announces with the cell itself.
class SpreadAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit SpreadAccessible(CSpread7U* grid);
    ~SpreadAccessible() override;

    // The interface of the grid, or the plain one of its viewport (ViewInterface); null for any other object.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The interfaces of a header cell (row -1: a column's; column -1: a row's), made on first use.
    QAccessibleInterface* HeaderCell(int row, int column) const;

private:
    CSpread7U* Grid() const;
    // The model's rows shown in the viewport, top first.
    QList<int> RowsInView() const;
    bool ShowsColumnHeaders() const;
    bool ShowsRowHeaders() const;
    // The cell of the kind at (row, column), kept until the model's rows or columns change.
    QAccessibleInterface* Cell(int kind, int row, int column) const;
    // Forgets every cell made (their interfaces are deleted).
    void DropCells();

    mutable QHash<quint64, QAccessible::Id> m_cells;
};

// Puts the grids' interface before Qt's own, once per run; a grid does it when it is made.
void InstallSpreadAccessible();

// Announces the focus on the grid's current cell, or a change of its selection, to assistive technology
// (when any listens), with the cell's own interface.
void AnnounceSpreadFocus(CSpread7U& grid, const QModelIndex& current);
void AnnounceSpreadSelection(CSpread7U& grid, const QModelIndex& selected, const QModelIndex& deselected);
// The rows in view changed: the table's children are others.
void AnnounceSpreadRows(CSpread7U& grid);

}  // namespace app
