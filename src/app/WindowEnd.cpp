#include "app/WindowEnd.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace app {
namespace {

const char* const kEndedProperty = "kelvorWindowEnded";
constexpr int kLoopCheckMs = 20;

// Deletes the window once no loop above the level it was opened at runs; a loop still running is looked
// at again a moment later (its window's own menus and dialogs were closed, so it returns soon).
void DeleteWhenLoopsReturn(const QPointer<QWidget>& window, int openedAtLevel)
{
    if (!window)
        return;
    if (CurrentLoopLevel() <= openedAtLevel) {
        window->deleteLater();
        return;
    }
    QTimer::singleShot(kLoopCheckMs, window.data(),
                       [window, openedAtLevel] { DeleteWhenLoopsReturn(window, openedAtLevel); });
}

}  // namespace

int CurrentLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

void EndWindow(QWidget* window, int openedAtLevel)
{
    if (!window || WindowEnded(window))
        return;
    window->setProperty(kEndedProperty, true);
    window->hide();
    // Its open menus and modal dialogs (a message box, a picker, a help picture) close: each loop returns
    // once control is back in it, and the code after it finds the window ended.
    for (QMenu* menu : window->findChildren<QMenu*>())
        if (menu->isVisible())
            menu->close();
    for (QDialog* dialog : window->findChildren<QDialog*>())
        if (dialog->isVisible() && dialog->isModal())
            dialog->reject();
    DeleteWhenLoopsReturn(window, openedAtLevel);
}

bool WindowEnded(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kEndedProperty).toBool())
            return true;
    return false;
}

}  // namespace app
