#pragma once

// A user's hands on menus and modal windows: a popup menu or a modal dialog that opens runs its own event
// loop, so the test arranges beforehand what the user does in it, and it is done from inside that loop.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace userinput {

// Runs `act` on the next popup menu that is shown, from inside its loop or, for a menu shown without one,
// from the events after it; gives up after `boundMs`, a bound only a hang reaches. `act` should close the
// menu (choose an item or press Esc). Returns the hand, which goes once it has acted or given up: see
// AwaitPopupAnswer.
inline QPointer<QTimer> WhenPopupOpens(std::function<void(QMenu&)> act, int boundMs = 20000)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, waited = 0, act = std::move(act), boundMs]() mutable {
        waited += timer->interval();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && waited < boundMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!menu)
            return;
        act(*menu);
        // A menu the action left open would wait for a hand that never comes: it is closed, and the test's
        // own checks tell what was not chosen.
        while (QWidget* open = QApplication::activePopupWidget())
            open->close();
    });
    timer->start(5);
    return timer;
}

// After the click that shows a menu answered by `hand`: lets events through until the hand has answered
// the menu, or for a moment when no menu shows; then withdraws a hand still waiting, so that it acts on no
// later menu and nothing it holds outlives the caller.
inline void AwaitPopupAnswer(const QPointer<QTimer>& hand, int boundMs = 20000)
{
    for (int waited = 0; hand && waited < boundMs && (QApplication::activePopupWidget() || waited < 100);
         waited += 10)
        QTest::qWait(10);
    delete hand.data();
}

// The item of a menu (or of one of its submenus) whose action carries `id` as its data, or whose text is
// `text`.
inline QAction* FindItem(QMenu& menu, int id)
{
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            if (QAction* inner = FindItem(*action->menu(), id))
                return inner;
        } else if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

// Chooses the item carrying `id` with the keys in the next popup menu that opens, or presses Esc there
// when the item is missing or greyed; `chosen` tells which (it must live until the menu has closed).
inline QPointer<QTimer> ChooseWhenPopupOpens(int id, bool& chosen);

// Walks the menu with the Down key until the item is the active one and presses Enter on it; false when
// the keys never reach it (a greyed item is skipped by the keys). A submenu's item is reached by opening
// the submenu with the Right key first.
inline bool ChooseByKeys(QMenu& menu, QAction* item)
{
    if (!item)
        return false;
    QMenu* holder = &menu;
    QAction* entry = item;
    for (QAction* action : menu.actions())
        if (action->menu() && action->menu()->actions().contains(item))
            entry = action;
    for (int presses = 0; presses <= menu.actions().size() && menu.activeAction() != entry; ++presses)
        QTest::keyClick(&menu, Qt::Key_Down);
    if (menu.activeAction() != entry)
        return false;
    if (entry != item) {
        QTest::keyClick(&menu, Qt::Key_Right);
        holder = entry->menu();
        for (int presses = 0; presses <= holder->actions().size() && holder->activeAction() != item;
             ++presses)
            QTest::keyClick(holder, Qt::Key_Down);
        if (holder->activeAction() != item)
            return false;
    }
    QTest::keyClick(holder, Qt::Key_Return);
    return true;
}

inline QPointer<QTimer> ChooseWhenPopupOpens(int id, bool& chosen)
{
    chosen = false;
    return WhenPopupOpens([&chosen, id](QMenu& menu) {
        QAction* item = FindItem(menu, id);
        chosen = item && item->isEnabled() && ChooseByKeys(menu, item);
        if (!chosen)
            QTest::keyClick(&menu, Qt::Key_Escape);
    });
}

// Clicks the item with the mouse at its place in the menu.
inline void ChooseByMouse(QMenu& menu, QAction* item)
{
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
}

// Records every modal window that opens while it lives and closes it as a user would with Esc or its close
// box, so that a command which opens one does not wait for a hand that never comes.
class ModalCloser
{
public:
    ModalCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            m_titles << (modal->windowTitle().isEmpty() ? modal->metaObject()->className()
                                                        : modal->windowTitle());
            // The close box; a dialog that keeps itself open there is dismissed as its Cancel would, and one
            // that ends only through its own button by that button.
            modal->close();
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
                dialog->reject();
            for (const QString& text :
                 {QStringLiteral("閉じる"), QStringLiteral("キャンセル"), QStringLiteral("OK")}) {
                if (!modal->isVisible())
                    break;
                for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
                    if (button->text() == text && button->isVisible() && button->isEnabled()) {
                        QTest::mouseClick(button, Qt::LeftButton);
                        break;
                    }
            }
        });
        m_timer.start(5);
    }
    // The titles of the windows closed so far (their class when they have no title).
    QStringList Titles() const { return m_titles; }
    void Clear() { m_titles.clear(); }

private:
    QTimer m_timer;
    QStringList m_titles;
};

}  // namespace userinput
