/*
 * FocusNextPane finds the pane that holds the focus and steps round the list from it, asking
 * FocusTarget for each pane in turn which widget would take the focus: the pane itself or its
 * first visible, enabled, tab-focusable descendant.
 */
#include "app/frame/PaneFocus.h"

#include <QApplication>
#include <QWidget>

namespace app {
namespace {

// The pane itself when it takes the focus by the keyboard, else its first control in the tab order that does.
QWidget* FocusTarget(QWidget* pane)
{
    if (!pane || !pane->isVisible() || !pane->isEnabled())
        return nullptr;
    const auto takes = [](QWidget* widget) {
        return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
    };
    if (takes(pane))
        return pane;
    // The focus chain is followed until it wraps back to the pane; widgets met there that are not
    // inside the pane are skipped.
    for (QWidget* widget = pane->nextInFocusChain(); widget && widget != pane;
         widget = widget->nextInFocusChain())
        if (pane->isAncestorOf(widget) && takes(widget))
            return widget;
    return nullptr;
}

}  // namespace

void FocusNextPane(const std::vector<QWidget*>& panes, bool forward)
{
    const int count = int(panes.size());
    if (count == 0)
        return;
    QWidget* focus = QApplication::focusWidget();
    int current = -1;
    // There is no break, so when nested panes both contain the focus, the last of them in the list
    // counts.
    for (int k = 0; k < count; ++k)
        if (panes[size_t(k)] && focus && (panes[size_t(k)] == focus || panes[size_t(k)]->isAncestorOf(focus)))
            current = k;
    // Stepping by count - 1 is stepping back one modulo count, so the index never goes negative.
    const int step = forward ? 1 : count - 1;
    // With no current pane the start sits one step before the first try: with three panes, forward
    // starts at 2 and tries 0 first, backward starts at 0 and tries 2 first.
    int next = current >= 0 ? current : (forward ? count - 1 : 0);
    for (int tried = 0; tried < count; ++tried) {
        next = (next + step) % count;
        // Coming back to the current pane means every other pane was passed over, and the focus
        // stays where it is.
        if (next == current)
            break;
        if (QWidget* target = FocusTarget(panes[size_t(next)])) {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

}  // namespace app
