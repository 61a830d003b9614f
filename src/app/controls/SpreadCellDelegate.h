#pragma once

#include <QItemSelectionModel>
#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

namespace app {

class CSpread7U;

// Item data roles of grid cells beside Qt's own.
inline constexpr int kSpreadPictureRole = Qt::UserRole + 1;
inline constexpr int kSpreadPictureFitRole = Qt::UserRole + 2;
inline constexpr int kSpreadLockedRole = Qt::UserRole + 3;

// Text pasted into a cell of one line as typing gives it: line breaks and tabs at its ends go, and each
// line break or tab inside becomes one blank.
QString OneLineText(const QString& text);

// Paints grid cells (colours, locked look, pictures, check boxes) and tells the grid about the
// user's edits and check toggles, which are the only changes that raise its events.
class SpreadCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SpreadCellDelegate(CSpread7U* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The open cell editor, if any.
    QWidget* Editor() const { return m_editor; }
    // Every paste into a cell comes here. Ctrl+V on a cell that edits and is not being edited: its editor
    // opens, and the clipboard's text replaces the cell's as typed text would. Nothing happens on a cell
    // that does not edit, or with no text on the clipboard.
    void PasteIntoCell(const QModelIndex& index);
    // The clipboard's text in place of the open editor's selection: on one line (OneLineText), unless its
    // column keeps lines (CSpread7U::SetColKeepsLines); the editor's limit cuts what does not fit and refuses
    // the rest (the grid's TextRefused).
    void PasteIntoEditor(QLineEdit& editor) const;

protected:
    // Puts the caret of an editor that the pointer opened where the pointer went down, selecting nothing,
    // and takes a double click that reaches an editor before any press of its own as a click. A paste into
    // an open editor, by its keys or its menu, goes through PasteIntoEditor (the menu of a column that keeps
    // lines is left to the editor and the grid's owner).
    bool eventFilter(QObject* object, QEvent* event) override;
    // A check cell toggles on a left click anywhere in the cell, not only on its box, and on the space key.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // Whether the open editor's column keeps the line breaks of a paste.
    bool KeepsLines() const;

    CSpread7U* m_grid;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editorCell;  // the cell the open editor edits
    // The editor a left press opened and the press's point in the grid's viewport, until it shows.
    mutable QPointer<QWidget> m_caretEditor;
    mutable QPoint m_caretAt;
};

// Asks the grid before the current cell moves, so that a cell-leave handler can keep it.
class SpreadSelectionModel final : public QItemSelectionModel
{
    Q_OBJECT

public:
    SpreadSelectionModel(QAbstractItemModel* model, CSpread7U* grid);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

private:
    CSpread7U* m_grid;
};

}  // namespace app
