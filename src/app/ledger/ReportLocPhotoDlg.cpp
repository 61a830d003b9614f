// The photo ledger dialog: its map binding, the current row, the control states and the window's events.
// Its controls are made in ReportLocPhotoControls.cpp, the grid's fill and read-back are in
// ReportLocPhotoGrid.cpp, its following of changes made elsewhere in ReportLocPhotoFollow.cpp, the thumbnails
// and the preview in ReportLocPhotoPictures.cpp, the commands of its buttons, keys and menus in
// ReportLocPhotoCommands.cpp.
#include "app/ledger/ReportLocPhotoDlg.h"

#include <QCheckBox>
#include <QChildEvent>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

#include "app/WindowEnd.h"
#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "app/ledger/LedgerOrder.h"
#include "app/ledger/LedgerPreview.h"
#include "app/photos/SetNumberingIdDlg.h"
#include "model/Project.h"

namespace app {

QString LedgerTitle(const QString& mapName, int entries)
{
    return QStringLiteral("写真台帳 %1 (%2枚)").arg(mapName).arg(entries);
}

CReportLocPhotoDlg::CReportLocPhotoDlg(CTavrelDoc& doc, LedgerHost& host, const QString& templatePath,
                                       QWidget* parent)
    : QDialog(parent), m_doc(doc), m_host(host), m_templatePath(templatePath)
{
    setWindowTitle(QStringLiteral("写真台帳"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    (void)m_templates.Load(templatePath);
    BuildControls();
    FillGrid(true);
    SetCurrentRow(m_grid->Rows() > 0 ? 1 : 0);
    // The grid follows the entries and the photos whoever changed them, so that its rows are always the
    // map's: ↑ and ↓ swap the entries of the rows shown; its current row follows the selection. A change
    // of the maps themselves is the frame's to follow, which binds the ledger to the map then current.
    connect(&m_doc, &CTavrelDoc::ProjectChanged, this, [this](const ProjectNotice& notice) {
        const ProjectChanges kinds = notice.kinds;
        if (m_ownChange || kinds == kWholeProject || WindowEnded(this))
            return;
        if (!(kinds & ProjectChange::Maps) && (kinds & (ProjectChange::PlacedPhotos | ProjectChange::Photos)))
            FollowChange(notice);
        if (!m_rowSelectionInStep &&
            (kinds & (ProjectChange::Selection | ProjectChange::PlacedPhotos | ProjectChange::Photos)))
            FollowSelection();
    });
}

CReportLocPhotoDlg::~CReportLocPhotoDlg()
{
    // A cell editor still open goes first, while the dialog is whole: the grid's signals no longer reach
    // it, so that the editor's last commit (on closing, or when the window is hidden as it goes) cannot
    // call into a dialog being destroyed. Its text was read back by the close that came before, or is
    // dropped with the project it belonged to.
    disconnect(m_grid, nullptr, this, nullptr);
    if (m_grid->EditMode())
        m_grid->SetEditMode(false);
    if (m_numbering)
        delete m_numbering.data();
}

bool CReportLocPhotoDlg::Bound() const
{
    return m_mapIndex >= 0 && m_mapIndex < m_doc.GetProject().maps.Count();
}

const LocationMap* CReportLocPhotoDlg::Map() const
{
    return Bound() ? &m_doc.GetProject().maps.maps[size_t(m_mapIndex)] : nullptr;
}

void CReportLocPhotoDlg::SetLocationMap(int mapIndex)
{
    m_mapIndex = mapIndex;
    SetLedgerTitle();
    const bool webTiles = m_host.ViewMode() == DisplayMode::TileMap;
    const QStringList captions = LedgerDirectionCaptions(webTiles);
    for (int k = 0; k < 4; ++k)
        m_controls[kCtlDirection1 + k]->setText(captions[k]);
}

void CReportLocPhotoDlg::SetLedgerTitle()
{
    if (const LocationMap* map = Map())
        setWindowTitle(LedgerTitle(map->name, map->photos.Count()));
}

ProjectNotice CReportLocPhotoDlg::MapNotice(ProjectChanges kinds, std::vector<int> photoIds) const
{
    const LocationMap* map = Map();
    return ProjectNotice(kinds, std::move(photoIds), map ? std::vector<int>{map->id} : std::vector<int>());
}

int CReportLocPhotoDlg::CurrentPhotoId() const
{
    return m_ledger.HasRow(m_currentRow) ? m_ledger.Row(m_currentRow).photoId : -1;
}

bool CReportLocPhotoDlg::ChangeMap(const ProjectNotice& what,
                                   const std::function<bool(Project&, LocationMap&)>& edit)
{
    if (!Bound())
        return false;
    const QScopedValueRollback<bool> own(m_ownChange, true);
    const int index = m_mapIndex;
    return m_doc
        .Change(what,
                [&](Project& project) {
                    if (index < 0 || index >= project.maps.Count())
                        return false;
                    return edit(project, project.maps.maps[size_t(index)]);
                })
        .changed;
}

void CReportLocPhotoDlg::SetCurrentRow(int row)
{
    const int n = m_grid->Rows();
    m_currentRow = row > 0 && row <= n ? row : 0;
    {
        const QScopedValueRollback<bool> writing(m_writingCells, true);
        if (m_currentRow > 0)
            m_grid->SetActiveCell(std::max(1, m_grid->ActiveCol()), m_currentRow);
        else
            m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
    }
    ApplyColours();
    LoadPreviewPhoto(false);
    LoadVisibleThumbnails();
    if (!m_rowSelectionInStep) {
        // The selection the row makes is the ledger's own: its notice leaves the row where it is.
        const QScopedValueRollback<bool> choosing(m_rowSelectionInStep, true);
        m_host.CurrentRowChanged();
    }
    UpdateControls();
}

void CReportLocPhotoDlg::FollowRow(int row)
{
    if (row > 0 && row == m_currentRow)
        return;
    const QScopedValueRollback<bool> following(m_rowSelectionInStep, true);
    SetCurrentRow(row);
}

int CReportLocPhotoDlg::GetCurrentPhotoIndex() const
{
    const LocationMap* map = Map();
    if (!map || m_currentRow <= 0 || m_currentRow > map->photos.Count())
        return -1;
    return m_doc.GetProject().photos.IndexOfId(map->photos.entries[size_t(m_currentRow - 1)].photoId);
}

void CReportLocPhotoDlg::UpdateControls()
{
    const bool numbering = NumberingDialogShown();
    const bool mouseSort = m_lineSwitch;
    const bool normal = !numbering && !mouseSort;
    const int n = m_grid->Rows();
    const bool current = n > 0 && m_currentRow > 0;
    auto enable = [this](int id, bool on) { m_controls[id]->setEnabled(on); };
    enable(kCtlUp, normal && current && m_currentRow != 1);
    enable(kCtlDown, normal && current && m_currentRow != n);
    const bool rotation = static_cast<QCheckBox*>(m_controls[kCtlAllowRotation])->isChecked();
    enable(kCtlTurnLeft, rotation && current);
    enable(kCtlTurnRight, rotation && current);
    enable(kCtlFourByThree, current);
    enable(kCtlWholePicture, current);
    enable(kCtlRemove, normal && current);
    for (int id : {int(kCtlCommentCategory), int(kCtlHelp), int(kCtlExcel), int(kCtlDirection1),
                   int(kCtlDirection2), int(kCtlDirection3), int(kCtlDirection4)})
        enable(id, normal);
    enable(kCtlNumbering, true);
    enable(kCtlAllowRotation, true);
    for (int id : {int(kCtlClose), int(kCtlAllowDateEdit), int(kCtlMouseSort)})
        enable(id, !numbering);
    const bool lineMode = m_controls[kCtlMouseSort]->isEnabled() && mouseSort;
    enable(kCtlRunLineSort, lineMode);
    enable(kCtlContactWidth, lineMode);
}

bool CReportLocPhotoDlg::NumberingDialogShown() const
{
    return m_numbering && m_numbering->isVisible();
}

void CReportLocPhotoDlg::OnCurrentCellChanged(int row, int previousRow)
{
    if (m_writingCells || row <= 0 || row == previousRow || row == m_currentRow)
        return;
    m_preview->ResetZoom();
    SetCurrentRow(row);
    m_host.ClearOverlapStrip();
}

void CReportLocPhotoDlg::closeEvent(QCloseEvent* event)
{
    // The window is closed only through the frame ("閉じる").
    event->ignore();
    if (m_controls[kCtlClose]->isEnabled())
        OnClose();
}

void CReportLocPhotoDlg::reject()
{
    // Esc does not close the modeless ledger.
}

void CReportLocPhotoDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    WidenCommentColumn();
    LoadVisibleThumbnails();
}

bool CReportLocPhotoDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize) {
        WidenCommentColumn();
        LoadVisibleThumbnails();
    }
    // Cell editors are made as children of the viewport: their right clicks are watched.
    if (watched == m_grid->viewport() && event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    if (event->type() == QEvent::ContextMenu && watched->parent() == m_grid->viewport() &&
        OnEditorContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos()))
        return true;
    return QDialog::eventFilter(watched, event);
}
}  // namespace app
