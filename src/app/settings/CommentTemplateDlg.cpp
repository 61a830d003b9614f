/*
 * Builds the category chooser. The constructor loads the set once, lists the category names as
 * locked rows of a one-column grid, and shows the chosen category's lines in a read-only list.
 * Moving the grid's active cell calls ShowCategory, which clamps the index and keeps it in
 * m_index. After the dialog closes, CurrentIndex and CurrentTexts read m_index.
 */
#include "app/settings/CommentTemplateDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/controls/BitmapResources.h"
#include "app/controls/OkCancelRow.h"
#include "app/controls/Spread7U.h"

namespace app {
namespace {

const QColor kEmptyArea(219, 255, 255);
const QColor kCategoryBack(255, 255, 207);

}  // namespace

CCommentTemplateDlg::CCommentTemplateDlg(const QString& path, int currentIndex, QWidget* parent)
    : CKeyPolicyDialog(parent)
{
    setWindowTitle(QStringLiteral("コメント分類選択"));
    (void)m_set.Load(path);

    m_grid = new CSpread7U(this);
    m_grid->SetCols(1);
    m_grid->SetRows(int(m_set.categories.size()));
    m_grid->SetCol(1);
    // The header row carries the column title.
    m_grid->SetRow(kSpreadHeader);
    m_grid->SetText(QStringLiteral("コメント分類"));
    for (size_t k = 0; k < m_set.categories.size(); ++k) {
        m_grid->SetRow(int(k) + 1);
        m_grid->SetText(m_set.categories[k].name);
        // Locked cells can be made active but not edited.
        m_grid->SetLock(true);
    }
    m_grid->SetColWidth(1, 20);
    // The categories are chosen, not edited: locked cells in cream over the cyan of the empty area.
    m_grid->SetEmptyAreaColor(kEmptyArea);
    m_grid->SetLockedBackColor(kCategoryBack);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("CommentPicture"));
    m_picture->setPixmap(LoadBitmapResource(kBitmapCommentPicker));
    m_picture->setAccessibleName(QStringLiteral("コメント"));

    // The texts are read, not edited: the list keeps the dialog's own background.
    m_list = new QPlainTextEdit(this);
    m_list->setReadOnly(true);
    m_list->setAccessibleName(QStringLiteral("コメント一覧"));
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette palette = m_list->palette();
    // The Base colour, the text area's background, is set to the Button colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_list->setPalette(palette);

    auto* listColumn = new QVBoxLayout;
    auto* listTitle = new QHBoxLayout;
    listTitle->addWidget(m_picture);
    listTitle->addWidget(new QLabel(QStringLiteral("コメント一覧"), this), 1, Qt::AlignBottom);
    listColumn->addLayout(listTitle);
    listColumn->addWidget(m_list, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_grid, 2);
    body->addLayout(listColumn, 3);
    const OkCancelRow buttons = MakeOkCancelRow(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons.layout);
    resize(560, 360);

    // The list follows the row the active cell moves to.
    connect(m_grid, &CSpread7U::LeaveCell, this, [this](int, int, int, int newRow, bool*) {
        if (newRow >= 1)
            ShowCategory(newRow - 1);
    });
    // A negative index becomes 0. ShowCategory clamps an index past the end.
    const int first = currentIndex < 0 ? 0 : currentIndex;
    ShowCategory(first);
    // The active cell follows m_index after clamping. For example, with 3 categories and
    // currentIndex 7, m_index is 2 and row 3 is made active.
    if (!m_set.categories.empty())
        m_grid->SetActiveCell(1, m_index + 1);
}

void CCommentTemplateDlg::ShowCategory(int index)
{
    const int count = int(m_set.categories.size());
    // An index past the end becomes the last category. With no categories the method returns,
    // leaving m_index and the list unchanged.
    if (index >= count) {
        if (count == 0)
            return;
        index = count - 1;
    }
    if (index < 0)
        index = 0;
    m_index = index;
    QString text;
    for (const QString& line : m_set.categories[size_t(index)].lines)
        text += line + QStringLiteral("\n");
    m_list->setPlainText(text);
}

QStringList CCommentTemplateDlg::CurrentTexts() const
{
    // Guards the empty set, where m_index stays 0 with no category 0.
    if (m_index < 0 || m_index >= int(m_set.categories.size()))
        return {};
    return m_set.categories[size_t(m_index)].lines;
}

bool CCommentTemplateDlg::KeepsEnter(QWidget* focus) const
{
    // True when focus is on the list, the grid or any widget inside the grid; otherwise the base
    // class decides.
    return focus == m_list || focus == m_grid || m_grid->isAncestorOf(focus) ||
           CKeyPolicyDialog::KeepsEnter(focus);
}

}  // namespace app
