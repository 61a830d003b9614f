#pragma once

#include <memory>

class QMenu;
class QPoint;

namespace app {

// Shows a right-button menu at `global` without an event loop of its own: the call returns at once, the
// items act through their triggered signals, and the menu is deleted once it closes, chosen or not. The
// window under it may close meanwhile (the menu, its child, goes with it) with no code waiting on the stack
// to find it gone. Answers the menu shown, valid until it closes.
QMenu* PopUpMenu(std::unique_ptr<QMenu> menu, const QPoint& global);

}  // namespace app
