#include "app/controls/PopupMenu.h"

#include <QMenu>

namespace app {

QMenu* PopUpMenu(std::unique_ptr<QMenu> menu, const QPoint& global)
{
    QMenu* shown = menu.release();
    // Hidden before a chosen item's triggered signal is sent: the deletion waits for the event loop.
    QObject::connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    shown->popup(global);
    return shown;
}

}  // namespace app
