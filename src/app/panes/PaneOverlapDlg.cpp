/*
 * Keeps a one-column grid of photo ids whose numbers follow the view's label kind, and turns the
 * row chosen in it into the frame's photo selection. SetPhotos and RemovePhotos change m_ids, and
 * both empty the strip when fewer than two ids remain. WriteRows writes one row per id. The grid's
 * active row is the chosen photo: SelectRow sets it and sends kMsgSelectPhoto with that photo's
 * id, and ColorRows paints it yellow after every change.
 */
#include "app/panes/PaneOverlapDlg.h"

#include <QHeaderView>
#include <algorithm>

#include "app/controls/GridPalette.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/panes/PaneHost.h"

namespace app {

CPaneOverlapDlg::CPaneOverlapDlg(CTavrelDoc& document, PaneHost& host, QWidget* parent)
    : QWidget(parent), m_paneHost(host), m_document(document)
{
    setObjectName(QStringLiteral("OverlapStrip"));
    m_grid = new CSpread7U(this);
    m_grid->setObjectName(QStringLiteral("OverlapGrid"));
    m_grid->SetCols(1);
    // The numbers only show which photo a row stands for; a press chooses that photo, and a drag over the
    // rows that follows chooses none of them. The strip colours the chosen row itself.
    m_grid->SetCol(1);
    m_grid->SetColKind(SpreadCellKind::Display);
    m_grid->SetOwnSelection(false);
    m_grid->SetDragMovesActiveCell(false);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // A press or key that moves the active cell to row `newRow` chooses that photo; moves to the
    // header row (0 or below) are passed over.
    connect(m_grid, &CSpread7U::LeaveCell, this, [this](int, int, int, int newRow, bool*) {
        if (newRow > 0)
            SelectRow(newRow);
    });
}

void CPaneOverlapDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(rect());
    // The one column always spans the strip.
    m_grid->setColumnWidth(0, std::max(0, m_grid->viewport()->width()));
}

void CPaneOverlapDlg::SetLabelKind(DisplayMode viewMode, int numberKind)
{
    m_viewMode = viewMode;
    m_numberKind = numberKind;
    UpdateNumberColumn();
}

void CPaneOverlapDlg::SetPhotos(const std::vector<int>& ids)
{
    // Emptied before the size check, so that a list of fewer than two ids is not left showing the
    // earlier one.
    m_grid->SetRows(0);
    if (ids.size() < 2) {
        Clear();
        return;
    }
    m_ids = ids;
    WriteRows();
    SelectRow(1);
}

bool CPaneOverlapDlg::RemovePhotos(const std::vector<int>& ids)
{
    m_ids.erase(std::remove_if(m_ids.begin(), m_ids.end(),
                               [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }),
                m_ids.end());
    UpdateNumberColumn();
    // Clear empties m_ids when fewer than two are left, so three ids less two removed gives false,
    // not a one-row list.
    return !m_ids.empty();
}

void CPaneOverlapDlg::UpdateNumberColumn()
{
    if (m_ids.size() < 2) {
        Clear();
        return;
    }
    // The active row is read before WriteRows resizes the grid and is put back only if it still
    // exists: five rows with row 4 active, cut to three, leaves no row yellow.
    const int active = m_grid->ActiveRow();
    WriteRows();
    if (active >= 1 && active <= int(m_ids.size()))
        m_grid->SetActiveCell(1, active);
    ColorRows();
}

void CPaneOverlapDlg::Clear()
{
    m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
    m_grid->SetRows(0);
    m_ids.clear();
}

void CPaneOverlapDlg::WriteRows()
{
    const Project& project = m_document.GetProject();
    const int mapIndex = m_document.GetProject().maps.CurrentIndex();
    const LocationMap* map =
        project.maps.IsValidIndex(mapIndex) ? &project.maps.maps[size_t(mapIndex)] : nullptr;
    // Map numbers only outside the overview; in the overview or with the project kind each row
    // shows the photo's project index plus one.
    const bool mapNumbers =
        m_viewMode != DisplayMode::Overview && m_numberKind == locmap::kNumberByPlacedText;
    m_grid->SetRows(int(m_ids.size()));
    m_grid->SetCol(1);
    for (size_t k = 0; k < m_ids.size(); ++k) {
        m_grid->SetRow(int(k) + 1);
        if (!mapNumbers)
            m_grid->SetText(QString::number(project.photos.IndexOfId(m_ids[k]) + 1));
        else if (map)
            m_grid->SetText(map->photos.NumberText(map->photos.IndexOfPhoto(m_ids[k])));
        else
            m_grid->SetText(QString());
    }
}

void CPaneOverlapDlg::SelectRow(int row)
{
    if (row < 1)
        return;
    if (row > int(m_ids.size())) {
        m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
        ColorRows();
        return;
    }
    // With LeaveCell off, moving the active cell does not call SelectRow again through the
    // constructor's handler, so the selection message goes out once.
    m_grid->SetEventEnabled(kSpreadEventLeaveCell, false);
    m_grid->SetActiveCell(1, row);
    m_grid->SetEventEnabled(kSpreadEventLeaveCell, true);
    // The frame makes the photo the only selected one, which the view draws highlighted.
    m_paneHost.SendMessage(kMsgSelectPhoto, m_ids[size_t(row - 1)], 0);
    ColorRows();
}

void CPaneOverlapDlg::ColorRows()
{
    const int rows = m_grid->Rows();
    if (rows == 0)
        return;
    // Every row is first reset to white as one block, so the row chosen before loses its yellow.
    m_grid->SetCol(1);
    m_grid->SetRow(1);
    m_grid->SetCol2(1);
    m_grid->SetRow2(rows);
    m_grid->SetBlockMode(true);
    m_grid->SetBackColor(QColor(255, 255, 255));
    m_grid->SetBlockMode(false);
    const int active = m_grid->ActiveRow();
    if (active >= 1 && active <= rows) {
        m_grid->SetRow(active);
        m_grid->SetBackColor(GridPalette::kYellow);
    }
}

}  // namespace app
