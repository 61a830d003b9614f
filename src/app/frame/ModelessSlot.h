#pragma once

#include <QPointer>
#include <QRect>

#include "app/WindowEnd.h"

namespace app {

// The place of one of the frame's modeless dialogs (at most one of its kind): empty until the owner makes
// the dialog as a child of the frame, emptied when the dialog goes, and the dialog's window rectangle kept
// for the next one. The owner holds the host the dialog reaches the frame through; the slot, declared
// after it, deletes a dialog still there before the host goes (the frame deletes its children only after
// its parts).
template <class Dialog>
class ModelessSlot
{
public:
    ModelessSlot() = default;
    ModelessSlot(const ModelessSlot&) = delete;
    ModelessSlot& operator=(const ModelessSlot&) = delete;
    ~ModelessSlot() { delete m_dialog.data(); }

    // The dialog, null when there is none.
    Dialog* get() const { return m_dialog.data(); }
    Dialog* operator->() const { return m_dialog.data(); }
    explicit operator bool() const { return !m_dialog.isNull(); }
    bool Visible() const { return m_dialog && m_dialog->isVisible(); }

    // Puts a newly made dialog in the empty slot.
    Dialog& Hold(Dialog* dialog)
    {
        m_dialog = dialog;
        m_openedAtLevel = CurrentLoopLevel();
        return *dialog;
    }
    // Shows the dialog over the other windows (and gives it the keys when `activate`).
    void Show(bool activate)
    {
        m_dialog->show();
        m_dialog->raise();
        if (activate)
            m_dialog->activateWindow();
    }
    // Hides the dialog; its rectangle is kept when `keepRect`.
    void Hide(bool keepRect)
    {
        if (keepRect)
            KeepRect();
        m_dialog->hide();
    }
    // Empties the slot: false when it was empty. The dialog may be on the stack (its own button, or a
    // question or picker it opened, which close now): it is hidden at once and deleted once its event has
    // been handled and its loops have returned (EndWindow).
    bool Destroy()
    {
        if (!m_dialog)
            return false;
        Dialog* dialog = m_dialog.data();
        m_dialog = nullptr;
        EndWindow(dialog, m_openedAtLevel);
        return true;
    }

    // The rectangle the next dialog takes: kept from the dialog's, only when it is more than a sliver.
    void KeepRect() { m_keptRect = m_dialog->geometry(); }
    bool HasKeptRect() const { return m_keptRect.width() > 10 && m_keptRect.height() > 10; }
    const QRect& KeptRect() const { return m_keptRect; }

private:
    QPointer<Dialog> m_dialog;
    int m_openedAtLevel = 0;  // the event loop level the dialog was made at
    QRect m_keptRect;
};

}  // namespace app
