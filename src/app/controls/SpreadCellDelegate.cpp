#include "app/controls/SpreadCellDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

#include "app/controls/PopupMenu.h"
#include "app/controls/Spread7U.h"
#include "app/controls/TextLimit.h"

namespace app {
namespace {

// Set on an editor once a press of the pointer has reached it.
const char* const kTouchedProperty = "spreadEditorTouched";

// The caret at a point of the editor, nothing selected.
void PutCaret(QLineEdit& line, const QPoint& at)
{
    line.deselect();
    line.setCursorPosition(line.cursorPositionAt(at));
}

bool IsBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// The editor's own menu, its paste going through the grid's paste.
void ShowEditorMenu(const SpreadCellDelegate& delegate, QLineEdit& line, const QPoint& global)
{
    std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, &line,
                             [&delegate, &line] { delegate.PasteIntoEditor(line); });
        }
    }
    // Without a loop of its own: the editor may close while the menu is up.
    PopUpMenu(std::move(menu), global);
}

}  // namespace

QString OneLineText(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && IsBreak(text[first]))
        ++first;
    while (last > first && IsBreak(text[last - 1]))
        --last;
    QString line;
    line.reserve(last - first);
    for (qsizetype k = first; k < last; ++k) {
        if (!IsBreak(text[k])) {
            line += text[k];
            continue;
        }
        // CR LF is one line break.
        if (text[k] == u'\r' && k + 1 < last && text[k + 1] == u'\n')
            ++k;
        line += u' ';
    }
    return line;
}

SpreadCellDelegate::SpreadCellDelegate(CSpread7U* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void SpreadCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);

    // Background: the cell's own colour, else the locked colour for a locked cell, else white.
    QColor back = Qt::white;
    const QVariant own = index.data(Qt::BackgroundRole);
    if (own.isValid())
        back = own.value<QBrush>().color();
    else if (index.data(kSpreadLockedRole).toBool() && m_grid->LockedBackColor().isValid())
        back = m_grid->LockedBackColor();
    painter->fillRect(opt.rect, back);
    // A selection tints the cell so that its own colour stays visible.
    if (opt.state & QStyle::State_Selected) {
        QColor tint = opt.palette.color(QPalette::Highlight);
        tint.setAlpha(70);
        painter->fillRect(opt.rect, tint);
    }

    const QVariant picture = index.data(kSpreadPictureRole);
    if (picture.isValid()) {
        const QPixmap pixmap = picture.value<QPixmap>();
        const QRect room = opt.rect.adjusted(1, 1, -1, -1);
        if (!pixmap.isNull() && room.isValid()) {
            QSize size = pixmap.size();
            if (index.data(kSpreadPictureFitRole).toBool())
                size.scale(room.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), size);
            target.moveCenter(room.center());
            painter->save();
            painter->setClipRect(room);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(target, pixmap);
            painter->restore();
        }
    }

    // Text, check box and the focus frame; the background is already painted, and the pointer passing over
    // a cell tints nothing.
    opt.backgroundBrush = Qt::NoBrush;
    opt.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    opt.palette.setColor(QPalette::Text, index.data(Qt::ForegroundRole).isValid()
                                             ? index.data(Qt::ForegroundRole).value<QBrush>().color()
                                             : QColor(Qt::black));
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

QWidget* SpreadCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    if (!(index.flags() & Qt::ItemIsEditable))
        return nullptr;
    m_editor = QStyledItemDelegate::createEditor(parent, option, index);
    m_editorCell = index;
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) {
        SetMaxUnits(*line, m_grid->MaxTextLength());
        const QPersistentModelIndex cell(index);
        connect(line, &QLineEdit::inputRejected, m_grid, [grid = m_grid, cell] {
            if (cell.isValid())
                emit grid->TextRefused(cell.column() + 1, cell.row() + 1);
        });
        // The view selects the whole text of a new editor once it is made; an editor the pointer opened
        // puts its caret at the pointer instead when it shows, so that the next key is inserted there and
        // replaces nothing.
        m_caretEditor = m_grid->TakePointer(index, &m_caretAt) ? line : nullptr;
    }
    return m_editor;
}

void SpreadCellDelegate::PasteIntoCell(const QModelIndex& index)
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable) ||
        QApplication::clipboard()->text().isEmpty())
        return;
    // Opened as a key opens it (a grid whose cells take no keys stays shut), its whole text chosen.
    if (!m_grid->edit(index, QAbstractItemView::EditKeyPressed, nullptr))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) {
        line->selectAll();
        PasteIntoEditor(*line);
    }
}

bool SpreadCellDelegate::KeepsLines() const
{
    return m_editorCell.isValid() && m_grid->ColKeepsLines(m_editorCell.column() + 1);
}

void SpreadCellDelegate::PasteIntoEditor(QLineEdit& editor) const
{
    if (editor.isReadOnly())
        return;
    const QString text = QApplication::clipboard()->text();
    editor.insert(KeepsLines() ? text : OneLineText(text));
}

bool SpreadCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        PasteIntoEditor(*line);
        return true;
    }
    // A column that keeps lines takes the editor's own paste; its owner may show a menu of its own there
    // (the ledger's comment templates).
    if (line && event->type() == QEvent::ContextMenu && !KeepsLines()) {
        ShowEditorMenu(*this, *line, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (line && event->type() == QEvent::Show && line == m_caretEditor) {
        m_caretEditor = nullptr;
        PutCaret(*line, line->mapFrom(line->parentWidget(), m_caretAt));
    } else if (line && event->type() == QEvent::MouseButtonPress) {
        line->setProperty(kTouchedProperty, true);
    } else if (line && event->type() == QEvent::MouseButtonDblClick && !line->property(kTouchedProperty).toBool()) {
        // The first click of this double click went to the grid, which opened the editor under the pointer:
        // the double click is that click's second half, not a word chosen in the editor.
        line->setProperty(kTouchedProperty, true);
        PutCaret(*line, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void SpreadCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const
{
    const QString before = index.data(Qt::EditRole).toString();
    QStyledItemDelegate::setModelData(editor, model, index);
    if (index.data(Qt::EditRole).toString() != before)
        m_grid->UserEdited(index);
}

bool SpreadCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick;
    const Qt::ItemFlags flags = index.flags();
    if (mouse && before.isValid() && (flags & Qt::ItemIsUserCheckable) && (flags & Qt::ItemIsEnabled)) {
        // The whole cell is the box: the press and a double click's second press are taken, and the release
        // toggles, as the style's box does on its own few pixels.
        const auto* click = static_cast<const QMouseEvent*>(event);
        if (click->button() != Qt::LeftButton || !option.rect.contains(click->position().toPoint()))
            return false;
        if (event->type() != QEvent::MouseButtonRelease)
            return true;
        return m_grid->ToggleCheck(index);
    }
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (handled && before.isValid() && index.data(Qt::CheckStateRole) != before)
        m_grid->UserToggled(index);
    return handled;
}

SpreadSelectionModel::SpreadSelectionModel(QAbstractItemModel* model, CSpread7U* grid)
    : QItemSelectionModel(model, grid), m_grid(grid)
{
}

void SpreadSelectionModel::setCurrentIndex(const QModelIndex& index,
                                           QItemSelectionModel::SelectionFlags command)
{
    if (!m_grid->MayMoveTo(index))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

}  // namespace app
