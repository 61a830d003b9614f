/*
 * Gives the survey pages their photo thumbnails and their one way of editing a map's survey.
 * SurveyThumbnail reads one photo's thumbnail, and LoadThumbnailsInView calls it only for rows
 * that have just come into view. The only state kept between calls is the LoadedThumbnailRows the
 * caller passes in, so each grid needs its own struct, reused on every call. ChangeSurvey runs an
 * edit inside a document change.
 */
#include "app/reservoir/SurveyShared.h"

#include <algorithm>

#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "fe/img/Image.h"
#include "reservoir/ReservoirSurveyEdit.h"

namespace app {

QPixmap SurveyThumbnail(const Project& project, int photoId)
{
    // A negative index means the id names no photo, and the result is then a null pixmap.
    // Otherwise the stored thumbnail is tried first, then the photo itself reduced to 65×48.
    const int photoIndex = project.photos.IndexOfId(photoId);
    fe::img::Image thumb;
    if (photoIndex >= 0 &&
        (project.LoadPhotoThumbnail(thumb, photoIndex) ||
         project.LoadPhotoImage(thumb, photoIndex, QSize(kSurveyThumbWidth, kSurveyThumbHeight))))
        return QPixmap::fromImage(thumb.Picture());
    return QPixmap();
}

void LoadThumbnailsInView(CSpread7U& grid, int col, const Project& project, LoadedThumbnailRows& loaded,
                          const std::function<int(int row)>& photoIdOfRow)
{
    const int rows = grid.Rows();
    if (rows == 0)
        return;
    // The +1 turns rowAt's index into the grid's 1-based rows, and max keeps the first row at 1 or
    // above.
    const int first = std::max(1, grid.rowAt(0) + 1);
    const int bottom = grid.rowAt(grid.viewport()->height() - 1);
    // A negative bottom means the viewport reaches past the last row, so every row through the
    // last one is in view. For example, 10 short rows give last = 10.
    const int last = bottom < 0 ? rows : bottom + 1;
    // Nothing to do when the top row is unchanged and the loaded range already covers the view.
    // For example, loaded {5,20} with rows 5..18 in view.
    if (loaded.first == first && loaded.last >= last)
        return;
    // A range starting below 1, such as the {0,0} of "none loaded", contains no row.
    const auto inside = [](int row, int from, int to) { return from >= 1 && row >= from && row <= to; };
    // Painting stays off while the cells change and is turned back on below.
    grid.SetPainting(false);
    grid.SetCol(col);
    // Rows that left the view let go of their pictures; rows that came into it get theirs.
    for (int r = loaded.first; r >= 1 && r <= loaded.last && r <= rows; ++r) {
        if (!inside(r, first, last)) {
            grid.SetRow(r);
            grid.SetCellPicture(QPixmap());
        }
    }
    for (int r = first; r <= last; ++r) {
        if (inside(r, loaded.first, loaded.last))
            continue;
        // A row whose photo gives a null pixmap keeps the cell as it was.
        const QPixmap thumb = SurveyThumbnail(project, photoIdOfRow(r));
        if (!thumb.isNull()) {
            grid.SetRow(r);
            grid.SetCellPicture(thumb);
        }
    }
    grid.SetPainting(true);
    // The whole view range counts as loaded, including rows that got no picture.
    loaded = {first, last};
}

void ChangeSurvey(CTavrelDoc& document, int mapIndex, const std::function<bool(ReservoirSurveyEdit&)>& edit)
{
    (void)document.Change(ProjectChange::Maps, [&](Project& project) {
        ReservoirSurveyEdit survey(project, mapIndex);
        return edit(survey);
    });
}

}  // namespace app
