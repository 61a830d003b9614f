// What the grid announces: changed cells gathered into one change, and its focus and selection told to
// assistive technology with the cells' own interfaces.
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadAccessible.h"

namespace app {

void CSpread7U::AnnounceChange(const QRect& cells)
{
    // Rows or columns may have gone since the puts; what is left of the area is announced.
    const QRect area = cells.intersected(QRect(0, 0, columnCount(), rowCount()));
    if (!area.isEmpty())
        emit model()->dataChanged(model()->index(area.top(), area.left()),
                                  model()->index(area.bottom(), area.right()));
}

CSpread7U::PutBatch::PutBatch(CSpread7U& grid) : m_grid(grid)
{
    ++m_grid.m_batchDepth;
}

CSpread7U::PutBatch::~PutBatch()
{
    if (--m_grid.m_batchDepth > 0)
        return;
    const QRect area = m_grid.m_batchArea;
    m_grid.m_batchArea = QRect();
    m_grid.AnnounceChange(area);
}

void CSpread7U::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The table view would name the cell by its place among every cell of the grid; the grid's accessible
    // table has only the rows in view as children, so the cell is named by its own interface.
    AnnounceSpreadFocus(*this, current);
    QAbstractItemView::currentChanged(current, previous);
}

void CSpread7U::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    AnnounceSpreadSelection(*this, selected.indexes().value(0), deselected.indexes().value(0));
    QAbstractItemView::selectionChanged(selected, deselected);
}

}  // namespace app
