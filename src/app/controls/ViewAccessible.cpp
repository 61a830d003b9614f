/*
 * Sends accessibility events for the item views, but only while an assistive client is active.
 */
#include "app/controls/ViewAccessible.h"

#include <utility>

namespace app {

void AnnounceCellSelection(const std::function<QAccessibleInterface*(const QModelIndex&)>& cellOf,
                           const QModelIndex& selected, const QModelIndex& deselected)
{
    // With no client listening, no cell interface is asked for or made.
    if (!QAccessible::isActive())
        return;
    const std::pair<QModelIndex, QAccessible::Event> changes[] = {{selected, QAccessible::SelectionAdd},
                                                                  {deselected, QAccessible::SelectionRemove}};
    for (const auto& [index, kind] : changes) {
        if (!index.isValid())
            continue;
        // cellOf may give null, and then that change is not announced.
        if (QAccessibleInterface* cell = cellOf(index)) {
            QAccessibleEvent event(cell, kind);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void AnnounceCellsInView(QObject* view)
{
    if (!QAccessible::isActive())
        return;
    // The event is sent on the view itself, telling clients to fetch its children again.
    QAccessibleEvent event(view, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

}  // namespace app
