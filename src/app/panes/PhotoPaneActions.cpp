// The photo pane's buttons, right-button menus, help, select-all, list select and the overlap strip.
#include <QContextMenuEvent>
#include <QMenu>
#include <algorithm>

#include "app/controls/ExpButton.h"
#include "app/controls/RefPictureDialogs.h"
#include "app/controls/SpreadGrid.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/panes/OverlapStrip.h"
#include "app/panes/PhotoPane.h"
#include "app/panes/PaneHost.h"
#include "app/thumbs/ListSelect.h"

namespace app {
namespace {

constexpr int kButtonRowHeight = 26;
constexpr int kOverlapHeight = 120;

// One button of the pane's row: the id that BuildButtons stores as the "controlId" property and
// Button looks up, the tooltip text, which also serves as the accessible name, and its bitmaps.
struct ButtonLook
{
    int id;
    const char* tooltip;
    int normal, pressed, disabled;  // bitmap ids; 0 for none
};

// The visible row, left to right.
const ButtonLook kButtonLooks[] = {
    {kButtonListSelect, "一覧選択", 8083, 8083, 8082},
    {kButtonDelete, "削除", 8081, 8079, 8080},
    {kButtonExcelList, "撮影写真リスト出力(Excel)", 8073, 8071, 8072},
    {kButtonWriteExif, "Exif一括書込", 8084, 8084, 8085},
    {kButtonHelp, "撮影写真一覧ヘルプ", 371, 370, 0},
};

}  // namespace

// Makes one button for each entry of kButtonLooks, in the table's order, which is also the order
// LayOut places them in. The connects look buttons up with Button, so they must come after the
// loop. An entry whose disabled bitmap is 0 gets only a normal and a pressed picture. The menu
// icons are loaded once here and reused by every BuildContextMenu.
void CPanePhotoDlg::BuildButtons()
{
    for (const ButtonLook& look : kButtonLooks) {
        auto* button = new CExpButton(this);
        button->setObjectName(QStringLiteral("PhotoPaneButton%1").arg(look.id));
        button->setProperty("controlId", look.id);
        button->setToolTip(QString::fromUtf8(look.tooltip));
        button->setAccessibleName(QString::fromUtf8(look.tooltip));  // the button shows only its picture
        if (look.disabled)
            button->SetBitmapsWithDisabled(look.normal, look.pressed, look.disabled);
        else
            button->SetBitmaps(look.normal, look.pressed, false);
        m_buttons.push_back(button);
    }
    connect(Button(kButtonListSelect), &CExpButton::clicked, this, &CPanePhotoDlg::ListSelect);
    connect(Button(kButtonDelete), &CExpButton::clicked, this, [this] {
        m_paneHost.RunCommand(kCmdDeletePhotos);
    });
    connect(Button(kButtonExcelList), &CExpButton::clicked, this, [this] {
        m_paneHost.ExportPhotoList(this);
    });
    connect(Button(kButtonWriteExif), &CExpButton::clicked, this, [this] {
        m_paneHost.RunCommand(kCmdWriteExif);
    });
    connect(Button(kButtonHelp), &CExpButton::clicked, this, &CPanePhotoDlg::ShowHelp);
    m_menuIcons = LoadMenuIcons();
}

// Searches linearly on the "controlId" property and returns nullptr for an unknown id.
// UpdateControls and BuildButtons dereference the result without a check, so their ids must be in
// kButtonLooks and BuildButtons must have run first.
CExpButton* CPanePhotoDlg::Button(int id) const
{
    for (CExpButton* button : m_buttons)
        if (button->property("controlId").toInt() == id)
            return button;
    return nullptr;
}

// Keeps an 8-pixel margin on the left and right, and places each button 40 pixels wide at a
// 44-pixel pitch. For example, with a height of 400 and the strip shown, the grid starts at 8 + 26
// = 34 and is 400 − 34 − 8 − 120 = 238 high, and the strip starts at 272. When the strip is
// hidden, the grid takes those 120 pixels back.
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
}

// Gives the first y below every button, or 0 when there are no buttons. A button at y 6 and 22
// high has bottom() 27, so the result is 28.
int CPanePhotoDlg::ButtonRowBottom() const
{
    int bottom = 0;
    for (const CExpButton* button : m_buttons)
        bottom = std::max(bottom, button->geometry().bottom() + 1);
    return bottom;
}

void CPanePhotoDlg::UpdateControls()
{
    const UiState state = m_paneHost.State();
    // While the site map dialog is up, the whole pane, grid included, is disabled and no button
    // state is touched.
    if (state.siteMapDialogVisible) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    const int rows = m_grid->Rows();
    // Drops selected rows beyond the grid before the Delete button checks whether the selection is
    // empty.
    m_selection.Prune(rows);
    const bool any = rows > 0;
    Button(kButtonDelete)->setEnabled(any && !m_selection.Empty());
    Button(kButtonListSelect)->setEnabled(any);
    Button(kButtonExcelList)->setEnabled(any);
    Button(kButtonWriteExif)->setEnabled(any);
    update();
}

void CPanePhotoDlg::SelectAll()
{
    m_selection.SelectRange(1, m_grid->Rows());
    m_selection.Prune(m_grid->Rows());  // an empty list selects nothing
    SelectionChangedByUser();
}

void CPanePhotoDlg::ShowHelp()
{
    CRefCommonTabDlg help(this);
    help.SetTitle(QStringLiteral("ヘルプ"));
    help.showOk = false;
    help.AddPage(397, QStringLiteral("並べ替え"));
    help.AddPage(404, QStringLiteral("位置がない時"));
    help.exec();
}

// Selection rows are 1-based, so row r names photos[r − 1], and rows outside the list are skipped.
void CPanePhotoDlg::ListSelect()
{
    const int mapIndex = m_paneHost.CurrentMapIndex();
    m_paneHost.HideModelessDialogs();
    const std::vector<PhotoRecord>& photos = m_document.GetProject().photos.photos;
    std::vector<std::int32_t> ids;
    for (int row : m_selection.Rows())
        if (row >= 1 && row <= int(photos.size()))
            ids.push_back(photos[size_t(row - 1)].id);
    const ListSelectOutcome outcome = RunListSelect(
        m_document, mapIndex, ids, this,
        [this](const PhotoList& list, QWidget* caller) { m_paneHost.ExportPhotoSet(list, caller); },
        runPhotoWall);
    if (!outcome.accepted)
        return;
    // After a deletion, the list is refilled before the results are mapped back to rows, because
    // the indexes shift. The overlap strip is hidden when RemovePhotos reports nothing left.
    if (outcome.deleted > 0) {
        FillList();
        // The strip lists no photo that is gone.
        std::vector<int> gone;
        for (int id : m_overlap->Ids())
            if (m_document.GetProject().photos.IndexOfId(id) < 0)
                gone.push_back(id);
        RemoveFromOverlap(gone);
        m_paneHost.AfterPhotosDeleted();
    }
    std::vector<int> rows;
    // Ids that no longer exist are skipped, and found indexes become 1-based rows. For example,
    // index 4 becomes row 5.
    for (std::int32_t id : outcome.selectedIds) {
        const int index = m_document.GetProject().photos.IndexOfId(id);
        if (index >= 0)
            rows.push_back(index + 1);
    }
    SetSelectedPhotos(rows);
    m_paneHost.SendMessage(kMsgPhotoSelectionChanged, 0, 0);
}

std::unique_ptr<QMenu> CPanePhotoDlg::BuildContextMenu()
{
    // Returns no menu while the pane is disabled or the view mode is outside 0 to 3, so
    // contextMenuEvent shows nothing.
    if (!isEnabled() || m_viewMode < 0 || m_viewMode > 3)
        return nullptr;
    const UiState frame = m_paneHost.State();
    ViewMenuState state;
    state.photoPane = true;
    state.menuMode = m_viewMode;
    state.viewMode = m_viewMode;
    state.trackDialogVisible = frame.trackDialogVisible;
    state.ledgerDialogOpen = frame.ledgerDialogExists;
    state.numberKind = m_numberKind;
    const std::vector<PhotoRecord>& photos = m_document.GetProject().photos.photos;
    std::vector<int> ids;
    for (int row : m_selection.Rows())
        ids.push_back(row >= 1 && row <= int(photos.size()) ? photos[size_t(row - 1)].id : -1);
    FillMenuState(state, m_document.GetProject(), m_paneHost.CurrentMapIndex(), ids);
    std::unique_ptr<QMenu> menu = BuildViewContextMenu(state, m_menuIcons, this);
    // Each action carries its command id in data(), and RunMenuCommand receives it.
    connect(menu.get(), &QMenu::triggered, this, [this](QAction* action) { RunMenuCommand(action->data().toInt()); });
    return menu;
}

void CPanePhotoDlg::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (const std::unique_ptr<QMenu> menu = BuildContextMenu())
        menu->exec(event->globalPos());
}

// Checks in this order: select-all is handled in the pane, a command that maps to a sort message
// goes out as that message, and every other command goes to the host.
void CPanePhotoDlg::RunMenuCommand(int command)
{
    if (command == kCmdSelectAllPhotos) {
        SelectAll();
        return;
    }
    if (const int message = SortMessageOfCommand(command)) {
        m_paneHost.SendMessage(message, 0, 0);
        return;
    }
    m_paneHost.RunCommand(command);
}

void CPanePhotoDlg::SetOverlapPhotos(const std::vector<int>& ids)
{
    m_overlap->SetPhotos(ids);
    // The strip shows only while it holds two or more ids, and LayOut then resizes the grid around
    // it.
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
