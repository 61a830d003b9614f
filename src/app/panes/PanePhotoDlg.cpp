#include "app/controls/GridPalette.h"
#include "app/panes/PanePhotoDlg.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/panes/PaneOverlapDlg.h"
#include "app/panes/PaneHost.h"
#include "fe/geo/MapHelmart.h"
#include "fe/img/Image.h"

namespace app {
namespace {

const QColor& kWhite = GridPalette::kWhite;
const QColor& kThumbColumn = GridPalette::kLightGrey;
const QColor& kMissingValue = GridPalette::kGrey;
const QColor& kSelectedRow = GridPalette::kYellow;

// Paints the background of the cells from (col, row) to (col2, row2).
void PaintBlock(CSpread7U& grid, int col, int row, int col2, int row2, const QColor& colour)
{
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetCol2(col2);
    grid.SetRow2(row2);
    grid.SetBlockMode(true);
    grid.SetBackColor(colour);
    grid.SetBlockMode(false);
}

// A missing shot time or position shows in a lighter cell.
void PaintMissingValues(CSpread7U& grid, const PhotoRecord& photo, int row)
{
    if (photo.date.isEmpty() && photo.time.isEmpty())
        PaintBlock(grid, kColShotTime, row, kColShotTime, row, kMissingValue);
    if (!photo.HasPosition())
        PaintBlock(grid, kColPosition, row, kColPosition, row, kMissingValue);
}

// The colours of a row that do not depend on the selection.
void PaintBase(CSpread7U& grid, const PhotoRecord& photo, int row)
{
    PaintBlock(grid, 1, row, kPhotoColumnCount, row, kWhite);
    PaintBlock(grid, kColThumbnail, row, kColThumbnail, row, kThumbColumn);
    PaintMissingValues(grid, photo, row);
}

bool Sortable(int column)
{
    return column == kColMapNumber || column == kColShotTime || column == kColFileName ||
           column == kColSourceName;
}

// The photo's small thumbnail, or the photo itself reduced when the thumbnail cannot be read.
QPixmap ThumbnailOf(const Project& project, int index)
{
    const PhotoRecord& photo = project.photos.photos[size_t(index)];
    QImage thumbnail(project.ThumbFolderS() + photo.FileName());
    if (!thumbnail.isNull())
        return QPixmap::fromImage(thumbnail);
    fe::img::Image picture;
    if (project.LoadPhotoImage(picture, index, QSize(CPanePhotoDlg::kThumbWidth, CPanePhotoDlg::kThumbHeight)))
        return QPixmap::fromImage(picture.Picture());
    return QPixmap();
}

}  // namespace

CPanePhotoDlg::CPanePhotoDlg(CTavrelDoc& document, PaneHost& host, QWidget* parent)
    : QWidget(parent), m_paneHost(host), m_document(document)
{
    setObjectName(QStringLiteral("PhotoList"));
    modifiers = [] { return QApplication::keyboardModifiers(); };
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xED, 0xFF, 0xF7));
    setPalette(palette);

    m_grid = new CSpread7U(this);
    m_grid->setObjectName(QStringLiteral("PhotoGrid"));
    m_grid->SetCols(kPhotoColumnCount);
    // The list shows the photos; what it shows is changed through the commands, never typed into a cell.
    for (int col = 1; col <= kPhotoColumnCount; ++col) {
        m_grid->SetCol(col);
        m_grid->SetColKind(col == kColPlaced      ? SpreadCellKind::Check
                           : col == kColThumbnail ? SpreadCellKind::Picture
                                                  : SpreadCellKind::Display);
    }
    // The pane keeps the selection: clicks, Ctrl, Shift and drags choose rows by its rules alone. Column 1
    // numbers the rows; the grid's own row numbers would only repeat it.
    m_grid->SetOwnSelection(false);
    m_grid->verticalHeader()->hide();
    const double widths[kPhotoColumnCount] = {4, 5, 3.5, 8.5, 12, 10, 11, 9, 12};
    for (int col = 1; col <= kPhotoColumnCount; ++col)
        m_grid->SetColWidth(col, widths[col - 1]);
    m_grid->SetEmptyAreaColor(GridPalette::kPaleCyan);
    // Every row is as tall as a thumbnail.
    m_grid->verticalHeader()->setDefaultSectionSize(kThumbHeight + 2);
    ResetHeaders();
    FitListWidth();

    connect(m_grid, &CSpread7U::LeaveCell, this,
            [this](int, int, int newCol, int newRow, bool*) { OnLeaveCell(newCol, newRow); });
    connect(m_grid, &CSpread7U::Click, this, &CPanePhotoDlg::OnClick);
    connect(m_grid, &CSpread7U::KeyDown, this, &CPanePhotoDlg::OnKeyDown);
    connect(m_grid, &CSpread7U::DblClick, this, [this](int, int row) {
        if (row > 0 && !(modifiers() & Qt::ControlModifier))
            m_paneHost.SendMessage(kMsgOpenPhotoPropertyDlg, row - 1, 0);
    });
    connect(m_grid, &CSpread7U::ButtonClicked, this, &CPanePhotoDlg::OnCheckClicked);
    connect(m_grid, &CSpread7U::TopLeftChange, this, [this] { FollowScroll(); });
    connect(m_grid, &CSpread7U::RightClick, this, [this](int, int, int, int x, int y) {
        ShowContextMenu(m_grid->viewport()->mapToGlobal(QPoint(x, y)));
    });
    // A taller list shows more rows: their pictures are loaded once the grid has its new size.
    m_grid->viewport()->installEventFilter(this);

    m_fillRest = new QTimer(this);
    m_fillRest->setInterval(0);
    connect(m_fillRest, &QTimer::timeout, this, &CPanePhotoDlg::FillSlice);

    m_overlap = new CPaneOverlapDlg(document, host, this);
    m_overlap->hide();
    BuildButtons();
    ClearList();
}

bool CPanePhotoDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        FollowScroll();
    return QWidget::eventFilter(watched, event);
}

void CPanePhotoDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
    FollowScroll();
}

void CPanePhotoDlg::ResetHeaders()
{
    for (int col = 1; col <= kPhotoColumnCount; ++col) {
        m_grid->SetCol(col);
        m_grid->SetRow(kSpreadHeader);
        m_grid->SetText(PhotoColumnTitle(col));
    }
}

const LocationMap* CPanePhotoDlg::CurrentMap() const
{
    const int index = m_document.GetProject().maps.CurrentIndex();
    const LocationMapList& maps = m_document.GetProject().maps;
    return maps.IsValidIndex(index) ? &maps.maps[size_t(index)] : nullptr;
}

CPanePhotoDlg::RowsMap CPanePhotoDlg::CurrentRowsMap() const
{
    RowsMap rows;
    rows.map = CurrentMap();
    if (!rows.map)
        return rows;
    const std::vector<PlacedPhoto>& entries = rows.map->photos.entries;
    rows.placed.reserve(qsizetype(entries.size()));
    // The first entry of an id, as PlacedPhotoList::IndexOfPhoto finds it.
    for (int k = int(entries.size()) - 1; k >= 0; --k)
        rows.placed.insert(entries[size_t(k)].photoId, k);
    fe::geo::MapHelmart forward;
    fe::geo::MapHelmart inverse;
    if (m_viewMode == DisplayMode::PlaneMap && rows.map->HasPlaneZone() &&
        rows.map->MakeHelmertPair(forward, inverse))
        rows.plane = forward;
    return rows;
}

void CPanePhotoDlg::WriteRow(int row, const RowsMap& rows)
{
    const PhotoRecord& photo = m_document.GetProject().photos.photos[size_t(row - 1)];
    const LocationMap* map = rows.map;
    const int placed = map ? rows.placed.value(photo.id, -1) : -1;
    m_grid->SetRow(row);
    m_grid->SetCol(kColPhotoNumber);
    m_grid->SetText(QString::number(row));
    m_grid->SetCol(kColMapNumber);
    m_grid->SetText(placed >= 0 ? map->photos.NumberText(placed) : QString());
    if (m_viewMode != DisplayMode::Overview) {
        m_grid->SetEventEnabled(kSpreadEventClick, false);
        m_grid->SetCol(kColPlaced);
        m_grid->SetValue(placed >= 0 ? QStringLiteral("1") : QStringLiteral("0"));
        m_grid->SetEventEnabled(kSpreadEventClick, true);
    }
    m_grid->SetCol(kColShotTime);
    m_grid->SetText(PhotoShotText(photo));
    m_grid->SetCol(kColPosition);
    m_grid->SetText(PhotoPositionText(photo));
    // Plane coordinates: only over a registered picture in a plane zone, for a photo placed on it.
    bool known = false;
    Point2 plane;
    if (rows.plane && placed >= 0) {
        const PlacedPhoto& entry = map->photos.entries[size_t(placed)];
        if (!IsUnset(entry.x) && !IsUnset(entry.y)) {
            plane = rows.plane->Map(Point2{entry.x, entry.y});
            known = true;
        }
    }
    m_grid->SetCol(kColPlaneXY);
    m_grid->SetText(PlaneXYText(known, plane.x, plane.y));
    m_grid->SetCol(kColFileName);
    m_grid->SetText(photo.FileName());
    m_grid->SetCol(kColSourceName);
    m_grid->SetText(photo.sourceName);
}

void CPanePhotoDlg::FillList()
{
    StartFill();
    FinishFill();
}

void CPanePhotoDlg::StartFill()
{
    m_fill.Done();
    ++m_fillCount;
    const std::vector<PhotoRecord>& photos = m_document.GetProject().photos.photos;
    const int n = int(photos.size());
    m_grid->SetPainting(false);
    // The cells of new rows are made as their rows are written below (every cell of a written row is put),
    // not all at once here: a long list is written a slice at a time.
    m_grid->setRowCount(n);
    m_selection.Prune(n);
    if (photos.empty())
        m_selection.Clear();
    // The rows written take the selection's colour as they are written.
    m_colouredRows.clear();
    for (int row : m_selection.Sorted())
        if (row >= 1 && row <= n && (m_colouredRows.empty() || m_colouredRows.back() != row))
            m_colouredRows.push_back(row);
    // The rows in view first, then the list from its top: a long list's other rows follow in slices while
    // the window answers (FillSlice).
    const RowsMap map = CurrentRowsMap();
    WriteRowsInView(map);
    m_fillNext = 1;
    WriteRows(1, std::min(n, kRowsPerSlice), map);
    m_fillNext = n > kRowsPerSlice ? kRowsPerSlice + 1 : 0;
    m_grid->SetPainting(true);
    m_firstThumb = m_lastThumb = 0;
    LoadVisibleThumbnails();
    if (m_activeFromSelection)
        PutActiveCellOnSelection();
    else if (m_grid->ActiveRow() == 1 && m_selection.Empty()) {
        // As a plain click on no row: no active cell, and the strip of overlapping marks goes.
        m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
        HideOverlapStrip();
    }
    m_activeFromSelection = false;
    FitListWidth();
    UpdateControls();
    if (m_fillNext > 0)
        m_fillRest->start();
    else
        m_fillRest->stop();
}

void CPanePhotoDlg::FillSlice()
{
    if (m_fillNext <= 0) {
        m_fillRest->stop();
        return;
    }
    const int n = int(m_document.GetProject().photos.photos.size());
    // The photos came or went since the fill began: the change asked for a fill of its own, which starts
    // over; until it runs the rows left are not written against the wrong photos.
    if (m_grid->Rows() != n) {
        m_fillNext = 0;
        m_fillRest->stop();
        RequestFill();
        return;
    }
    const int last = std::min(n, m_fillNext + kRowsPerSlice - 1);
    WriteRows(m_fillNext, last, CurrentRowsMap());
    m_fillNext = last < n ? last + 1 : 0;
    if (m_fillNext == 0)
        m_fillRest->stop();
}

void CPanePhotoDlg::FinishFill()
{
    for (;;) {
        while (m_fillNext > 0)
            FillSlice();
        if (!m_fill.Pending())
            return;
        m_fill.Settle();
    }
}

void CPanePhotoDlg::SettleFill()
{
    m_fill.Settle();
    FinishFill();
}

void CPanePhotoDlg::WriteRowsInView(const RowsMap& map)
{
    const int n = int(m_document.GetProject().photos.photos.size());
    if (m_grid->Rows() != n)
        return;
    const int top = std::max(1, m_grid->TopRow());
    const int inView = std::max(1, m_grid->viewport()->height() / (kThumbHeight + 2) + 1);
    WriteRows(top, std::min(n, top + inView), map);
}

void CPanePhotoDlg::FollowScroll()
{
    // Rows a fill has not reached yet are written as soon as they come into view.
    if (m_fillNext > 0)
        WriteRowsInView(CurrentRowsMap());
    LoadVisibleThumbnails();
}

void CPanePhotoDlg::WriteRows(int first, int last, const RowsMap& map)
{
    const std::vector<PhotoRecord>& photos = m_document.GetProject().photos.photos;
    for (int row = first; row <= last; ++row) {
        WriteRow(row, map);
        PaintBase(*m_grid, photos[size_t(row - 1)], row);
        if (std::binary_search(m_colouredRows.begin(), m_colouredRows.end(), row))
            PaintBlock(*m_grid, kColPhotoNumber, row, kColMapNumber, row, kSelectedRow);
    }
}

void CPanePhotoDlg::FitListWidth()
{
    // The widest texts a column shows: its header's lines and, for the text columns, sample values.
    const QString samples[kPhotoColumnCount] = {
        QStringLiteral("0000"),       QStringLiteral("0000"),        QString(),
        QString(),                    QStringLiteral("-000.000000"), QStringLiteral("0000/00/00"),
        QStringLiteral("-000000.00"), QStringLiteral("p000000.jpg"), QString()};
    const QFontMetrics cells = m_grid->fontMetrics();
    const QFontMetrics headers = m_grid->horizontalHeader()->fontMetrics();
    constexpr int kPadding = 10;
    int width = 0;
    for (int col = 1; col <= kPhotoColumnCount; ++col) {
        int needed = cells.horizontalAdvance(samples[col - 1]);
        for (const QString& line : PhotoColumnTitle(col).split(QLatin1Char('\n')))
            needed = std::max(needed, headers.horizontalAdvance(line));
        if (m_grid->columnWidth(col - 1) < needed + kPadding)
            m_grid->setColumnWidth(col - 1, needed + kPadding);
        if (!m_grid->isColumnHidden(col - 1))
            width += m_grid->columnWidth(col - 1);
    }
    QHeaderView* rowHeader = m_grid->verticalHeader();
    width += rowHeader->isHidden() ? 0 : std::max(rowHeader->width(), rowHeader->sizeHint().width());
    width += m_grid->verticalScrollBar()->sizeHint().width() + 2 * m_grid->frameWidth();
    // The pane shows every column when it may; past the frame's limit the list scrolls sideways instead,
    // and the pane is never narrower than its row of buttons.
    const int buttons = 8 + int(m_buttons.size()) * 44 + 4;
    const int limit = std::max(buttons, m_paneHost.PhotoPaneWidthLimit());
    const int least = std::max(buttons, std::min(std::max(m_leastWidth, width + 16), limit));
    if (least == minimumWidth() && limit == maximumWidth())
        return;
    setMinimumWidth(least);
    setMaximumWidth(std::max(least, limit));
    // The frame lays out its panes at once, so that the view, resized by them, is drawn once at its new
    // size and not first at the old one.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void CPanePhotoDlg::UpdatePhotoRows(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    const int count = int(m_document.GetProject().photos.photos.size());
    if (m_grid->Rows() != count) {
        StartFill();
        return;
    }
    const RowsMap map = CurrentRowsMap();
    for (int row : rows)
        if (row >= 1 && row <= count)
            WriteRow(row, map);
    m_selection.Prune(count);
    LoadVisibleThumbnails();
    // The rows rewritten take their colours again (a shot time or a position may have come or gone); the
    // other rows keep theirs.
    const std::vector<PhotoRecord>& photos = m_document.GetProject().photos.photos;
    for (int row : rows) {
        if (row < 1 || row > count)
            continue;
        PaintBase(*m_grid, photos[size_t(row - 1)], row);
        if (std::binary_search(m_colouredRows.begin(), m_colouredRows.end(), row))
            PaintBlock(*m_grid, kColPhotoNumber, row, kColMapNumber, row, kSelectedRow);
    }
    ColorSelection();
}

void CPanePhotoDlg::UpdateRowsOfPhotos(const std::vector<int>& photoIds)
{
    // A fill that waits shows them anyway.
    if (m_fill.Pending())
        return;
    const Project& project = m_document.GetProject();
    std::vector<int> rows;
    for (const int id : photoIds) {
        const int index = project.photos.IndexOfId(id);
        if (index < 0 || index >= m_grid->Rows()) {
            RequestFill();
            return;
        }
        rows.push_back(index + 1);
    }
    UpdatePhotoRows(rows);
    // A turned photo has a new thumbnail.
    m_grid->SetCol(kColThumbnail);
    for (const int row : rows)
        if (m_firstThumb > 0 && row >= m_firstThumb && row <= m_lastThumb) {
            m_grid->SetRow(row);
            m_grid->SetCellPicture(ThumbnailOf(project, row - 1));
        }
}

void CPanePhotoDlg::FollowChange(const ProjectNotice& notice)
{
    const ProjectChanges shown = ProjectChanges(ProjectChange::Photos) | ProjectChange::PlacedPhotos |
                                 ProjectChange::Maps | ProjectChange::CurrentMap;
    if (notice.kinds & shown) {
        const ProjectChanges rowKinds =
            ProjectChanges(ProjectChange::Photos) | ProjectChange::PlacedPhotos | ProjectChange::Selection;
        if (!notice.photoIds.empty() && !(notice.kinds & ~rowKinds))
            UpdateRowsOfPhotos(notice.photoIds);
        else
            RequestFill();
    }
    // The selected rows are the selected photos' rows, wherever the photos went.
    if (notice.kinds & (ProjectChanges(ProjectChange::Selection) | ProjectChange::Photos))
        FollowSelection();
}

void CPanePhotoDlg::ClearList()
{
    m_fill.Done();
    m_fillNext = 0;
    m_fillRest->stop();
    m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
    m_grid->SetRows(0);
    m_selection.Clear();
    m_colouredRows.clear();
    m_sortColumn = -1;
    m_ascending = true;
    m_firstThumb = m_lastThumb = 0;
    ResetHeaders();
    UpdateControls();
}

void CPanePhotoDlg::FollowViewMode(DisplayMode viewMode, int numberKind)
{
    if (viewMode != m_viewMode || numberKind != m_numberKind)
        ApplyViewMode(viewMode, numberKind);
}

void CPanePhotoDlg::ApplyViewMode(DisplayMode viewMode, int numberKind)
{
    // While the site location map dialog shows the view's site map, the list keeps the overview's columns.
    if (m_paneHost.State().siteMapDialogVisible)
        viewMode = DisplayMode::Overview;
    m_viewMode = viewMode;
    m_numberKind = numberKind;
    m_overlap->SetLabelKind(viewMode, numberKind);
    const bool picture = viewMode != DisplayMode::Overview;
    const bool mapNumbers = picture && numberKind == 1;
    const bool hidden[kPhotoColumnCount] = {
        mapNumbers, !mapNumbers, !picture, false, false, false, viewMode != DisplayMode::PlaneMap,
        false,      false};
    for (int col = 1; col <= kPhotoColumnCount; ++col) {
        m_grid->SetCol(col);
        m_grid->SetColHidden(hidden[col - 1]);
    }
    RequestFill();  // fits the pane to the columns now shown
}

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
    std::set_difference(m_colouredRows.begin(), m_colouredRows.end(), now.begin(), now.end(), std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), m_colouredRows.begin(), m_colouredRows.end(), std::back_inserter(came));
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
        PaintBlock(*m_grid, kColPhotoNumber, rows[k], kColMapNumber, rows[end - 1], colour);
        k = end;
    }
}

void CPanePhotoDlg::LoadVisibleThumbnails()
{
    // Between a change that took photos away and the fill it asked for, the rows are not the photos': the
    // fill loads the pictures.
    if (m_grid->Rows() == 0 || m_grid->Rows() != int(m_document.GetProject().photos.photos.size()))
        return;
    const int top = std::max(1, m_grid->TopRow());
    const int inView = std::max(1, m_grid->viewport()->height() / (kThumbHeight + 2) + 1);
    const int last = std::min(m_grid->Rows(), top + inView);
    if (m_firstThumb == top && m_lastThumb >= last)
        return;
    // Only the rows in view hold a picture, so a project of any size keeps one screenful of them.
    const Project& project = m_document.GetProject();
    m_grid->SetCol(kColThumbnail);
    for (int row = 1; row <= m_grid->Rows(); ++row) {
        const bool wasLoaded = m_firstThumb > 0 && row >= m_firstThumb && row <= m_lastThumb;
        const bool wanted = row >= top && row <= last;
        if (wanted == wasLoaded)
            continue;
        m_grid->SetRow(row);
        m_grid->SetCellPicture(wanted ? ThumbnailOf(project, row - 1) : QPixmap());
    }
    m_firstThumb = top;
    m_lastThumb = last;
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
        // The rows are not yet the project's: the fill shows the selection; the buttons follow it now.
        m_activeFromSelection = true;
        UpdateControls();
        return;
    }
    PutActiveCellOnSelection();
    ColorSelection();
    UpdateControls();
}

void CPanePhotoDlg::PutActiveCellOnSelection()
{
    const std::vector<int> rows = m_selection.Rows();
    if (rows.empty())
        m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
    else
        m_grid->SetActiveCell(std::max(1, m_grid->ActiveCol()), rows.front());
}

void CPanePhotoDlg::RequestFill()
{
    const int count = int(m_document.GetProject().photos.photos.size());
    m_selection.Prune(count);
    m_fill.Request();
}

void CPanePhotoDlg::SelectionChangedByUser()
{
    // The rows the click left are shown at once and become the program's selection through the document;
    // a change that was refused puts the project's selection back.
    ColorSelection();
    UpdateControls();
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

void CPanePhotoDlg::OnCheckClicked(int col, int row, int state)
{
    if (col != kColPlaced || row < 1 || m_viewMode == DisplayMode::Overview)
        return;
    m_grid->SetEventEnabled(kSpreadEventClick, false);
    // The place and remove commands work on the selection, so the clicked row stays in it.
    const Qt::KeyboardModifiers keys = modifiers();
    m_selection.Toggle(row, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
    if (!m_selection.Contains(row))
        m_selection.Toggle(row, true, false);
    SelectionChangedByUser();
    const LocationMap* map = CurrentMap();
    const Project& project = m_document.GetProject();
    if (project.HasPath() && map && row <= int(project.photos.photos.size())) {
        const bool placed = map->photos.IndexOfPhoto(project.photos.photos[size_t(row - 1)].id) >= 0;
        // The box was checked here, not by the menu's rule, which greys placing a selection that holds a
        // placed photo: the place command places the others and says how many were placed already, and
        // taking off passes over the photos that are not on the map.
        if (state != 0 && !placed)
            m_paneHost.RunHandler(kCmdPlaceOnMap);
        else if (state == 0 && placed)
            m_paneHost.RunHandler(kCmdRemoveFromMap);
    }
    // The box shows what the map holds, also when nothing ran (a command running, nothing to change).
    if (row <= int(m_document.GetProject().photos.photos.size()) && row <= m_grid->Rows())
        WriteRow(row, CurrentRowsMap());
    m_grid->SetEventEnabled(kSpreadEventClick, true);
}

void CPanePhotoDlg::SortByColumn(int column)
{
    // The photo at the properties dialog's index may move.
    m_paneHost.SendMessage(kMsgOpenPhotoPropertyDlg, -1, 0);
    m_ascending = !m_ascending;
    ResetHeaders();
    m_sortColumn = column;
    m_grid->SetCol(column);
    m_grid->SetRow(kSpreadHeader);
    m_grid->SetText(PhotoColumnTitle(column) + (m_ascending ? QStringLiteral("\n▲") : QStringLiteral("\n▼")));

    const LocationMap* map = CurrentMap();
    const PlacedPhotoList placed = map ? map->photos : PlacedPhotoList();
    const bool hasMap = map != nullptr;
    const bool ascending = m_ascending;
    // The new order is saved like every change, so that it is still there at the next start.
    (void)m_document.Change(ProjectChange::Photos, [&](Project& project) {
        std::vector<PhotoRecord>& photos = project.photos.photos;
        switch (column) {
            case kColShotTime:
                project.photos.SortByShotTime(ascending);
                return true;
            case kColFileName:
                project.photos.SortByFileName(ascending);
                return true;
            case kColSourceName:
                std::stable_sort(photos.begin(), photos.end(), [ascending](const PhotoRecord& a, const PhotoRecord& b) {
                    const int order = QString::compare(a.sourceName, b.sourceName, Qt::CaseSensitive);
                    return ascending ? order < 0 : order > 0;
                });
                return true;
            default:
                if (!hasMap)
                    return false;
                SortPhotosByMapNumber(photos, placed, ascending);
                return true;
        }
    });
    m_grid->SetActiveCell(kSpreadHeader, kSpreadHeader);
    StartFill();
    // A sort lets the selection go.
    SetSelectedPhotos({});
}

}  // namespace app
