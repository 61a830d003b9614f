/*
 * Exposes the thumbnail wall to assistive technology. InstallThumbWallAccessible registers a
 * factory once, and through it Create makes a ThumbWallAccessible for a ThumbListView. Its
 * children are only the rows that RowsInView returns, so child indexes are positions in view and
 * shift as the wall scrolls. Each row's ThumbCellAccessible is kept in m_cells through KeptCell
 * and let go in the destructor through DropCells. The Announce functions send focus and selection
 * events through those same cell interfaces.
 */
#include "app/thumbs/ThumbWallAccessible.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>
#include <algorithm>

#include "app/controls/ViewAccessible.h"
#include "app/thumbs/PhotoGridViewerDlg.h"

namespace app {
namespace {

// A cell of the wall for assistive technology: a list item named by its photo.
class ThumbCellAccessible : public ViewCellAccessible<ThumbListView>
{
public:
    // A cell is tied to a row, not a photo: after sorting, its name and state follow whatever
    // photo is now at that row.
    ThumbCellAccessible(ThumbListView* list, int row) : ViewCellAccessible(list), m_row(row) {}

    bool isValid() const override
    {
        // Becomes false once the view is gone or the model has no row m_row; every other query
        // then answers empty or invalid.
        return m_view != nullptr && m_row >= 0 && m_row < m_view->model()->rowCount();
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        const QModelIndex index = Index();
        // Name and description come from the model's accessible text roles; other texts are empty.
        if (t == QAccessible::Name)
            return index.data(Qt::AccessibleTextRole).toString();
        if (t == QAccessible::Description)
            return index.data(Qt::AccessibleDescriptionRole).toString();
        return QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // visualRect is in viewport coordinates and is mapped to screen coordinates for the
        // assistive tool.
        const QRect area = m_view->visualRect(Index());
        return QRect(m_view->viewport()->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QModelIndex index = Index();
        // A cell scrolled out of the viewport is flagged invisible; selection and focus are read
        // from the view's selection model.
        if (!m_view->visualRect(index).intersects(m_view->viewport()->rect()))
            state.invisible = true;
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = true;
        state.selected = m_view->selectionModel()->isSelected(index);
        state.focused = m_view->selectionModel()->currentIndex() == index;
        return state;
    }

    int Row() const { return m_row; }
    const ThumbListView* List() const { return m_view.data(); }

private:
    QModelIndex Index() const { return m_view->model()->index(m_row, 0); }

    int m_row;
};

// A free function, because installFactory takes a plain function pointer.
QAccessibleInterface* CreateThumbWallAccessible(const QString& className, QObject* object)
{
    return ThumbWallAccessible::Create(className, object);
}

}  // namespace

ThumbWallAccessible::ThumbWallAccessible(ThumbListView* list) : QAccessibleWidget(list, QAccessible::List) {}

ThumbWallAccessible::~ThumbWallAccessible()
{
    DropCells(m_cells);
}

QAccessibleInterface* ThumbWallAccessible::Create(const QString& className, QObject* object)
{
    // Asked once per class of the object's ancestry: the wall's own class, or the plain widget of its
    // viewport, answers; any other class is left to the next factory.
    return ViewInterface<ThumbListView>(className, "app::ThumbListView", object,
                                        [](ThumbListView* list) { return new ThumbWallAccessible(list); });
}

ThumbListView* ThumbWallAccessible::List() const
{
    // The widget is the ThumbListView given to the constructor.
    return static_cast<ThumbListView*>(widget());
}

int ThumbWallAccessible::childCount() const
{
    // The rows are recomputed on every call, so child 0 is the first row in view, not row 0.
    return int(List()->RowsInView().size());
}

QAccessibleInterface* ThumbWallAccessible::child(int index) const
{
    const std::vector<int> rows = List()->RowsInView();
    return index >= 0 && size_t(index) < rows.size() ? Cell(rows[size_t(index)]) : nullptr;
}

int ThumbWallAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const ThumbCellAccessible*>(child);
    // Only cells of this same wall answer; a cell whose row has scrolled out of view gets -1.
    if (cell == nullptr || cell->List() != List())
        return -1;
    const std::vector<int> rows = List()->RowsInView();
    const auto found = std::find(rows.begin(), rows.end(), cell->Row());
    return found == rows.end() ? -1 : int(found - rows.begin());
}

QAccessibleInterface* ThumbWallAccessible::childAt(int x, int y) const
{
    ThumbListView* list = List();
    const QPoint at = list->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = list->indexAt(at);
    // The point must also fall inside the viewport's visible rect, not only on an index.
    if (index.isValid() && list->viewport()->rect().contains(at))
        return Cell(index.row());
    return nullptr;
}

QAccessibleInterface* ThumbWallAccessible::Cell(int row) const
{
    // Interfaces are kept by row in m_cells, so repeated queries for one row hand out the same
    // interface.
    return KeptCell<int>(m_cells, row, [&] { return new ThumbCellAccessible(List(), row); });
}

void InstallThumbWallAccessible()
{
    // The static's initializer runs once per process, so walls made later do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(CreateThumbWallAccessible);
        return true;
    }();
    (void)installed;
}

namespace {

ThumbWallAccessible* WallInterface(ThumbListView& list)
{
    // Null when an interface other than a ThumbWallAccessible answers the query.
    return dynamic_cast<ThumbWallAccessible*>(QAccessible::queryAccessibleInterface(&list));
}

}  // namespace

void AnnounceThumbFocus(ThumbListView& list, const QModelIndex& current)
{
    // Nothing is sent when no tool listens, the index is invalid or the wall lacks keyboard focus.
    if (!QAccessible::isActive() || !current.isValid() || !list.hasFocus())
        return;
    ThumbWallAccessible* wall = WallInterface(list);
    if (QAccessibleInterface* cell = wall ? wall->Cell(current.row()) : nullptr) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void AnnounceThumbSelection(ThumbListView& list, const QModelIndex& selected, const QModelIndex& deselected)
{
    if (!QAccessible::isActive())
        return;
    // Each changed index is turned into its row's cell interface for AnnounceCellSelection.
    if (ThumbWallAccessible* wall = WallInterface(list))
        AnnounceCellSelection([wall](const QModelIndex& index) { return wall->Cell(index.row()); }, selected,
                              deselected);
}

}  // namespace app
