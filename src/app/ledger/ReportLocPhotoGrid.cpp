// The photo ledger's grid: filled from the rows of its LedgerGrid, its cells' locks and colours, and the
// typed cells read back into the project.
#include <QCheckBox>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

#include "app/Prompts.h"
#include "app/WindowEnd.h"
#include "app/controls/GridPalette.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/doc/TavrelDoc.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/ledger/ReportLocPhotoLook.h"
#include "app/photos/SetNumberingIdDlg.h"
#include "app/photos/YearFirstDate.h"
#include "model/Project.h"

namespace app {
namespace {

using ledgerlook::kHeaders;

const QColor& kWhite = GridPalette::kWhite;
const QColor& kThumbColumn = GridPalette::kLightGrey;
const QColor& kNumberColumn = GridPalette::kCream;
const QColor& kCurrentNumber = GridPalette::kYellow;
const QColor& kLockedDate = GridPalette::kGrey;

}  // namespace

void CReportLocPhotoDlg::FillGrid(bool keepRow)
{
    const LocationMap* map = Map();
    m_workingNumbers.Follow(map ? map->id : -1, map ? map->photos : PlacedPhotoList());
    m_ledger.Fill(map, m_doc.GetProject().photos, m_workingNumbers);
    ShowRows(keepRow ? m_currentRow : 0);
}

void CReportLocPhotoDlg::ShowRows(int row)
{
    // Rebinding the renumbering dialog stores its fields, a change of the document the fill must not follow.
    const QScopedValueRollback<bool> own(m_ownChange, true);
    {
        const QScopedValueRollback<bool> writing(m_writingCells, true);
        ++m_fillCount;
        m_grid->SetPainting(false);
        const int count = m_ledger.Count();
        m_grid->SetRows(0);  // every picture and colour of the last fill goes
        m_grid->SetRows(count);
        m_grid->SetCol(kColWorkNumber);
        m_grid->SetColHidden(!NumberingDialogShown());
        for (int r = 1; r <= count; ++r)
            ShowRowTexts(r);
        ApplyDateLock();
        m_firstThumb = m_lastThumb = 0;
        m_currentRow = row > 0 && row <= count ? row : 0;
        if (m_currentRow > 0)
            m_grid->SetActiveCell(std::max(1, m_grid->ActiveCol()), m_currentRow);
        else
            m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
        ApplyColours();
        WidenCommentColumn();
        m_grid->SetPainting(true);
        m_grid->viewport()->update();
    }
    LoadVisibleThumbnails();
    if (m_numbering && m_numbering->isVisible()) {
        if (CSetNumberingIdDlg* numbering = m_host.RebindNumberingDialog(*this, *m_numbering, m_mapIndex))
            m_numbering = numbering;
    }
    UpdateControls();
}

void CReportLocPhotoDlg::ShowRowTexts(int row)
{
    // A locked row's date, time and comment are empty: its photo has gone.
    const LedgerRow& shown = m_ledger.Row(row);
    SetSpreadCellText(*m_grid, kColNumber, row, shown.number);
    SetSpreadCellText(*m_grid, kColWorkNumber, row, shown.shown.workNumber);
    SetSpreadCellText(*m_grid, kColDate, row, shown.shown.date);
    SetSpreadCellText(*m_grid, kColTime, row, shown.shown.time);
    SetSpreadCellText(*m_grid, kColComment, row, shown.shown.comment);
}

void CReportLocPhotoDlg::TakeCellTexts()
{
    if (m_grid->EditMode()) {
        // The editor's text goes into the cell and is read below. The change the commit announces is only
        // noted (the edit has ended and is written once the texts are taken, WriteEndedEdit): handled on
        // its own it would read the grid back and close the same editor a second time from inside its
        // own commit.
        const QScopedValueRollback<bool> closing(m_takingEditorText, true);
        m_grid->SetEditMode(false);
    }
    const int rows = std::min(m_grid->Rows(), m_ledger.Count());
    for (int r = 1; r <= rows; ++r) {
        LedgerRow& row = m_ledger.Row(r);
        row.shown.workNumber = GetSpreadCellText(*m_grid, kColWorkNumber, r);
        if (row.locked)
            continue;
        row.shown.date = GetSpreadCellText(*m_grid, kColDate, r);
        row.shown.time = GetSpreadCellText(*m_grid, kColTime, r);
        row.shown.comment = GetSpreadCellText(*m_grid, kColComment, r);
    }
}

// Columns 1 and 3 are never typed into; 2 and 6 are open on rows with a photo; 4 and 5 only while date
// editing is allowed. A row whose photo is gone keeps only its working number.
void CReportLocPhotoDlg::ApplyDateLock()
{
    const bool dates = static_cast<QCheckBox*>(m_controls[kCtlAllowDateEdit])->isChecked();
    for (int r = 1; r <= m_ledger.Count(); ++r) {
        const bool locked = m_ledger.Row(r).locked;
        for (int col = 1; col <= 6; ++col) {
            bool lock = locked || col == kColNumber || col == kColThumbnail;
            if (col == kColWorkNumber)
                lock = false;
            if (col == kColDate || col == kColTime)
                lock = lock || !dates;
            m_grid->SetCol(col);
            m_grid->SetRow(r);
            m_grid->SetLock(lock);
        }
    }
}

void CReportLocPhotoDlg::ApplyColours()
{
    const int n = m_grid->Rows();
    if (n == 0)
        return;
    const bool dates = static_cast<QCheckBox*>(m_controls[kCtlAllowDateEdit])->isChecked();
    SetSpreadBlockBackColor(*m_grid, 1, 1, 6, n, kWhite);
    SetSpreadBlockBackColor(*m_grid, kColThumbnail, 1, kColThumbnail, n, kThumbColumn);
    SetSpreadBlockBackColor(*m_grid, kColNumber, 1, kColNumber, n, kNumberColumn);
    if (m_currentRow > 0 && m_currentRow <= n)
        SetSpreadBlockBackColor(*m_grid, kColNumber, m_currentRow, kColNumber, m_currentRow, kCurrentNumber);
    if (!dates)
        SetSpreadBlockBackColor(*m_grid, kColDate, 1, kColTime, n, kNumberColumn);
    for (int r = 1; r <= n && r <= m_ledger.Count(); ++r)
        if (m_ledger.Row(r).locked)
            SetSpreadBlockBackColor(*m_grid, kColDate, r, kColTime, r, kLockedDate);
}

void CReportLocPhotoDlg::WidenCommentColumn()
{
    // The comment column takes the room the other visible columns leave, at least 13 characters.
    int used = 0;
    for (int col = 1; col <= 5; ++col)
        if (!m_grid->isColumnHidden(col - 1))
            used += m_grid->columnWidth(col - 1);
    const int least = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 13;
    m_grid->setColumnWidth(kColComment - 1, std::max(least, m_grid->viewport()->width() - 1 - used));
}

void CReportLocPhotoDlg::ReadGrid()
{
    if (!Bound() || m_writingCells)
        return;
    TakeCellTexts();
    m_endedEditUnwritten = false;  // written below
    const LedgerRefusal refused = m_ledger.RefuseUnreadTimes();
    for (const int r : refused.rows) {
        SetSpreadCellText(*m_grid, kColDate, r, m_ledger.Row(r).shown.date);
        SetSpreadCellText(*m_grid, kColTime, r, m_ledger.Row(r).shown.time);
    }
    if (refused.date)
        Warn(this, UnreadDateMessage(QStringLiteral("撮影日")));
    if (refused.time)
        Warn(this, UnreadTimeMessage());
    // Closed, or its project replaced, while the message was up: what it holds belongs to no project now.
    if ((refused.date || refused.time) && (WindowEnded(this) || !Bound()))
        return;
    if (!m_ledger.HasEdits())
        return;
    m_ledger.WriteWorkingNumbers(*Map(), m_workingNumbers);
    const std::vector<int> edited = m_ledger.EditedPhotos();
    if (!edited.empty()) {
        // A date or time is the photo's own, shown on every map that holds it: the change then names
        // the photos only; a comment is this map's.
        ProjectNotice what = m_ledger.HasPhotoEdits()
                                 ? ProjectNotice(ProjectChange::Photos | ProjectChange::PlacedPhotos, edited)
                                 : MapNotice(ProjectChange::PlacedPhotos, edited);
        // Dates, times and comments: texts that neither the view nor a map's thumbnail draws.
        what.fields = PhotoField::Text;
        (void)ChangeMap(
            what, [this](Project& project, LocationMap& map) { return m_ledger.WriteInto(project, map); });
    }
    m_ledger.Settle();
}

void CReportLocPhotoDlg::WriteEndedEdit()
{
    if (std::exchange(m_endedEditUnwritten, false))
        ReadGrid();
}

void CReportLocPhotoDlg::UpdateSortMarks(bool reset)
{
    for (int col = 1; col <= 6; ++col)
        SetSpreadCellText(*m_grid, col, kSpreadHeader, kHeaders[col - 1]);
    if (reset) {
        m_sortedColumn = 0;
        m_ascending = true;
        return;
    }
    if (m_sortedColumn <= 0)
        return;
    const QString mark = m_ascending ? QStringLiteral("\n▲") : QStringLiteral("\n▼");
    SetSpreadCellText(*m_grid, m_sortedColumn, kSpreadHeader, kHeaders[m_sortedColumn - 1] + mark);
    if (m_sortedColumn == kColDate || m_sortedColumn == kColTime) {
        const int other = m_sortedColumn == kColDate ? kColTime : kColDate;
        SetSpreadCellText(*m_grid, other, kSpreadHeader, kHeaders[other - 1] + mark);
    }
}
}  // namespace app
