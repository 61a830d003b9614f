// The photo ledger's pictures: the thumbnails of the rows in view and the preview of the current row's
// photo with its crop frame.
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "app/ledger/CropFrame.h"
#include "app/ledger/LedgerPreview.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/ledger/ReportLocPhotoLook.h"
#include "fe/img/Image.h"
#include "fe/img/PictureReader.h"
#include "model/Project.h"
#include "view/ViewPhotoLink.h"

namespace app {
namespace {

using ledgerlook::kThumbHeight;
using ledgerlook::kThumbWidth;

constexpr int kPreviewBox = 2048;  // the preview shows the photo reduced into this box

}  // namespace

void CReportLocPhotoDlg::LoadVisibleThumbnails()
{
    const int n = m_grid->Rows();
    if (n == 0)
        return;
    const int top = std::max(1, m_grid->TopRow());
    const int inView =
        std::max(1, m_grid->viewport()->height() / m_grid->verticalHeader()->defaultSectionSize() + 1);
    const int last = std::min(n, top + inView);
    if (m_firstThumb == top && m_lastThumb >= last)
        return;
    m_grid->SetPainting(false);
    for (int row = 1; row <= n; ++row) {
        const bool wasLoaded = m_firstThumb > 0 && row >= m_firstThumb && row <= m_lastThumb;
        const bool wanted = row >= top && row <= last;
        if (wanted != wasLoaded)
            LoadThumbnail(row, wanted);
    }
    m_grid->SetPainting(true);
    m_firstThumb = top;
    m_lastThumb = last;
}

// The row's thumbnail is loaded into its cell (wanted), or its cell let go.
void CReportLocPhotoDlg::LoadThumbnail(int row, bool wanted)
{
    const Project& project = m_doc.GetProject();
    const LocationMap* map = Map();
    QPixmap picture;
    if (wanted && map && row <= map->photos.Count()) {
        const int index = project.photos.IndexOfId(map->photos.entries[size_t(row - 1)].photoId);
        fe::img::Image image;
        if (index >= 0 && (project.LoadPhotoThumbnail(image, index) ||
                           project.LoadPhotoImage(image, index, QSize(kThumbWidth, kThumbHeight))))
            picture = QPixmap::fromImage(image.Picture());
    }
    m_grid->SetCol(kColThumbnail);
    m_grid->SetRow(row);
    m_grid->SetCellPicture(picture);
}

void CReportLocPhotoDlg::LoadPreviewPhoto(bool resetFrame)
{
    const LocationMap* map = Map();
    const int index = GetCurrentPhotoIndex();
    if (!map || index < 0) {
        m_preview->Clear();
        return;
    }
    const Project& project = m_doc.GetProject();
    const PhotoRecord& photo = project.photos.photos[size_t(index)];
    fe::img::Image image;
    if (!project.LoadPhotoImage(image, index, QSize(kPreviewBox, kPreviewBox))) {
        m_preview->Clear();
        return;
    }
    QSize full = fe::img::PictureReader(project.PhotoFolder() + photo.FileName())->size();
    if (!full.isValid())
        full = image.Picture().size();
    QImage shown = image.Picture();
    if (photo.rotation == 90 || photo.rotation == 180 || photo.rotation == 270) {
        const QImage turned = locmap::ViewPhotoLink::TurnedPhoto(shown, photo.rotation);
        if (!turned.isNull())
            shown = turned;
        if (photo.rotation != 180)
            full.transpose();
    }
    const PlacedPhoto& entry = map->photos.entries[size_t(m_currentRow - 1)];
    Rect2 frame = entry.frame;
    if (resetFrame || frame.IsUnset())
        frame = WholePictureFrame(full.width(), full.height());
    m_preview->SetPhoto(shown, full, frame);
}

// The crop frame of the current entry, written into its record (this map only).
void CReportLocPhotoDlg::SetCurrentFrame(const Rect2& frame)
{
    const LocationMap* map = Map();
    if (!map || m_currentRow <= 0 || !m_preview->HasPhoto())
        return;
    const int photoId = map->photos.entries[size_t(m_currentRow - 1)].photoId;
    (void)ChangeMap(MapNotice(ProjectChange::PlacedPhotos, {photoId}), [&](Project&, LocationMap& m) {
        PlacedPhoto* entry = m.photos.FindByPhotoId(photoId);
        if (!entry)
            return false;
        entry->frame = frame;
        return true;
    });
    m_preview->SetFrame(frame);
}
}  // namespace app
