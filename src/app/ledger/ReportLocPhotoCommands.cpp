// The photo ledger's commands: moves and sorts, comments and keys of the grid, removal, numbering,
// the photo's turn, closing.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/WindowEnd.h"
#include "app/controls/PopupMenu.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/doc/TavrelDoc.h"
#include "app/ledger/CropFrame.h"
#include "app/ledger/LedgerOrder.h"
#include "app/ledger/LedgerPreview.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/photos/SetNumberingIdDlg.h"
#include "fe/img/PictureReader.h"
#include "model/Project.h"
#include "model/ProjectTexts.h"

namespace app {
namespace {

// The stored photo's size in pixels; the size of the stand-in picture when the file cannot be read.
QSize StoredPhotoSize(const Project& project, const PhotoRecord& photo)
{
    const QSize size = fe::img::PictureReader(project.PhotoFolder() + photo.FileName())->size();
    return size.isValid() ? size : QSize(6000, 4000);
}

}  // namespace

void CReportLocPhotoDlg::ReorderAndRefill(ProjectChanges kinds,
                                          const std::function<void(Project&, LocationMap&)>& sort)
{
    ReadGrid();
    (void)ChangeMap(MapNotice(kinds), [&](Project& project, LocationMap& map) {
        sort(project, map);
        return true;
    });
}

void CReportLocPhotoDlg::MoveCurrent(bool up)
{
    const LocationMap* map = Map();
    const int r = m_currentRow;
    if (!map || r <= 0 || (up && r < 2) || (!up && r >= map->photos.Count()))
        return;
    const int a = up ? r - 2 : r - 1;
    ReorderAndRefill(ProjectChange::PlacedPhotos, [a](Project&, LocationMap& m) {
        std::swap(m.photos.entries[size_t(a)], m.photos.entries[size_t(a + 1)]);
    });
    FillGrid(false);
    SetCurrentRow(up ? r - 1 : r + 1);
    UpdateSortMarks(true);
}

void CReportLocPhotoDlg::OrderByDirection(int direction)
{
    if (!Bound())
        return;
    const bool webTiles = m_host.ViewMode() == DisplayMode::TileMap;
    ReorderAndRefill(ProjectChange::PlacedPhotos, [&](Project& project, LocationMap& map) {
        SortLedgerByDirection(map.photos, project.photos, direction, webTiles);
    });
    FillGrid(true);
    SetCurrentRow(m_currentRow);
    UpdateSortMarks(true);
}

void CReportLocPhotoDlg::OnHeaderClicked(int col)
{
    if (!Bound() || (col != kColNumber && col != kColDate && col != kColTime))
        return;
    m_ascending = !m_ascending;
    m_sortedColumn = col;
    UpdateSortMarks(false);
    const int currentPhoto = CurrentPhotoId();
    const bool ascending = m_ascending;
    ReorderAndRefill(ProjectChange::PlacedPhotos, [col, ascending](Project& project, LocationMap& map) {
        if (col == kColNumber)
            map.photos.SortByNumberText(ascending);
        else
            map.photos.SortByShotTime(project.photos, ascending);
    });
    FillGrid(false);
    const LocationMap* map = Map();
    SetCurrentRow(map && currentPhoto >= 0 ? map->photos.IndexOfPhoto(currentPhoto) + 1 : 0);
}

void CReportLocPhotoDlg::SortAlongLine()
{
    if (!Bound())
        return;
    LocationMap::LineSortOutcome moved;
    ReorderAndRefill(ProjectChange::PlacedPhotos, [&](Project& project, LocationMap& map) {
        moved = m_host.SortAlongLine(map, project.photos);
    });
    FillGrid(true);
    SetCurrentRow(m_currentRow);
    UpdateSortMarks(true);
    // The photos near the line stand together now, perhaps far from the rows in view: their rows are brought
    // into view and named.
    const int first = moved.first + 1, last = moved.first + moved.count;
    if (moved.count > 0 && first <= m_grid->Rows() &&
        !(m_grid->IsCellInView(-1, first, false) &&
          m_grid->IsCellInView(-1, std::min(last, m_grid->Rows()), false)))
        m_grid->SetTopRow(first);
    m_host.ShowStatusText(LineSortStatusText(moved.count, first));
}

void CReportLocPhotoDlg::OnCellChanged(int, int)
{
    // What the edit changed reaches the photo list and the photo properties through the notice.
    if (m_takingEditorText) {
        m_endedEditUnwritten = true;
        return;
    }
    if (m_writingCells)
        return;
    ReadGrid();
}

void CReportLocPhotoDlg::OnRightClick(int col, int row, const QPoint& global)
{
    if (row <= 0 || row > m_grid->Rows())
        return;
    if (row != m_currentRow || col != m_grid->ActiveCol()) {
        {
            const QScopedValueRollback<bool> writing(m_writingCells, true);
            m_grid->SetActiveCell(col, row);
        }
        m_preview->ResetZoom();
        SetCurrentRow(row);
        m_host.ClearOverlapStrip();
    }
    if (col != kColComment)
        return;
    // The menu shows without a loop of its own: the ledger may close while it is up, taking the menu with it.
    if (std::unique_ptr<QMenu> menu = MakeTemplateMenu()) {
        m_grid->SetEditMode(true);
        PopUpMenu(std::move(menu), global);
    } else if (std::unique_ptr<QMenu> none = MakeNoTemplatesMenu()) {
        PopUpMenu(std::move(none), global);
    }
}

bool CReportLocPhotoDlg::OnEditorContextMenu(const QPoint& global)
{
    // The comment cell's editor offers the templates in place of the edit menu, or says there are none.
    if (m_grid->ActiveCol() != kColComment)
        return false;
    std::unique_ptr<QMenu> menu = MakeTemplateMenu();
    if (!menu)
        menu = MakeNoTemplatesMenu();
    if (!menu)
        return false;
    // Without a loop of its own, as the grid's menu: a template chosen closes the editor from the menu's
    // triggered signal, once the editor's own event is over.
    PopUpMenu(std::move(menu), global);
    return true;
}

void CReportLocPhotoDlg::SetCommentCategory(int category)
{
    m_category = category;
    const bool valid = category >= 0 && category < int(m_templates.categories.size());
    m_categoryLabel->setText(valid ? m_templates.categories[size_t(category)].name : QString());
}

void CReportLocPhotoDlg::ChooseCommentCategory()
{
    // The templates may have been edited since the ledger opened: the picker and the menu offer the
    // file as it is now.
    CommentTemplateSet current;
    (void)current.Load(m_templatePath);
    m_templates = current;
    const int chosen = m_host.ChooseCommentCategory(this, m_templatePath, m_category);
    if (WindowEnded(this))
        return;
    SetCommentCategory(chosen >= 0 ? chosen : m_category);
}

std::unique_ptr<QMenu> CReportLocPhotoDlg::MakeTemplateMenu()
{
    if (m_currentRow <= 0 || m_grid->ActiveCol() != kColComment || m_category < 0 ||
        m_category >= int(m_templates.categories.size()) || m_ledger.Row(m_currentRow).locked)
        return nullptr;
    const QStringList& lines = m_templates.categories[size_t(m_category)].lines;
    if (lines.size() < 2)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    for (int i = 0; i < lines.size(); ++i) {
        QAction* action = menu->addAction(lines[i]);
        action->setData(33608 + i);
        connect(action, &QAction::triggered, this, [this, i] { ApplyCommentTemplate(i); });
    }
    return menu;
}

std::unique_ptr<QMenu> CReportLocPhotoDlg::MakeNoTemplatesMenu()
{
    if (m_currentRow <= 0 || m_grid->ActiveCol() != kColComment || m_ledger.Row(m_currentRow).locked)
        return nullptr;
    // The file as it is now: templates made since the ledger opened count.
    CommentTemplateSet current;
    (void)current.Load(m_templatePath);
    if (!current.categories.empty())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("NoCommentTemplates"));
    QAction* none =
        menu->addAction(QStringLiteral("コメント定型文がありません（設定 → コメント定型文編集...）"));
    none->setEnabled(false);
    return menu;
}

void CReportLocPhotoDlg::ApplyCommentTemplate(int index)
{
    if (m_currentRow <= 0 || m_category < 0 || m_category >= int(m_templates.categories.size()))
        return;
    const QStringList& lines = m_templates.categories[size_t(m_category)].lines;
    if (index < 0 || index >= lines.size() || m_ledger.Row(m_currentRow).locked)
        return;
    if (m_grid->EditMode())
        m_grid->SetEditMode(false);
    const QString comment =
        AppendCommentTemplate(GetSpreadCellText(*m_grid, kColComment, m_currentRow), lines[index]);
    if (comment.size() > kMaxStoredTextUnits) {
        ShowMessage(this,
                    TextLimitMessage(LedgerFieldName(kColComment, m_currentRow)) +
                        QStringLiteral("\nコメント定型文を加えると超えるため、加えませんでした。"),
                    kProductName, PromptIcon::Warning);
        return;
    }
    SetSpreadCellText(*m_grid, kColComment, m_currentRow, comment);
    ReadGrid();
}

QString CReportLocPhotoDlg::LedgerFieldName(int col, int row) const
{
    const QString number = m_ledger.HasRow(row) ? m_ledger.Row(row).number : QString();
    if (col == kColWorkNumber)
        return QStringLiteral("写真 %1 の変更後番号").arg(number);
    return QStringLiteral("写真 %1 のコメント").arg(number);
}

void CReportLocPhotoDlg::OnKeyDown(int* keyCode, int shift)
{
    if (*keyCode == kKeyDelete && !m_grid->EditMode()) {
        // Of the editable columns, only those that begin or end the block are emptied.
        const CSpread7U::Block block = m_grid->SelectedBlock();
        const int first = std::min(block.col, block.col2), last = std::max(block.col, block.col2);
        const int top = std::min(block.row, block.row2), bottom = std::max(block.row, block.row2);
        if (top <= 0)
            return;
        for (int col : {int(kColWorkNumber), int(kColDate), int(kColTime), int(kColComment)})
            if (col == first || col == last)
                ClearSpreadUnlockedCells(*m_grid, col, top, col, bottom);
        ReadGrid();
        *keyCode = 0;
        return;
    }
    if (*keyCode == 'V' && (shift & kCtrlBit) && m_grid->ActiveCol() == kColComment) {
        const int row = m_grid->ActiveRow();
        if (!m_ledger.HasRow(row) || m_ledger.Row(row).locked)
            return;
        *keyCode = 0;
        const QString pasted = QGuiApplication::clipboard()->text();
        if (pasted.size() > kMaxStoredTextUnits) {
            ShowMessage(this,
                        TextLimitMessage(LedgerFieldName(kColComment, row)) +
                            QStringLiteral("\n貼り付ける文字列が長すぎるため、貼り付けませんでした。"),
                        kProductName, PromptIcon::Warning);
            return;
        }
        // The pasted text stays in the cell until the next read-back.
        SetSpreadCellText(*m_grid, kColComment, row, pasted);
    }
}

void CReportLocPhotoDlg::RemoveCurrentPhoto()
{
    if (m_currentRow <= 0 || !Bound())
        return;
    const PromptAnswer answer = ShowMessage(this, QStringLiteral("位置図から選択写真を外しますか?"),
                                            kProductName, PromptIcon::Question, PromptButtons::OkCancel);
    // The ledger may have been closed, or its project replaced, while the question was up.
    if (WindowEnded(this) || answer != PromptAnswer::Ok || !Bound())
        return;
    ReadGrid();
    const int photoId = CurrentPhotoId();
    if (photoId < 0)
        return;
    // The current row's photo goes off the ledger's map and no photo stays selected. The change is not
    // the ledger's own: its rows and current row follow the notice as they follow a removal made elsewhere.
    const int index = m_mapIndex;
    const ProjectChanges kinds = ProjectChanges(ProjectChange::PlacedPhotos) | ProjectChange::Selection;
    const bool removed = m_doc
                             .Change(MapNotice(kinds, {photoId}),
                                     [index, photoId](Project& project) {
                                         if (!project.maps.IsValidIndex(index))
                                             return false;
                                         PlacedPhotoList& placed = project.maps.maps[size_t(index)].photos;
                                         const int at = placed.IndexOfPhoto(photoId);
                                         if (at < 0)
                                             return false;
                                         placed.entries.erase(placed.entries.begin() + at);
                                         project.photos.ClearSelection();
                                         return true;
                                     })
                             .changed;
    if (removed)
        m_host.TakenOffMap(photoId);
}

void CReportLocPhotoDlg::OpenNumberingDialog()
{
    ReadGrid();
    if (!Bound())
        return;
    if (!m_numbering) {
        m_numbering = m_host.MakeNumberingDialog(*this, m_mapIndex);
        if (!m_numbering)
            return;
        m_numbering->setWindowTitle(QStringLiteral("番号付番"));
    }
    const QSize size = m_numbering->frameGeometry().size();
    if (m_numberingRect.width() > 10 && m_numberingRect.height() > 10) {
        m_numbering->move(m_numberingRect.topLeft());
    } else {
        const QRect own = frameGeometry();
        const QScreen* screen = this->screen();
        const int desktopRight = screen ? screen->availableGeometry().right() : own.right() + size.width();
        const int x = desktopRight < own.right() + size.width()
                          ? own.left() - size.width()
                          : own.left() + m_controls[kCtlAllowDateEdit]->pos().x() + 70;
        m_numbering->move(x, own.top() + (own.height() - size.height()) / 2);
    }
    m_numbering->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_numbering->show();
    FillGrid(true);
    UpdateControls();
    m_host.SortLineChanged();
}

void CReportLocPhotoDlg::NumberSerially()
{
    ReadGrid();
    const CSpread7U::Block block = m_grid->SelectedBlock();
    const int top = std::min(block.row, block.row2), bottom = std::max(block.row, block.row2);
    if (const LocationMap* map = Map()) {
        m_workingNumbers.Follow(map->id, map->photos);
        if (top >= 1 && bottom > top)
            m_workingNumbers.NumberEntries(map->photos, top - 1, bottom - 1);
        else
            m_workingNumbers.AssignDisplayNumbers(map->photos);
    }
    FillGrid(true);
}

void CReportLocPhotoDlg::ApplyNewNumbers()
{
    ReadGrid();
    (void)ChangeMap(MapNotice(ProjectChange::PlacedPhotos), [this](Project&, LocationMap& map) {
        m_workingNumbers.Follow(map.id, map.photos);
        m_workingNumbers.ApplyTo(map.photos);
        return true;
    });
    // The photo list's number columns and the view follow the change's notice.
    FillGrid(true);
    m_host.ClearOverlapStrip();
}

bool CReportLocPhotoDlg::HasNewNumbers() const
{
    const LocationMap* map = Map();
    return map && m_workingNumbers.AnyIn(map->photos);
}

void CReportLocPhotoDlg::ClearNewNumbers()
{
    ReadGrid();
    m_workingNumbers.ClearDisplayNumbers();
    FillGrid(true);
}

void CReportLocPhotoDlg::CloseNumberingDialog()
{
    if (!NumberingDialogShown())
        return;
    m_numberingRect = m_numbering->frameGeometry();
    CSetNumberingIdDlg* numbering = m_numbering;
    m_numbering = nullptr;
    // The numbering dialog may be on the stack (its own button): it goes once its event is handled.
    numbering->hide();
    numbering->deleteLater();
    FillGrid(true);
    UpdateControls();
    m_host.SortLineChanged();
}

void CReportLocPhotoDlg::TurnPhoto(bool left)
{
    const int index = GetCurrentPhotoIndex();
    if (index >= 0) {
        ReadGrid();
        const std::int32_t photoId = m_doc.GetProject().photos.photos[size_t(index)].id;
        const ProjectNotice turned(ProjectChange::Photos | ProjectChange::PlacedPhotos, {photoId});
        (void)ChangeMap(turned, [&](Project& project, LocationMap&) {
            PhotoRecord* photo = project.photos.Find(photoId);
            if (!photo)
                return false;
            photo->rotation =
                left ? RotationTurnedLeft(photo->rotation) : RotationTurnedRight(photo->rotation);
            QSize size = StoredPhotoSize(project, *photo);
            if (photo->rotation == 90 || photo->rotation == 270)
                size.transpose();
            // The turn is shared by every map: each frame on the photo starts again as the whole picture.
            const Rect2 whole = WholePictureFrame(size.width(), size.height());
            for (std::vector<LocationMap>* maps : {&project.maps.maps, &project.siteMaps.maps})
                for (LocationMap& map : *maps)
                    if (PlacedPhoto* entry = map.photos.FindByPhotoId(photoId))
                        entry->frame = whole;
            (void)project.RemakeThumbnails(project.photos.IndexOfId(photoId));
            return true;
        });
    }
    m_firstThumb = m_lastThumb = 0;
    LoadVisibleThumbnails();
    LoadPreviewPhoto(index < 0);
}

void CReportLocPhotoDlg::OnClose()
{
    ReadGrid();
    if (m_lineSwitch)
        static_cast<QCheckBox*>(m_controls[kCtlMouseSort])->setChecked(false);  // tells the view
    m_host.CloseRequested();
}

void CReportLocPhotoDlg::EditContactWidth()
{
    if (Bound())
        m_host.EditContactWidth(this, m_mapIndex);
}

}  // namespace app
