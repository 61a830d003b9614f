#pragma once

// What the accessible interfaces of the program's item views share (the grid's table, the thumbnail wall's
// list): each shows only the cells in view as its children, so that a screen reader walking the window's
// tree does not wait for every cell of a long list. Each view puts its factory in place when it is made.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace app {

// The interface a factory asked for `object` under `askedAs` gives for a view of class `View` (`className`
// its meta-object's name): the view's own (`make`) when the view is asked under its class; for its viewport,
// asked as a plain widget, a plain interface of the viewport itself, so that Qt's factory does not answer
// with a list of every cell, nor an interface made for the view under the viewport's name take the view's
// place in Qt's cache (its cells would then name a view interface no longer the view's); null otherwise,
// for the next factory.
template <class View, class Make>
QAccessibleInterface* ViewInterface(const QString& askedAs, const char* className, QObject* object,
                                    const Make& make)
{
    if (askedAs == QLatin1String(className)) {
        View* view = qobject_cast<View*>(object);
        return view ? make(view) : nullptr;
    }
    auto* viewport = qobject_cast<QWidget*>(object);
    if (askedAs != QLatin1String("QWidget") || viewport == nullptr ||
        viewport->objectName() != QLatin1String("qt_scrollarea_viewport") ||
        qobject_cast<View*>(viewport->parentWidget()) == nullptr)
        return nullptr;
    return new QAccessibleWidget(viewport, QAccessible::Client);
}

// What a cell of a view is for assistive technology besides its own text, place and state: a leaf whose
// parent is its view's interface, in its view's window.
template <class View>
class ViewCellAccessible : public QAccessibleInterface
{
public:
    explicit ViewCellAccessible(View* view) : m_view(view) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<View> m_view;
};

// The cell interface kept in `cells` under `key`, or, when there is none (or it was deleted), the one
// `make` gives (a new cell of the view's own kind), registered and kept; null when that one is invalid
// (deleted).
template <class Key, class Make>
QAccessibleInterface* KeptCell(QHash<Key, QAccessible::Id>& cells, const Key& key, const Make& make)
{
    if (const auto found = cells.constFind(key); found != cells.cend()) {
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(found.value()))
            return known;
    }
    auto* cell = make();
    if (!cell->isValid()) {
        delete cell;
        return nullptr;
    }
    cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// Deletes every cell interface kept.
template <class Key>
void DropCells(QHash<Key, QAccessible::Id>& cells)
{
    for (const QAccessible::Id id : std::as_const(cells))
        QAccessible::deleteAccessibleInterface(id);
    cells.clear();
}

// Tells assistive technology (when any listens) of a change of a view's selection with the cells' own
// interfaces (`cellOf` gives a cell's, or null): the first cell selected and the first deselected.
void AnnounceCellSelection(const std::function<QAccessibleInterface*(const QModelIndex&)>& cellOf,
                           const QModelIndex& selected, const QModelIndex& deselected);
// Tells assistive technology (when any listens) that the cells in view of the view are others.
void AnnounceCellsInView(QObject* view);

}  // namespace app
