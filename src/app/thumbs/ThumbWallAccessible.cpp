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
class ThumbCellAccessible : public QAccessibleInterface
{
public:
    ThumbCellAccessible(ThumbListView* list, int row) : m_list(list), m_row(row) {}

    bool isValid() const override
    {
        return m_list != nullptr && m_row >= 0 && m_row < m_list->model()->rowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        const QModelIndex index = Index();
        if (t == QAccessible::Name)
            return index.data(Qt::AccessibleTextRole).toString();
        if (t == QAccessible::Description)
            return index.data(Qt::AccessibleDescriptionRole).toString();
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect area = m_list->visualRect(Index());
        return QRect(m_list->viewport()->mapToGlobal(area.topLeft()), area.size());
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
        if (!m_list->visualRect(index).intersects(m_list->viewport()->rect()))
            state.invisible = true;
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = true;
        state.selected = m_list->selectionModel()->isSelected(index);
        state.focused = m_list->selectionModel()->currentIndex() == index;
        return state;
    }

    int Row() const { return m_row; }
    const ThumbListView* List() const { return m_list.data(); }

private:
    QModelIndex Index() const { return m_list->model()->index(m_row, 0); }

    QPointer<ThumbListView> m_list;
    int m_row;
};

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
    return static_cast<ThumbListView*>(widget());
}

int ThumbWallAccessible::childCount() const
{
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
    if (index.isValid() && list->viewport()->rect().contains(at))
        return Cell(index.row());
    return nullptr;
}

QAccessibleInterface* ThumbWallAccessible::Cell(int row) const
{
    return KeptCell<int>(m_cells, row, [&] { return new ThumbCellAccessible(List(), row); });
}

void InstallThumbWallAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(CreateThumbWallAccessible);
        return true;
    }();
    (void)installed;
}

namespace {

ThumbWallAccessible* WallInterface(ThumbListView& list)
{
    return dynamic_cast<ThumbWallAccessible*>(QAccessible::queryAccessibleInterface(&list));
}

}  // namespace

void AnnounceThumbFocus(ThumbListView& list, const QModelIndex& current)
{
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
    if (ThumbWallAccessible* wall = WallInterface(list))
        AnnounceCellSelection([wall](const QModelIndex& index) { return wall->Cell(index.row()); }, selected,
                              deselected);
}

}  // namespace app
