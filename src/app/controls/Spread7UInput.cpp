// The grid's own handling of the pointer and the keys: where a press landed, the moves a key makes, and
// the clicks that toggle or edit a cell.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCellDelegate.h"
#include "app/controls/SpreadKeys.h"

namespace app {

void CSpread7U::NotePointer(const QModelIndex& index, const QPoint& at)
{
    m_pointerCell = index;
    m_pointerAt = at;
}

bool CSpread7U::TakePointer(const QModelIndex& index, QPoint* at)
{
    if (!m_pointerCell.isValid() || m_pointerCell != index)
        return false;
    *at = m_pointerAt;
    m_pointerCell = QPersistentModelIndex();
    return true;
}

void CSpread7U::keyPressEvent(QKeyEvent* event)
{
    // An editor that a key opens is the key's: the caret goes where the key puts it.
    m_pointerCell = QPersistentModelIndex();
    if (!EditMode() && SetupFlag(10) && event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(SelectedCellsText());
        event->accept();
        return;
    }
    if (!EditMode()) {
        int code = SpreadKeyCode(event);
        if (code != 0 && EventEnabled(kSpreadEventKeyDown)) {
            emit KeyDown(&code, SpreadShiftState(event->modifiers()));
            if (code == 0) {
                event->accept();
                return;
            }
        }
        // Ctrl+V on a cell that edits starts its edit with the clipboard's text, as a typed key starts it.
        if (event->matches(QKeySequence::Paste)) {
            m_delegate->PasteIntoCell(currentIndex());
            event->accept();
            return;
        }
        // Enter moves down one row inside the grid instead of leaving it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const QModelIndex next = moveCursor(QAbstractItemView::MoveDown, event->modifiers());
            // A grid whose owner keeps the selection moves the active cell alone: a cell selected here
            // would stay tinted after the next click.
            if (next.isValid() && next != currentIndex())
                selectionModel()->setCurrentIndex(next, m_ownSelection ? QItemSelectionModel::ClearAndSelect
                                                                       : QItemSelectionModel::NoUpdate);
            event->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void CSpread7U::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    NotePointer(event->button() == Qt::LeftButton ? index : QModelIndex(), event->position().toPoint());
    m_pressLeftCell = false;
    if (!m_ownSelection) {
        m_dragging = false;
        m_pressRow = 0;
        // The right button asks for the menu of the owner's selection; it does not choose a row.
        if (event->button() == Qt::RightButton) {
            event->accept();
            return;
        }
        if (event->button() == Qt::LeftButton && index.isValid())
            m_pressRow = index.row() + 1;
    }
    if (index.isValid() && index != currentIndex()) {
        if (!MayMoveTo(index)) {
            // The release of this press must not act on the cell either (a check box would toggle).
            m_pressRefused = true;
            event->accept();
            return;
        }
        // A press from no active cell moves it without a leave.
        const bool leaves = currentIndex().isValid() && EventEnabled(kSpreadEventLeaveCell);
        m_leaveAsked = true;
        // Known already while the press runs: its pressed() comes from inside the base class's press.
        m_pressLeftCell = leaves;
        QTableWidget::mousePressEvent(event);
        m_leaveAsked = false;
        m_pressLeftCell = leaves && currentIndex() == index;
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void CSpread7U::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_ownSelection && !m_dragMovesActiveCell && (event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    if (m_ownSelection || !(event->buttons() & Qt::LeftButton) || m_pressRow == 0) {
        QTableWidget::mouseMoveEvent(event);
        return;
    }
    // A drag moves the active cell from row to row; the owner selects the rows from the first.
    const QModelIndex under = indexAt(event->position().toPoint());
    const QModelIndex current = currentIndex();
    event->accept();
    if (!under.isValid() || !current.isValid() || under.row() == current.row())
        return;
    m_dragging = true;
    selectionModel()->setCurrentIndex(model()->index(under.row(), current.column()),
                                      QItemSelectionModel::NoUpdate);
}

void CSpread7U::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressRow = 0;
    m_dragging = false;
    if (m_pressRefused) {
        m_pressRefused = false;
        event->accept();
        return;
    }
    if (!m_ownSelection && event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void CSpread7U::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    NotePointer(event->button() == Qt::LeftButton ? index : QModelIndex(), event->position().toPoint());
    QTableWidget::mouseDoubleClickEvent(event);
}

void CSpread7U::keyboardSearch(const QString&) {}

}  // namespace app
