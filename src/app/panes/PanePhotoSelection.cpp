// The photo pane's selected rows: the project's selection shown and coloured, and the clicks, keys and
// moves of the active cell by which the user chooses rows.
#include <QApplication>
#include <algorithm>
#include <iterator>

#include "app/controls/GridPalette.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/doc/TavrelDoc.h"
#include "app/panes/PanePhotoDlg.h"

namespace app {
namespace {

const QColor& kWhite = GridPalette::kWhite;
const QColor& kSelectedRow = GridPalette::kYellow;

bool Sortable(int column)
{
    return column == kColMapNumber || column == kColShotTime || column == kColFileName ||
           column == kColSourceName;
}

}  // namespace

void CPanePhotoDlg::ColorSelection()
{
    const int n = int(m_document.GetProject().photos.photos.size());
    if (n == 0 || m_grid->Rows() != n)
        return;
    std::vector<int> now;
    for (int row : m_selection.Sorted())
        if (row >= 1 && row <= n && (now.empty() || now.back() != row))
            now.push_back(row);
    // Only the rows whose colour changes are painted: a click costs the rows it selected and let go.
    std::vector<int> gone, came;
    std::set_difference(m_colouredRows.begin(), m_colouredRows.end(), now.begin(), now.end(),
                        std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), m_colouredRows.begin(), m_colouredRows.end(),
                        std::back_inserter(came));
    const CSpread7U::PutBatch batch(*m_grid);
    PaintNumbers(gone, kWhite);
    PaintNumbers(came, kSelectedRow);
    m_colouredRows = std::move(now);
}

void CPanePhotoDlg::PaintNumbers(const std::vector<int>& rows, const QColor& colour)
{
    for (size_t k = 0; k < rows.size();) {
        size_t end = k + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        SetSpreadBlockBackColor(*m_grid, kColPhotoNumber, rows[k], kColMapNumber, rows[end - 1], colour);
        k = end;
    }
}

std::vector<int> CPanePhotoDlg::GetSelectedRows(bool sorted) const
{
    return sorted ? m_selection.Sorted() : m_selection.Rows();
}

void CPanePhotoDlg::SetSelectedPhotos(const std::vector<int>& rows)
{
    const std::vector<PhotoRecord>& photos = m_document.GetProject().photos.photos;
    std::vector<int> ids;
    ids.reserve(rows.size());
    for (const int row : rows)
        if (row >= 1 && row <= int(photos.size()))
            ids.push_back(photos[size_t(row - 1)].id);
    (void)m_document.SelectPhotos(ids);
    // The rows follow the change's notice; a change that was refused leaves them as the project has them.
    FollowSelection();
}

void CPanePhotoDlg::FollowSelection()
{
    std::vector<int> rows;
    for (const int index : m_document.GetProject().photos.SelectedIndexes())
        rows.push_back(index + 1);
    if (rows == m_selection.Rows())
        return;
    // A selection beyond the rows shown needs them filled first.
    if (m_fill.Pending() && !rows.empty() && *std::max_element(rows.begin(), rows.end()) > m_grid->Rows())
        SettleFill();
    m_selection.Set(rows);
    if (m_fill.Pending()) {
        // The rows are not yet the project's: the fill shows the selection.
        m_activeFromSelection = true;
        return;
    }
    PutActiveCellOnSelection();
    ColorSelection();
}

void CPanePhotoDlg::PutActiveCellOnSelection()
{
    const std::vector<int> rows = m_selection.Rows();
    if (rows.empty())
        m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
    else
        m_grid->SetActiveCell(std::max(1, m_grid->ActiveCol()), rows.front());
}

void CPanePhotoDlg::SelectionChangedByUser()
{
    // The rows the click left are shown at once and become the program's selection through the document;
    // a change that was refused puts the project's selection back.
    ColorSelection();
    SetSelectedPhotos(m_selection.Rows());
}

void CPanePhotoDlg::OnLeaveCell(int newCol, int newRow)
{
    Q_UNUSED(newCol);
    if (newRow <= 0)
        return;
    if (const int first = m_grid->DragStartRow()) {
        // A drag selects the rows from the one it began on to the one under the pointer.
        m_selection.SelectRange(first, newRow);
        m_activeMoved = false;
        HideOverlapStrip();
        SelectionChangedByUser();
        return;
    }
    const Qt::KeyboardModifiers keys = modifiers();
    m_selection.Toggle(newRow, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
    m_activeMoved = true;
    HideOverlapStrip();
    SelectionChangedByUser();
}

void CPanePhotoDlg::OnClick(int col, int row)
{
    if (row < 1) {
        m_activeMoved = false;
        if (Sortable(col))
            SortByColumn(col);
        return;
    }
    const Qt::KeyboardModifiers keys = modifiers();
    if ((keys & Qt::ShiftModifier) && m_activeMoved && !m_selection.Empty()) {
        m_selection.ExtendTo(row);
        SelectionChangedByUser();
    } else if (!m_activeMoved) {
        // A click on the cell that is already active.
        m_selection.Toggle(row, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
        HideOverlapStrip();
        SelectionChangedByUser();
    }
    m_activeMoved = false;
}

void CPanePhotoDlg::OnKeyDown(int* keyCode, int shift)
{
    if (!keyCode)
        return;
    const bool ctrlA = (*keyCode == 'A' && (shift & kCtrlBit));
    if (ctrlA)
        SelectAll();
}
}  // namespace app
