// The photo pane's buttons, right-button menus, help, select-all, list select and the overlap strip.
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <utility>

#include "app/controls/BitmapResources.h"
#include "app/controls/ExpButton.h"
#include "app/controls/HelpButton.h"
#include "app/controls/PopupMenu.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/panes/PaneOverlapDlg.h"
#include "app/panes/PaneHost.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/thumbs/ListSelect.h"

namespace app {
namespace {

constexpr int kButtonRowHeight = 26;
constexpr int kOverlapHeight = 120;

struct ButtonLook
{
    int id;
    const char* tooltip;
    int normal, pressed, disabled;  // bitmap ids; 0 for none
    int command;  // the command whose rule enables the button; 0 for the help, never disabled
};

// The visible row, left to right.
const ButtonLook kButtonLooks[] = {
    {kButtonListSelect, "一覧選択", 8083, 8083, 8082, kCmdListSelect},
    {kButtonDelete, "削除", 8081, 8079, 8080, kCmdDeletePhotos},
    {kButtonExcelList, "撮影写真リスト出力(Excel)", 8073, 8071, 8072, kCmdExportPhotoList},
    {kButtonWriteExif, "Exif一括書込", 8084, 8084, 8085, kCmdWriteExif},
    {kButtonHelp, "撮影写真一覧ヘルプ", 0, 0, 0, 0},  // the help button's own pictures
};

}  // namespace

void CPanePhotoDlg::BuildButtons()
{
    for (const ButtonLook& look : kButtonLooks) {
        auto* button = look.id == kButtonHelp
                           ? new CHelpButton({{397, QStringLiteral("並べ替え")}, {404, QStringLiteral("位置がない時")}},
                                             QString::fromUtf8(look.tooltip), this)
                           : new CExpButton(this);
        button->setObjectName(QStringLiteral("PhotoPaneButton%1").arg(look.id));
        button->setProperty("controlId", look.id);
        button->setToolTip(QString::fromUtf8(look.tooltip));
        button->setAccessibleName(QString::fromUtf8(look.tooltip));  // the button shows only its picture
        if (look.disabled)
            button->SetBitmapsWithDisabled(look.normal, look.pressed, look.disabled);
        else if (look.normal)
            button->SetBitmaps(look.normal, look.pressed, false);
        m_buttons.push_back(button);
    }
    // Each button's rule is read again at the click: a button the turn's states have not greyed yet refuses.
    connect(Button(kButtonListSelect), &CExpButton::clicked, this, [this] {
        if (CommandEnabled(kCmdListSelect, m_paneHost.State()))
            ListSelect();
    });
    connect(Button(kButtonDelete), &CExpButton::clicked, this, [this] {
        m_paneHost.RunCommand(kCmdDeletePhotos);
    });
    connect(Button(kButtonExcelList), &CExpButton::clicked, this, [this] {
        if (CommandEnabled(kCmdExportPhotoList, m_paneHost.State()))
            m_paneHost.ExportPhotoList(this);
    });
    connect(Button(kButtonWriteExif), &CExpButton::clicked, this, [this] {
        m_paneHost.RunCommand(kCmdWriteExif);
    });
    m_menuIcons = LoadMenuIcons();

    m_mouseHint = new QLabel(this);
    m_mouseHint->setObjectName(QStringLiteral("PhotoListMouseHint"));
    m_mouseHint->setPixmap(LoadBitmapResource(kBitmapMouseHint));
    m_mouseHint->setFixedSize(m_mouseHint->pixmap().size());
    m_mouseHint->setAccessibleName(QStringLiteral("マウス"));
    // A picture over the list's header: the header under it still takes the clicks.
    m_mouseHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The header scrolls sideways and its columns change width or hide: the picture follows.
    QHeaderView* header = m_grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &CPanePhotoDlg::PlaceMouseHint);
    connect(header, &QHeaderView::geometriesChanged, this, &CPanePhotoDlg::PlaceMouseHint);
    connect(m_grid, &CSpread7U::TopLeftChange, this, &CPanePhotoDlg::PlaceMouseHint);
}

CExpButton* CPanePhotoDlg::Button(int id) const
{
    for (CExpButton* button : m_buttons)
        if (button->property("controlId").toInt() == id)
            return button;
    return nullptr;
}

void CPanePhotoDlg::LayOut()
{
    const int width = std::max(0, this->width() - 16);
    int x = 8;
    for (CExpButton* button : m_buttons) {
        button->setGeometry(x, 6, 40, 22);
        x += 44;
    }
    const int top = 8 + kButtonRowHeight;
    const int overlap = m_overlap->isVisibleTo(this) ? kOverlapHeight : 0;
    const int gridHeight = std::max(0, height() - top - 8 - overlap);
    m_grid->setGeometry(8, top, width, gridHeight);
    if (overlap)
        m_overlap->setGeometry(8, top + gridHeight, width, overlap);
    PlaceMouseHint();
}

void CPanePhotoDlg::PlaceMouseHint()
{
    if (!m_mouseHint)
        return;
    // Its right edge at the right edge of the thumbnail column, in the middle of the header's height;
    // hidden while no part of the column shows.
    const QHeaderView* header = m_grid->horizontalHeader();
    const int section = kColThumbnail - 1;
    const int left = header->sectionViewportPosition(section);
    const int right = left + header->sectionSize(section);
    const bool inView = !header->isSectionHidden(section) && !header->isHidden() && right > 0 &&
                        left < header->viewport()->width();
    m_mouseHint->setVisible(inView);
    if (!inView)
        return;
    const QPoint edge = header->viewport()->mapTo(this, QPoint(right, header->height() / 2));
    m_mouseHint->move(edge.x() - m_mouseHint->width() - 1, edge.y() - m_mouseHint->height() / 2);
    m_mouseHint->raise();
}

int CPanePhotoDlg::ButtonRowBottom() const
{
    int bottom = 0;
    for (const CExpButton* button : m_buttons)
        bottom = std::max(bottom, button->geometry().bottom() + 1);
    return bottom;
}

void CPanePhotoDlg::UpdateControls(const UiState& state)
{
    // The whole pane is off while the site location map dialog shows; each button follows its command's
    // rule, the one the menus read.
    setEnabled(!state.siteMapDialogVisible);
    for (const ButtonLook& look : kButtonLooks)
        if (look.command != 0)
            Button(look.id)->setEnabled(CommandEnabled(look.command, state));
}

void CPanePhotoDlg::SelectAll()
{
    m_selection.SelectRange(1, m_grid->Rows());
    m_selection.Prune(m_grid->Rows());  // an empty list selects nothing
    SelectionChangedByUser();
}

void CPanePhotoDlg::ListSelect()
{
    const int mapIndex = m_document.GetProject().maps.CurrentIndex();
    m_paneHost.HideModelessDialogs();
    const ListSelectOutcome outcome = RunListSelect(
        m_document, mapIndex, m_document.GetProject().photos.SelectedIds(), this, m_paneHost, runPhotoWall);
    if (!outcome.accepted)
        return;
    if (outcome.deleted > 0) {
        StartFill();
        // The strip lists no photo that is gone.
        std::vector<int> gone;
        for (int id : m_overlap->Ids())
            if (m_document.GetProject().photos.IndexOfId(id) < 0)
                gone.push_back(id);
        RemoveFromOverlap(gone);
    }
    // The wall's selection becomes the program's; the ledger followed the deletions from their notice.
    (void)m_document.SelectPhotos(std::vector<int>(outcome.selectedIds.begin(), outcome.selectedIds.end()));
}

std::unique_ptr<QMenu> CPanePhotoDlg::BuildContextMenu()
{
    if (!isEnabled())
        return nullptr;
    // The frame's state, the one every control reads.
    const ViewMenuState state = ContextMenuState(m_paneHost.State(), false, true);
    if (!IsDisplayMode(state.menuMode))
        return nullptr;
    std::unique_ptr<QMenu> menu = BuildViewContextMenu(state, m_menuIcons, this);
    connect(menu.get(), &QMenu::triggered, this, [this](QAction* action) { RunMenuCommand(action->data().toInt()); });
    return menu;
}

void CPanePhotoDlg::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    ShowContextMenu(event->globalPos());
}

void CPanePhotoDlg::ShowContextMenu(const QPoint& global)
{
    if (std::unique_ptr<QMenu> menu = BuildContextMenu())
        PopUpMenu(std::move(menu), global);
}

void CPanePhotoDlg::RunMenuCommand(int command)
{
    if (command == kCmdSelectAllPhotos) {
        SelectAll();
        return;
    }
    m_paneHost.RunCommand(command);
}

void CPanePhotoDlg::SetOverlapPhotos(const std::vector<int>& ids)
{
    m_overlap->SetPhotos(ids);
    m_overlap->setVisible(m_overlap->Ids().size() >= 2);
    LayOut();
}

void CPanePhotoDlg::RemoveFromOverlap(const std::vector<int>& ids)
{
    if (!m_overlap->RemovePhotos(ids))
        HideOverlapStrip();
}

void CPanePhotoDlg::HideOverlapStrip()
{
    m_overlap->Clear();
    m_overlap->hide();
    LayOut();
}

}  // namespace app
