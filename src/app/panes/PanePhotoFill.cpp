// The photo pane's rows: written from the project (the current map's numbers and placing, positions, the
// thumbnails of the rows in view) in slices, so that a long list never holds the window, and rewritten for
// the photos a notice names.
#include <QDeadlineTimer>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <algorithm>

#include "app/controls/GridPalette.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/doc/TavrelDoc.h"
#include "app/panes/PaneHost.h"
#include "app/panes/PanePhotoDlg.h"
#include "fe/geo/MapHelmart.h"
#include "fe/img/Image.h"
#include "fe/img/PictureReader.h"

namespace app {
namespace {

const QColor& kWhite = GridPalette::kWhite;
const QColor& kThumbColumn = GridPalette::kLightGrey;
const QColor& kMissingValue = GridPalette::kGrey;
const QColor& kSelectedRow = GridPalette::kYellow;

// A missing shot time or position shows in a lighter cell.
void PaintMissingValues(CSpread7U& grid, const PhotoRecord& photo, int row)
{
    if (photo.date.isEmpty() && photo.time.isEmpty())
        SetSpreadBlockBackColor(grid, kColShotTime, row, kColShotTime, row, kMissingValue);
    if (!photo.HasPosition())
        SetSpreadBlockBackColor(grid, kColPosition, row, kColPosition, row, kMissingValue);
}

// The colours of a row that do not depend on the selection.
void PaintBase(CSpread7U& grid, const PhotoRecord& photo, int row)
{
    SetSpreadBlockBackColor(grid, 1, row, kPhotoColumnCount, row, kWhite);
    SetSpreadBlockBackColor(grid, kColThumbnail, row, kColThumbnail, row, kThumbColumn);
    PaintMissingValues(grid, photo, row);
}

// The photo itself reduced, for a row whose small thumbnail cannot be read.
QPixmap ReducedPhoto(const Project& project, int index)
{
    fe::img::Image picture;
    if (project.LoadPhotoImage(picture, index,
                               QSize(CPanePhotoDlg::kThumbWidth, CPanePhotoDlg::kThumbHeight)))
        return QPixmap::fromImage(picture.Picture());
    return QPixmap();
}

// What the row shows of its photo's thumbnail as read: the photo itself reduced when it could not be read.
QPixmap PictureOfRow(const Project& project, int row, const QImage& thumbnail)
{
    return thumbnail.isNull() ? ReducedPhoto(project, row - 1) : QPixmap::fromImage(thumbnail);
}

// The photo's small thumbnail read at once, or the photo itself reduced when it cannot be read.
QPixmap ThumbnailOf(const Project& project, int index)
{
    // Read as the list's worker reads it: a FIFO or a device in its place is a missing thumbnail, never a
    // wait of the window's thread.
    const QImage thumbnail =
        fe::img::PictureReader(project.ThumbFolderS() + project.photos.photos[size_t(index)].FileName())
            ->read();
    return PictureOfRow(project, index + 1, thumbnail);
}

}  // namespace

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
    // The rows in view first. A short list is written whole; a long one from its top in slices while the
    // window answers (FillSlice), beginning in a later turn: the turn that fills the list after an open
    // also draws the view's picture of every photo.
    const RowsMap map = CurrentRowsMap();
    WriteRowsInView(map);
    m_fillNext = 1;
    if (n <= kRowsAtOnce) {
        WriteRows(1, n, map);
        m_fillNext = 0;
    }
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
    // Rows a few at a time until the slice's time is up: the window waits on no slice longer than that,
    // however slow the machine is at the moment.
    const RowsMap map = CurrentRowsMap();
    const QDeadlineTimer slice(kFillSliceMs);
    do {
        const int last = std::min(n, m_fillNext + kRowsPerStep - 1);
        WriteRows(m_fillNext, last, map);
        m_fillNext = last < n ? last + 1 : 0;
    } while (m_fillNext > 0 && !slice.hasExpired());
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
    // The rows' cells are announced as one change, not cell by cell.
    const CSpread7U::PutBatch batch(*m_grid);
    for (int row = first; row <= last; ++row) {
        WriteRow(row, map);
        PaintBase(*m_grid, photos[size_t(row - 1)], row);
        if (std::binary_search(m_colouredRows.begin(), m_colouredRows.end(), row))
            SetSpreadBlockBackColor(*m_grid, kColPhotoNumber, row, kColMapNumber, row, kSelectedRow);
    }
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
    const CSpread7U::PutBatch batch(*m_grid);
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
            SetSpreadBlockBackColor(*m_grid, kColPhotoNumber, row, kColMapNumber, row, kSelectedRow);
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
    // A turned photo has a new thumbnail: the ones held may be old. The changed rows in view are read at
    // once; the other rows in view keep their pictures and are read again, since a read under way is
    // dropped with the pictures held and would leave its cell empty.
    ForgetThumbnails();
    if (m_firstThumb <= 0)
        return;
    m_grid->SetCol(kColThumbnail);
    for (const int row : rows)
        if (row >= m_firstThumb && row <= m_lastThumb) {
            m_grid->SetRow(row);
            m_grid->SetCellPicture(ThumbnailOf(project, row - 1));
        }
    std::vector<std::int32_t> others;
    for (int row = m_firstThumb; row <= std::min(m_lastThumb, m_grid->Rows()); ++row)
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            others.push_back(project.photos.photos[size_t(row - 1)].id);
    m_thumbs.Want(others);
}

void CPanePhotoDlg::FollowChange(const ProjectNotice& notice)
{
    // Another project: nothing of the rows, the sort, the scroll or the overlapping marks of the one before
    // stays; the list fills afresh on the next turn.
    if (notice.kinds == kWholeProject) {
        ClearList();
        SetOverlapPhotos({});
        RequestFill();
        return;
    }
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
    // Only the rows in view hold a picture, so a project of any size keeps one screenful of them. The files
    // are read by workers: the window's thread never waits on a screenful of reads.
    const Project& project = m_document.GetProject();
    if (project.ThumbFolderS() != m_thumbFolder)
        ForgetThumbnails();
    m_grid->SetCol(kColThumbnail);
    for (int row = 1; row <= m_grid->Rows(); ++row) {
        const bool wasLoaded = m_firstThumb > 0 && row >= m_firstThumb && row <= m_lastThumb;
        const bool wanted = row >= top && row <= last;
        if (wanted == wasLoaded)
            continue;
        m_grid->SetRow(row);
        const QImage* held = wanted ? m_thumbs.Find(project.photos.photos[size_t(row - 1)].id) : nullptr;
        m_grid->SetCellPicture(held ? PictureOfRow(project, row, *held) : QPixmap());
    }
    m_firstThumb = top;
    m_lastThumb = last;
    std::vector<std::int32_t> missing;
    for (int row = top; row <= last; ++row)
        if (const std::int32_t id = project.photos.photos[size_t(row - 1)].id; !m_thumbs.Holds(id))
            missing.push_back(id);
    m_thumbs.Want(missing);
}

void CPanePhotoDlg::ShowArrivedThumbnails(const std::vector<std::int32_t>& photoIds)
{
    const Project& project = m_document.GetProject();
    if (m_firstThumb <= 0 || m_grid->Rows() != int(project.photos.photos.size()))
        return;
    m_grid->SetCol(kColThumbnail);
    for (const std::int32_t id : photoIds) {
        const int row = project.photos.IndexOfId(id) + 1;
        const QImage* held = m_thumbs.Find(id);
        if (row < m_firstThumb || row > m_lastThumb || !held)
            continue;
        m_grid->SetRow(row);
        m_grid->SetCellPicture(PictureOfRow(project, row, *held));
    }
}

void CPanePhotoDlg::ForgetThumbnails()
{
    m_thumbFolder = m_document.GetProject().ThumbFolderS();
    m_thumbs.Reset(m_thumbFolder, QSize(kThumbWidth, kThumbHeight));
}

void CPanePhotoDlg::RequestFill()
{
    const int count = int(m_document.GetProject().photos.photos.size());
    m_selection.Prune(count);
    ++m_fillRequests;
    m_fill.Request();
}
}  // namespace app
