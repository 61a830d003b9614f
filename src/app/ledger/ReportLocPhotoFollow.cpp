// The photo ledger follows a change made elsewhere: the rows of the photos a notice names, the whole grid
// when the map's entries changed, and the current row on the selection.
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "model/Project.h"

namespace app {

void CReportLocPhotoDlg::ShowRefilled(const std::vector<int>& idsBefore, int shownPhotoId, int keptRow)
{
    SetLedgerTitle();
    ShowRows(0);
    const int row = m_ledger.RowOfPhoto(shownPhotoId);
    FollowRow(row > 0 ? row : std::min(keptRow, m_ledger.Count()));
    // Reordered elsewhere: the header no longer shows how the rows are sorted.
    if (m_ledger.PhotoIds() != idsBefore)
        UpdateSortMarks(true);
}

void CReportLocPhotoDlg::FollowChange(const ProjectNotice& notice)
{
    const LocationMap* map = Map();
    if (!map || m_writingCells)
        return;
    // Placed photos changed on other maps only: this ledger's entries are as they were.
    if (!(notice.kinds & ProjectChange::Photos) && !notice.MayTouchMap(map->id))
        return;
    TakeCellTexts();
    const std::vector<int> before = m_ledger.PhotoIds();
    const int shownId = CurrentPhotoId();
    const int keptRow = m_currentRow;
    m_workingNumbers.Follow(map->id, map->photos);
    const LedgerFollow follow = m_ledger.Follow(map, m_doc.GetProject().photos, m_workingNumbers, notice);
    // An edit the user ended while the rows were taken is written once they follow the change.
    const auto written = qScopeGuard([this] { WriteEndedEdit(); });
    if (follow.refilled) {
        ShowRefilled(before, shownId, keptRow);
        return;
    }
    if (follow.updated.empty())
        return;
    {
        const QScopedValueRollback<bool> writing(m_writingCells, true);
        for (const int r : follow.updated)
            ShowRowTexts(r);
    }
    ApplyDateLock();
    ApplyColours();
    // A photo's own change (a turn) may have made its thumbnail and its preview anew.
    if (notice.kinds & ProjectChange::Photos) {
        m_grid->SetPainting(false);
        for (const int r : follow.updated)
            if (m_firstThumb > 0 && r >= m_firstThumb && r <= m_lastThumb)
                LoadThumbnail(r, true);
        m_grid->SetPainting(true);
    }
    if (std::find(follow.updated.begin(), follow.updated.end(), m_currentRow) != follow.updated.end())
        LoadPreviewPhoto(false);
}

void CReportLocPhotoDlg::FollowSelection()
{
    const LocationMap* map = Map();
    if (!map)
        return;
    int row = -1;
    for (const std::int32_t id : m_doc.GetProject().photos.SelectedIds()) {
        const int placed = map->photos.IndexOfPhoto(id);
        if (placed >= 0) {
            row = placed + 1;
            break;
        }
    }
    FollowRow(row);
}
}  // namespace app
