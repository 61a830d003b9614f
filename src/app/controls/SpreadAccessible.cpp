/*
 * Exposes a CSpread7U grid to assistive technology as a table whose children are worked out anew
 * from the rows now in view on each query. SpreadAccessible answers child and table queries by
 * reading the grid's model, headers and selection model live. SpreadCellAccessible stands for a
 * body cell, a column header or a row header; each is made on first request and kept in m_cells
 * under a key packing kind, row and column, until a model change that is not a plain data change
 * drops them all. The factory is installed once per run, and the Announce functions look the table
 * up from the grid to raise focus and selection events with the kept cell interfaces.
 */
#include "app/controls/SpreadAccessible.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QWindow>

#include "app/controls/Spread7U.h"
#include "app/controls/ViewAccessible.h"

namespace app {
namespace {

// Which of the three interfaces a SpreadCellAccessible stands for; the value also fills the top
// bits of CellKey.
enum CellKind : int
{
    kBodyCell = 0,
    kColumnHeaderCell = 1,
    kRowHeaderCell = 2,
};

// Kind goes in bits 62 and up, row + 1 in bits 31 to 61 and column + 1 in bits 0 to 30, so the -1
// a header uses on its other axis becomes 0; keys stay distinct while row and column are below
// 2^31 - 1. Example: the row header of row 4 is (2 << 62) | (5 << 31) | 0.
quint64 CellKey(int kind, int row, int column)
{
    return quint64(quint32(kind)) << 62 | quint64(quint32(row + 1)) << 31 | quint64(quint32(column + 1));
}

// A cell of a grid, or one of its header cells, for assistive technology.
class SpreadCellAccessible : public ViewCellAccessible<CSpread7U>,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface
{
public:
    // A body cell holds a persistent index, so it follows its cell when rows move; a header keeps
    // only its row or column number, with -1 on the other axis.
    SpreadCellAccessible(CSpread7U* grid, int kind, int row, int column)
        : ViewCellAccessible(grid), m_kind(kind), m_row(row), m_column(column)
    {
        if (kind == kBodyCell)
            m_index = grid->model()->index(row, column);
    }

    bool isValid() const override
    {
        if (m_view == nullptr)
            return false;
        // A header keeps no index, so it stays valid only while its number is still inside the
        // model's current count.
        switch (m_kind) {
            case kBodyCell:
                return m_index.isValid();
            case kColumnHeaderCell:
                return m_column >= 0 && m_column < m_view->model()->columnCount();
            default:
                return m_row >= 0 && m_row < m_view->model()->rowCount();
        }
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        QAbstractItemModel* model = m_view->model();
        // Only Name and Description have text, read from the display and tooltip roles; any other
        // kind of text is empty.
        const int role = t == QAccessible::Name          ? int(Qt::DisplayRole)
                         : t == QAccessible::Description ? int(Qt::ToolTipRole)
                                                         : -1;
        if (role < 0)
            return QString();
        if (m_kind == kColumnHeaderCell)
            return model->headerData(m_column, Qt::Horizontal, role).toString();
        if (m_kind == kRowHeaderCell)
            return model->headerData(m_row, Qt::Vertical, role).toString();
        if (t == QAccessible::Name) {
            // A cell's accessible-text role wins over its displayed text; when it is empty, the
            // displayed text is the name.
            const QString own = model->data(m_index, Qt::AccessibleTextRole).toString();
            return own.isEmpty() ? model->data(m_index, Qt::DisplayRole).toString() : own;
        }
        return model->data(m_index, role).toString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // Body cells are measured in the viewport and headers in their own header widget; the
        // result is mapped to global screen coordinates.
        QRect area;
        QWidget* on = m_view->viewport();
        if (m_kind == kBodyCell) {
            area = m_view->visualRect(m_index);
        } else if (m_kind == kColumnHeaderCell) {
            // A column header spans the header's full height at its section's scrolled position; a
            // row header spans the header's full width.
            QHeaderView* header = m_view->horizontalHeader();
            area = QRect(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column),
                         header->height());
            on = header;
        } else {
            QHeaderView* header = m_view->verticalHeader();
            area =
                QRect(0, header->sectionViewportPosition(m_row), header->width(), header->sectionSize(m_row));
            on = header;
        }
        return QRect(on->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override
    {
        return m_kind == kColumnHeaderCell ? QAccessible::ColumnHeader
               : m_kind == kRowHeaderCell  ? QAccessible::RowHeader
                                           : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // The viewport in global coordinates; a cell scrolled out of it is marked invisible, not
        // invalid.
        const QRect shown(m_view->viewport()->mapToGlobal(QPoint(0, 0)), m_view->viewport()->size());
        if (!shown.intersects(rect()))
            state.invisible = true;
        // Header cells report only invisible or invalid; selection, focus, check and edit states
        // come from body cells.
        if (m_kind != kBodyCell)
            return state;
        const Qt::ItemFlags flags = m_index.flags();
        if (flags & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
            state.multiSelectable = m_view->selectionMode() != QAbstractItemView::SingleSelection;
        }
        state.selected = m_view->selectionModel()->isSelected(m_index);
        // Focused means current in the selection model, whether or not the grid itself has
        // keyboard focus.
        state.focused = m_view->selectionModel()->currentIndex() == m_index;
        if (flags & Qt::ItemIsUserCheckable) {
            state.checkable = true;
            // Only Qt::Checked counts, so a partially checked cell reads as unchecked.
            state.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        state.editable = (flags & Qt::ItemIsEditable) != 0;
        state.disabled = !(flags & Qt::ItemIsEnabled);
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        // Header cells answer as table cells but offer no actions.
        if (type == QAccessible::ActionInterface && m_kind == kBodyCell)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The table cell.
    bool isSelected() const override
    {
        return m_kind == kBodyCell && isValid() && m_view->selectionModel()->isSelected(m_index);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        auto* table = dynamic_cast<SpreadAccessible*>(parent());
        // Without a SpreadAccessible parent, or for a column header itself, there is no column
        // header to name.
        if (table == nullptr || m_kind == kColumnHeaderCell)
            return {};
        return {table->HeaderCell(-1, columnIndex())};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        auto* table = dynamic_cast<SpreadAccessible*>(parent());
        if (table == nullptr || m_kind == kRowHeaderCell)
            return {};
        return {table->HeaderCell(rowIndex(), -1)};
    }
    // A header answers with its stored number, so a column header's rowIndex is -1 and a row
    // header's columnIndex is -1.
    int columnIndex() const override { return m_kind == kBodyCell ? m_index.column() : m_column; }
    int rowIndex() const override { return m_kind == kBodyCell ? m_index.row() : m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // What can be done on a cell: take the focus, and tick or untick a check cell.
    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        // Focus comes first; toggle is listed for any user-checkable cell, though doAction refuses
        // it on a disabled one.
        QStringList names{setFocusAction()};
        if (m_index.flags() & Qt::ItemIsUserCheckable)
            names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        if (name == setFocusAction()) {
            // Clears the selection and selects this cell alone as it becomes current.
            m_view->selectionModel()->setCurrentIndex(m_index, QItemSelectionModel::ClearAndSelect);
        } else if (name == toggleAction() && (m_index.flags() & Qt::ItemIsUserCheckable) &&
                   (m_index.flags() & Qt::ItemIsEnabled)) {
            // Through the grid, so that the owner hears of the toggle as of a click.
            m_view->ToggleCheck(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // One of the CellKind values; m_row and m_column are read only by header cells, which have no
    // m_index.
    int m_kind;
    int m_row;
    int m_column;
    QPersistentModelIndex m_index;
};

QAccessibleInterface* CreateSpreadAccessible(const QString& className, QObject* object)
{
    return SpreadAccessible::Create(className, object);
}

}  // namespace

SpreadAccessible::SpreadAccessible(CSpread7U* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

// Deletes every kept cell interface with the table, so none outlives the grid's interface.
SpreadAccessible::~SpreadAccessible()
{
    DropCells();
}

QAccessibleInterface* SpreadAccessible::Create(const QString& className, QObject* object)
{
    // Asked once per class of the object's ancestry: the grid's own class, or the plain widget of its
    // viewport, answers; any other class is left to the next factory.
    return ViewInterface<CSpread7U>(className, "app::CSpread7U", object,
                                    [](CSpread7U* grid) { return new SpreadAccessible(grid); });
}

CSpread7U* SpreadAccessible::Grid() const
{
    // widget() is the grid given to the constructor, so the cast holds.
    return static_cast<CSpread7U*>(widget());
}

void* SpreadAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The table interface is this object itself; other interface types fall back to the widget's.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

bool SpreadAccessible::ShowsColumnHeaders() const
{
    // A hidden header adds no line or slot to the children.
    return !Grid()->horizontalHeader()->isHidden();
}

bool SpreadAccessible::ShowsRowHeaders() const
{
    return !Grid()->verticalHeader()->isHidden();
}

QList<int> SpreadAccessible::RowsInView() const
{
    CSpread7U* grid = Grid();
    const int count = grid->model()->rowCount();
    QList<int> rows;
    if (count == 0)
        return rows;
    // rowAt is -1 when no row sits at the viewport's top edge, for example when every row is
    // hidden; then no row is in view.
    const int first = grid->rowAt(0);
    if (first < 0)
        return rows;
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    // A bottom edge below the last row (-1) means the rows end inside the viewport, so the range
    // runs to the model's last row. Example: 10 rows, first in view 3, bottom -1: rows 3 to 9.
    const int last = bottom < 0 ? count - 1 : bottom;
    // Hidden rows inside the range are skipped, so child line numbers count only rows shown.
    for (int row = first; row <= last; ++row)
        if (!grid->isRowHidden(row))
            rows.push_back(row);
    return rows;
}

// The children, row by row: the corner button and the column headers (while the headers show), then for
// each row in view its header (while the row headers show) and its cells.
int SpreadAccessible::childCount() const
{
    const int width = columnCount() + (ShowsRowHeaders() ? 1 : 0);
    const int rows = int(RowsInView().size()) + (ShowsColumnHeaders() ? 1 : 0);
    // Example: 4 columns with row and column headers and 20 rows in view give 5 × 21 = 105
    // children.
    return width * rows;
}

QAccessibleInterface* SpreadAccessible::child(int index) const
{
    if (index < 0)
        return nullptr;
    const bool rowHeaders = ShowsRowHeaders();
    const bool columnHeaders = ShowsColumnHeaders();
    const int width = columnCount() + (rowHeaders ? 1 : 0);
    if (width == 0)
        return nullptr;
    int line = index / width;
    int column = index % width - (rowHeaders ? 1 : 0);
    if (columnHeaders) {
        if (line == 0) {
            if (column >= 0)
                return HeaderCell(-1, column);
            // Slot 0 of the header line is the corner button, a direct QAbstractButton child of
            // the grid; its interface is Qt's, not kept here.
            const QList<QAbstractButton*> corner =
                Grid()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
            return corner.isEmpty() ? nullptr : QAccessible::queryAccessibleInterface(corner.front());
        }
        --line;
    }
    const QList<int> rows = RowsInView();
    if (line >= rows.size())
        return nullptr;
    const int row = rows[line];
    // A negative column is the row header slot.
    return column < 0 ? HeaderCell(row, -1) : Cell(kBodyCell, row, column);
}

int SpreadAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (child == nullptr)
        return -1;
    const bool rowHeaders = ShowsRowHeaders();
    const bool columnHeaders = ShowsColumnHeaders();
    const int width = columnCount() + (rowHeaders ? 1 : 0);
    // An interface with an object is taken for the corner button, which has index 0 only while
    // both headers show.
    if (child->object() != nullptr)  // the corner button
        return columnHeaders && rowHeaders && child->object()->parent() == Grid() ? 0 : -1;
    QAccessibleTableCellInterface* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (cell == nullptr || cell->table() != this)
        return -1;
    // A row header sits in slot 0, so its column is -1 and at becomes 0.
    const int column = child->role() == QAccessible::RowHeader ? -1 : cell->columnIndex();
    const int at = column + (rowHeaders ? 1 : 0);
    if (child->role() == QAccessible::ColumnHeader)
        return columnHeaders ? at : -1;
    // A cell on a row scrolled out of view or hidden has no child index, though cellAt still
    // reaches it. Example: rows 10 on in view, both headers, width 5, row 12 column 2: (2 + 1) × 5
    // + 3 = 18.
    const int line = int(RowsInView().indexOf(cell->rowIndex()));
    if (line < 0)
        return -1;
    return (line + (columnHeaders ? 1 : 0)) * width + at;
}

QAccessibleInterface* SpreadAccessible::childAt(int x, int y) const
{
    CSpread7U* grid = Grid();
    const QPoint at = grid->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = grid->indexAt(at);
    // The viewport test keeps points over headers or scroll bars from resolving to a cell; only
    // body cells are found by position.
    if (index.isValid() && grid->viewport()->rect().contains(at))
        return Cell(kBodyCell, index.row(), index.column());
    return nullptr;
}

QAccessibleInterface* SpreadAccessible::Cell(int kind, int row, int column) const
{
    // KeptCell returns the interface kept under the key, or makes one and keeps it, so repeated
    // queries hand out the same cell.
    return KeptCell<quint64>(m_cells, CellKey(kind, row, column),
                             [&] { return new SpreadCellAccessible(Grid(), kind, row, column); });
}

QAccessibleInterface* SpreadAccessible::HeaderCell(int row, int column) const
{
    // The negative argument picks the header kind. Example: HeaderCell(-1, 3) is the column header
    // of column 3.
    return row < 0 ? Cell(kColumnHeaderCell, -1, column) : Cell(kRowHeaderCell, row, -1);
}

void SpreadAccessible::DropCells()
{
    app::DropCells(m_cells);
}

QAccessibleInterface* SpreadAccessible::cellAt(int row, int column) const
{
    return Cell(kBodyCell, row, column);
}

int SpreadAccessible::selectedCellCount() const
{
    return int(Grid()->selectionModel()->selectedIndexes().size());
}

QList<QAccessibleInterface*> SpreadAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    // A selected cell whose interface cannot be made is left out of the list.
    for (const QModelIndex& index : Grid()->selectionModel()->selectedIndexes())
        if (QAccessibleInterface* cell = Cell(kBodyCell, index.row(), index.column()))
            cells.push_back(cell);
    return cells;
}

QString SpreadAccessible::columnDescription(int column) const
{
    return Grid()->model()->headerData(column, Qt::Horizontal).toString();
}

QString SpreadAccessible::rowDescription(int row) const
{
    return Grid()->model()->headerData(row, Qt::Vertical).toString();
}

int SpreadAccessible::selectedColumnCount() const
{
    return int(selectedColumns().size());
}

int SpreadAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

int SpreadAccessible::columnCount() const
{
    return Grid()->model()->columnCount();
}

int SpreadAccessible::rowCount() const
{
    return Grid()->model()->rowCount();
}

QList<int> SpreadAccessible::selectedColumns() const
{
    QList<int> columns;
    // The selection model lists only columns with every row selected, so a partly selected column
    // does not count.
    for (const QModelIndex& index : Grid()->selectionModel()->selectedColumns())
        columns.push_back(index.column());
    return columns;
}

QList<int> SpreadAccessible::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows())
        rows.push_back(index.row());
    return rows;
}

bool SpreadAccessible::isColumnSelected(int column) const
{
    return Grid()->selectionModel()->isColumnSelected(column, QModelIndex());
}

bool SpreadAccessible::isRowSelected(int row) const
{
    return Grid()->selectionModel()->isRowSelected(row, QModelIndex());
}

bool SpreadAccessible::selectRow(int row)
{
    // Refused outside the model's rows or when the grid allows no selection; the grid's own
    // selectRow then applies its selection mode.
    if (row < 0 || row >= rowCount() || Grid()->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    Grid()->selectRow(row);
    return true;
}

bool SpreadAccessible::selectColumn(int column)
{
    if (column < 0 || column >= columnCount() || Grid()->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    Grid()->selectColumn(column);
    return true;
}

bool SpreadAccessible::unselectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    QAbstractItemModel* model = Grid()->model();
    // Deselects the row across all columns, in any selection mode.
    const QItemSelection line(model->index(row, 0), model->index(row, columnCount() - 1));
    Grid()->selectionModel()->select(line, QItemSelectionModel::Deselect);
    return true;
}

bool SpreadAccessible::unselectColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return false;
    QAbstractItemModel* model = Grid()->model();
    const QItemSelection line(model->index(0, column), model->index(rowCount() - 1, column));
    Grid()->selectionModel()->select(line, QItemSelectionModel::Deselect);
    return true;
}

void SpreadAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // The cells read the model as they are asked; only rows and columns that come or go make them others.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        DropCells();
}

void InstallSpreadAccessible()
{
    // A function-local static runs its initializer once per process, so each grid may call this
    // and the factory is installed once.
    static const bool installed = [] {
        QAccessible::installFactory(CreateSpreadAccessible);
        return true;
    }();
    (void)installed;
}

void AnnounceSpreadFocus(CSpread7U& grid, const QModelIndex& current)
{
    // Nothing is announced while no assistive technology listens, for an invalid index, or while
    // the grid lacks focus.
    if (!QAccessible::isActive() || !current.isValid() || !grid.hasFocus())
        return;
    // The lookup goes through the installed factory; the cast guards against the grid being
    // answered by another interface.
    auto* table = dynamic_cast<SpreadAccessible*>(QAccessible::queryAccessibleInterface(&grid));
    if (table == nullptr)
        return;
    // The event carries the kept interface, the same one child and cellAt hand out.
    if (QAccessibleInterface* cell = table->cellAt(current.row(), current.column())) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void AnnounceSpreadSelection(CSpread7U& grid, const QModelIndex& selected, const QModelIndex& deselected)
{
    if (!QAccessible::isActive())
        return;
    auto* table = dynamic_cast<SpreadAccessible*>(QAccessible::queryAccessibleInterface(&grid));
    if (table == nullptr)
        return;
    // Each selected and deselected index is mapped to its kept cell interface through cellAt.
    AnnounceCellSelection(
        [table](const QModelIndex& index) { return table->cellAt(index.row(), index.column()); }, selected,
        deselected);
}

void AnnounceSpreadRows(CSpread7U& grid)
{
    AnnounceCellsInView(&grid);
}

}  // namespace app
