/*
 * Implements the grid's cell properties and events on top of QTableWidget, turning the 1-based
 * cursor and kSpreadHeader addresses into 0-based items. Every put goes through ForEachAddressed,
 * which finds or creates the items of the cursor's cell or block with CellItem and runs the put
 * while the model's signals are blocked. It then announces one change for the area, or adds the
 * area to a live PutBatch. Column kinds live in m_kinds: NewItem takes a new item's flags from
 * them, and SetColKind, SetCols and SetRows create items in non-text columns. Signals of the view,
 * headers, scroll bars and selection model become the grid's own 1-based signals, each one silent
 * while its event id is disabled.
 */
#include "app/controls/Spread7U.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>

#include "app/controls/SpreadAccessible.h"
#include "app/controls/SpreadCellDelegate.h"

namespace app {

CSpread7U::CSpread7U(QWidget* parent) : QTableWidget(parent)
{
    // Assistive technology sees the rows in view, not every cell of a long list.
    InstallSpreadAccessible();
    m_delegate = new SpreadCellDelegate(this);
    setItemDelegate(m_delegate);
    // setSelectionModel does not delete the model it replaces, so the one QTableWidget made is
    // deleted here after the swap, never before it.
    QItemSelectionModel* old = selectionModel();
    setSelectionModel(new SpreadSelectionModel(model(), this));
    delete old;
    // QTableWidget announces current-cell moves from the selection model it made itself, which is gone:
    // the announcements follow this one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // An invalid index has row and column -1, for which item() yields null, so leaving
                // no current cell reports null items and -1 positions.
                emit currentItemChanged(item(current.row(), current.column()),
                                        item(previous.row(), previous.column()));
                emit currentCellChanged(current.row(), current.column(), previous.row(), previous.column());
            });
    // The default is a block selection; SetBlockSelection and SetOwnSelection change it later.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setGridStyle(Qt::SolidLine);
    // The corner button shows no text: a screen reader hears what it does.
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        corner->setAccessibleName(QStringLiteral("すべて選択"));

    // Qt gives (row, column) 0-based; Click takes column first and 1-based, so a click on 0-based
    // row 2, column 0 emits Click(1, 3).
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (EventEnabled(kSpreadEventClick))
            emit Click(col + 1, row + 1);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (EventEnabled(kSpreadEventClick))
            emit Click(section + 1, kSpreadHeader);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (EventEnabled(kSpreadEventDblClick))
            emit DblClick(col + 1, row + 1);
    });
    // Both bars feed one handler, which compares with the last top-left, so a scroll that leaves
    // the first visible cell in place fires nothing.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CSpread7U::Scrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CSpread7U::Scrolled);
    connect(this, &QWidget::customContextMenuRequested, this, &CSpread7U::ContextMenuAt);
}

CSpread7U::~CSpread7U() = default;

// Check items start Unchecked, so their CheckStateRole is valid; SetText, Text and SetLock tell
// check cells apart by that alone. Display items carry the locked role from the start and have no
// editable flag.
QTableWidgetItem* CSpread7U::NewItem(int col) const
{
    auto* item = new QTableWidgetItem;
    switch (KindOf(col)) {
        case SpreadCellKind::Check:
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            break;
        case SpreadCellKind::Picture:
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            break;
        case SpreadCellKind::Text:
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
            break;
        case SpreadCellKind::Display:
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setData(kSpreadLockedRole, true);
            break;
    }
    return item;
}

// Creating items changes the table, hence the const_cast. Both coordinates kSpreadHeader, or any
// address outside the grid, gives null: for (-1000, -1000), neither header branch matches and col
// < 1 returns.
QTableWidgetItem* CSpread7U::CellItem(int col, int row, bool create) const
{
    auto* self = const_cast<CSpread7U*>(this);
    if (row == kSpreadHeader && col >= 1 && col <= columnCount()) {
        QTableWidgetItem* item = horizontalHeaderItem(col - 1);
        if (!item && create) {
            // A created column header shows its 1-based number, so column 3 reads "3", as the
            // automatic label did.
            item = new QTableWidgetItem(QString::number(col));
            self->setHorizontalHeaderItem(col - 1, item);
        }
        return item;
    }
    if (col == kSpreadHeader && row >= 1 && row <= rowCount()) {
        QTableWidgetItem* item = verticalHeaderItem(row - 1);
        if (!item && create) {
            // A header item replaces the automatic row number: keep showing it.
            item = new QTableWidgetItem(QString::number(row));
            self->setVerticalHeaderItem(row - 1, item);
        }
        return item;
    }
    if (col < 1 || row < 1 || col > columnCount() || row > rowCount())
        return nullptr;
    QTableWidgetItem* item = self->item(row - 1, col - 1);
    if (!item && create) {
        item = NewItem(col);
        self->setItem(row - 1, col - 1, item);
    }
    return item;
}

// In a block, kSpreadHeader (-1000) sorts below every column, so the loop starts there and then
// jumps to 1. From column kSpreadHeader to 3 it visits -1000, 1, 2, 3 and skips -999 to 0. Other
// starts below 1 are skipped one by one.
template <typename Put>
void CSpread7U::ForEachAddressed(Put put)
{
    // The cells' changes are announced together, once for the block or at the end of a batch (PutBatch),
    // not cell by cell: a fill of thousands of cells repaints, and tells a screen reader, once. Header
    // items announce their own.
    QRect touched;  // 0-based columns and rows
    const auto putCell = [&](int col, int row) {
        if (col == kSpreadHeader || row == kSpreadHeader) {
            if (QTableWidgetItem* item = CellItem(col, row, true))
                put(item);
            return;
        }
        // Only cell puts are muted; header items are created and put without the blocker, so their
        // own change signals pass.
        const QSignalBlocker quiet(model());
        if (QTableWidgetItem* item = CellItem(col, row, true)) {
            put(item);
            // The union is a bounding rectangle: cells (2,3) and (4,5) give QRect(1,2,3,3), so the
            // cells between them are announced too.
            touched |= QRect(col - 1, row - 1, 1, 1);
        }
    };
    if (!m_blockMode) {
        putCell(m_col, m_row);
    } else {
        // -1 as an end means "to the last column/row".
        const int lastCol = m_col2 == -1 ? columnCount() : m_col2;
        const int lastRow = m_row2 == -1 ? rowCount() : m_row2;
        for (int col = std::min(m_col, lastCol); col <= std::max(m_col, lastCol); ++col) {
            if (col != kSpreadHeader && col < 1)
                continue;
            for (int row = std::min(m_row, lastRow); row <= std::max(m_row, lastRow); ++row) {
                putCell(col, row);
                if (row == kSpreadHeader)
                    row = 0;  // go on with row 1
            }
            if (col == kSpreadHeader)
                col = 0;  // go on with column 1
        }
    }
    // Empty when only header cells, or only cells outside the grid, were addressed.
    if (touched.isEmpty())
        return;
    if (m_batchDepth > 0)
        m_batchArea |= touched;
    else
        AnnounceChange(touched);
}

// A column never given a kind is Text.
SpreadCellKind CSpread7U::KindOf(int col) const
{
    return m_kinds.value(col, SpreadCellKind::Text);
}

void CSpread7U::SetText(const QString& text)
{
    ForEachAddressed([&](QTableWidgetItem* item) {
        // A check cell is checked only by exactly "1"; "0", "", "true" and any other text uncheck
        // it.
        if (item->data(Qt::CheckStateRole).isValid())
            item->setCheckState(text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        else
            item->setText(text);
    });
}

QString CSpread7U::Text() const
{
    // Reads only the cursor's cell, even in block mode, and never creates an item: an absent item
    // reads as an empty string.
    const QTableWidgetItem* item = CellItem(m_col, m_row, false);
    if (!item)
        return {};
    if (item->data(Qt::CheckStateRole).isValid())
        return item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return item->text();
}

void CSpread7U::SetValue(const QString& value)
{
    SetText(value);
}

QString CSpread7U::Value() const
{
    return Text();
}

void CSpread7U::SetLock(bool locked)
{
    ForEachAddressed([&](QTableWidgetItem* item) {
        Qt::ItemFlags flags = item->flags();
        const bool isCheck = item->data(Qt::CheckStateRole).isValid();
        const bool isPicture = item->data(kSpreadPictureRole).isValid();
        // column() is negative for an item outside the cells, such as a header item, so those
        // items are never taken for Display cells.
        const bool display = item->column() >= 0 && KindOf(item->column() + 1) == SpreadCellKind::Display;
        // Unlocking restores only the flag that fits the cell: checkable for check cells, editable
        // for plain text, none for pictures and Display columns.
        if (locked)
            flags &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        else if (isCheck)
            flags |= Qt::ItemIsUserCheckable;
        else if (!isPicture && !display)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        // Unlocking clears the role instead of storing false; Lock reads both as unlocked through
        // toBool.
        item->setData(kSpreadLockedRole, locked ? QVariant(true) : QVariant());
    });
}

bool CSpread7U::Lock() const
{
    const QTableWidgetItem* item = CellItem(m_col, m_row, false);
    return item && item->data(kSpreadLockedRole).toBool();
}

void CSpread7U::SetBackColor(const QColor& color)
{
    // One brush for the whole block: a brush made for each cell would be allocated for each cell.
    const QBrush brush(color);
    ForEachAddressed([&](QTableWidgetItem* item) { item->setBackground(brush); });
}

QColor CSpread7U::BackColor() const
{
    const QTableWidgetItem* item = CellItem(m_col, m_row, false);
    if (item && item->data(Qt::BackgroundRole).isValid())
        return item->background().color();
    // A cell with no background of its own, or no item at all, reports white.
    return Qt::white;
}

void CSpread7U::SetForeColor(const QColor& color)
{
    ForEachAddressed([&](QTableWidgetItem* item) { item->setForeground(color); });
}

void CSpread7U::SetCellPicture(const QPixmap& picture, bool fitted)
{
    ForEachAddressed([&](QTableWidgetItem* item) {
        // A null picture clears the role, so SetLock no longer counts the cell as a picture and a
        // later unlock makes it editable again.
        item->setData(kSpreadPictureRole, picture.isNull() ? QVariant() : QVariant(picture));
        item->setData(kSpreadPictureFitRole, fitted);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    });
}

void CSpread7U::SetColHidden(bool hidden)
{
    // Addresses outside 1..columnCount, including kSpreadHeader, do nothing.
    if (m_col >= 1 && m_col <= columnCount())
        setColumnHidden(m_col - 1, hidden);
}

void CSpread7U::SetColKind(SpreadCellKind kind)
{
    if (m_col < 1)
        return;
    // The kind is kept even for a column beyond the grid, so PrepareRows can use it once the
    // column exists.
    m_kinds[m_col] = kind;
    // A column not made yet gets its cells when the column count grows (PrepareRows).
    if (m_col > columnCount())
        return;
    for (int row = 1; row <= rowCount(); ++row) {
        // Every existing item of the column is deleted, with its text, colours and lock; Text
        // columns are left without items, and CellItem creates them when first put.
        delete takeItem(row - 1, m_col - 1);
        if (kind != SpreadCellKind::Text)
            setItem(row - 1, m_col - 1, NewItem(m_col));
    }
}

void CSpread7U::SetColKeepsLines(bool keep)
{
    // The column number is stored as the cursor has it, with no range check.
    if (keep)
        m_linesKept.insert(m_col);
    else
        m_linesKept.remove(m_col);
}

void CSpread7U::PrepareRows(int first)
{
    for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it) {
        // Text columns need no item in advance; columns beyond the grid are skipped.
        if (it.value() == SpreadCellKind::Text || it.key() > columnCount())
            continue;
        for (int row = first; row <= rowCount(); ++row) {
            // Items already present are kept, so calling this again after SetCols never resets
            // cells.
            if (!CellItem(it.key(), row, false))
                setItem(row - 1, it.key() - 1, NewItem(it.key()));
        }
    }
}

void CSpread7U::SetCols(int count)
{
    setColumnCount(std::max(0, count));
    // New columns may be anywhere, so every row is filled in.
    PrepareRows(1);
}

void CSpread7U::SetRows(int count)
{
    const int before = rowCount();
    setRowCount(std::max(0, count));
    // Only the added rows are filled: growing from 10 to 15 rows prepares rows 11 to 15, and
    // shrinking prepares none.
    PrepareRows(before + 1);
}

void CSpread7U::SetActiveCell(int col, int row)
{
    // The flag makes MayMoveTo let the move pass without asking LeaveCell or LeaveRow; any other
    // address leaves the active cell as it was.
    m_programmaticMove = true;
    if (col == kSpreadHeader && row == kSpreadHeader) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        clearSelection();
    } else if (col >= 1 && row >= 1 && col <= columnCount() && row <= rowCount()) {
        setCurrentCell(row - 1, col - 1);
    }
    m_programmaticMove = false;
}

CSpread7U::Block CSpread7U::SelectedBlock() const
{
    // Only the first range counts; a contiguous or single selection gives at most one.
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange& range = ranges.front();
        return {range.leftColumn() + 1, range.topRow() + 1, range.rightColumn() + 1, range.bottomRow() + 1};
    }
    // With no active cell, currentColumn() is -1, so this gives a block of (0, 0, 0, 0).
    return {ActiveCol(), ActiveRow(), ActiveCol(), ActiveRow()};
}

void CSpread7U::SetEditMode(bool on)
{
    if (on) {
        // A locked or picture cell has no editable flag and is not opened; a Text cell without an
        // item is opened through its index.
        if (QTableWidgetItem* item = currentItem(); item && (item->flags() & Qt::ItemIsEditable))
            editItem(item);
        else if (!currentItem() && currentIndex().isValid() && KindOf(ActiveCol()) == SpreadCellKind::Text)
            edit(currentIndex());
        return;
    }
    if (QWidget* editor = m_delegate->Editor(); editor && EditMode()) {
        // Committing before closing keeps the typed text; NoHint leaves the active cell where it
        // is.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void CSpread7U::SetBlockSelection(int mode)
{
    // Only 0 means single cells; every other value allows blocks.
    setSelectionMode(mode == 0 ? QAbstractItemView::SingleSelection : QAbstractItemView::ContiguousSelection);
}

void CSpread7U::SetOwnSelection(bool on)
{
    m_ownSelection = on;
    setSelectionMode(on ? QAbstractItemView::ContiguousSelection : QAbstractItemView::NoSelection);
    clearSelection();
    // A header press selects a column or a row of a grid with a selection of its own; here it would move
    // the active cell, which the owner takes for the user's choice of a row.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        if (on) {
            header->setHighlightSections(true);
            continue;
        }
        // Dropping every connection of these header signals to the grid is what stops a header
        // press or drag from selecting a whole row or column. Switching back on sets only the
        // highlight.
        QObject::disconnect(header, SIGNAL(sectionPressed(int)), this, nullptr);
        QObject::disconnect(header, SIGNAL(sectionEntered(int)), this, nullptr);
        header->setHighlightSections(false);
    }
}

void CSpread7U::SetEmptyAreaColor(const QColor& color)
{
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, color);
    viewport()->setPalette(palette);
    // Without auto-fill the viewport would not paint its Base colour in the area beyond the cells.
    viewport()->setAutoFillBackground(true);
}

void CSpread7U::SetLockedBackColor(const QColor& color)
{
    m_lockedBackColor = color;
    // Only a repaint is needed: the colour is read when cells are drawn.
    viewport()->update();
}

void CSpread7U::SetSetupFlag(int id, bool on)
{
    if (on)
        m_setupFlags.insert(id);
    else
        m_setupFlags.remove(id);
}

void CSpread7U::SetEventEnabled(int eventId, bool on)
{
    // Every event is on until switched off here.
    if (on)
        m_disabledEvents.remove(eventId);
    else
        m_disabledEvents.insert(eventId);
}

bool CSpread7U::MayMoveTo(const QModelIndex& index)
{
    const QModelIndex current = currentIndex();
    // Programmatic moves, moves while a leave is already being asked, moves from no cell and moves
    // to the same cell pass unasked.
    if (m_programmaticMove || m_leaveAsked || !current.isValid() || index == current)
        return true;
    const int col = current.column() + 1, row = current.row() + 1;
    // A move to no cell is reported as kSpreadHeader.
    const int newCol = index.isValid() ? index.column() + 1 : kSpreadHeader;
    const int newRow = index.isValid() ? index.row() + 1 : kSpreadHeader;
    bool cancel = false;
    if (EventEnabled(kSpreadEventLeaveCell))
        emit LeaveCell(col, row, newCol, newRow, &cancel);
    // From (2,3) to (5,3) only LeaveCell fires; LeaveRow fires only for a new row, and only when
    // LeaveCell did not cancel.
    if (!cancel && newRow != row && EventEnabled(kSpreadEventLeaveRow))
        emit LeaveRow(row, newRow, &cancel);
    return !cancel;
}

void CSpread7U::UserEdited(const QModelIndex& index)
{
    if (EventEnabled(kSpreadEventChange))
        emit Change(index.column() + 1, index.row() + 1);
}

bool CSpread7U::ToggleCheck(const QModelIndex& index)
{
    const QVariant before = index.data(Qt::CheckStateRole);
    const Qt::ItemFlags flags = index.flags();
    if (!before.isValid() || !(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
        return false;
    const Qt::CheckState state = before.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    // A refused setData leaves the cell unchanged and reports false.
    if (!model()->setData(index, state, Qt::CheckStateRole))
        return false;
    // ButtonClicked fires only when the state really changed, yet true is returned whenever
    // setData succeeded.
    if (index.data(Qt::CheckStateRole) != before)
        UserToggled(index);
    return true;
}

void CSpread7U::UserToggled(const QModelIndex& index)
{
    if (EventEnabled(kSpreadEventButtonClicked)) {
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        emit ButtonClicked(index.column() + 1, index.row() + 1, checked ? 1 : 0);
    }
}

void CSpread7U::Scrolled()
{
    const int left = LeftCol(), top = TopRow();
    if (left == m_lastLeft && top == m_lastTop)
        return;
    const int oldLeft = m_lastLeft, oldTop = m_lastTop;
    m_lastLeft = left;
    m_lastTop = top;
    // The accessible table's children are the rows in view, so they are announced again after any
    // scroll that moved the top-left.
    AnnounceSpreadRows(*this);
    if (EventEnabled(kSpreadEventTopLeftChange))
        emit TopLeftChange(oldLeft, oldTop, left, top);
}

void CSpread7U::ContextMenuAt(const QPoint& pos)
{
    if (!EventEnabled(kSpreadEventRightClick))
        return;
    const QModelIndex index = indexAt(pos);
    // A click outside the cells reports column and row 0; x and y stay in the pixels given for the
    // click.
    emit RightClick(kRightClickCells, index.isValid() ? index.column() + 1 : 0,
                    index.isValid() ? index.row() + 1 : 0, pos.x(), pos.y());
}

QString CSpread7U::SelectedCellsText() const
{
    QMap<int, QMap<int, QString>> rows;  // row -> column -> text, both sorted
    for (const QModelIndex& index : selectedIndexes())
        rows[index.row()][index.column()] = index.data(Qt::DisplayRole).toString();
    if (rows.isEmpty() && currentIndex().isValid())
        rows[currentIndex().row()][currentIndex().column()] = currentIndex().data(Qt::DisplayRole).toString();
    QString text;
    for (const QMap<int, QString>& cells : rows)
        text += QStringList(cells.values()).join(u'\t') + u'\n';
    return text;
}

}  // namespace app
