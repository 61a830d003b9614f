#pragma once

#include <QColor>
#include "app/controls/GridPalette.h"
#include <QPixmap>
#include <functional>

class CTavrelDoc;
class ReservoirSurveyEdit;
struct Project;

namespace app {

class CSpread7U;

// What the survey dialog and its pages share: the grid colours, the photo thumbnails of their grids and
// the one way their edits reach the project.

inline const QColor& kSurveyCream = GridPalette::kCream;
inline const QColor& kSurveyGrey = GridPalette::kLightGrey;
inline const QColor& kSurveyActive = GridPalette::kYellow;
inline const QColor& kSurveyEmptyArea = GridPalette::kPaleCyan;
inline constexpr int kSurveyThumbWidth = 65;
inline constexpr int kSurveyThumbHeight = 48;

// The photo's small thumbnail, or the photo itself reduced when its thumbnail cannot be read; null for an
// id that names no photo.
QPixmap SurveyThumbnail(const Project& project, int photoId);

// The rows of a grid whose thumbnails are loaded (1-based, both ends), 0 and 0 for none.
struct LoadedThumbnailRows
{
    int first = 0;
    int last = 0;
};

// Loads the thumbnails of the grid's rows in view into its column `col` and lets go of those of the rows
// that left the view, so that a table of thousands of photos reads only what shows. `photoIdOfRow` gives
// the photo of a row (1-based); `loaded` holds the rows loaded so far and becomes the rows in view.
void LoadThumbnailsInView(CSpread7U& grid, int col, const Project& project, LoadedThumbnailRows& loaded,
                          const std::function<int(int row)>& photoIdOfRow);

// Runs one edit of the map's survey as a change of the document (saved when it changed anything).
void ChangeSurvey(CTavrelDoc& document, int mapIndex, const std::function<bool(ReservoirSurveyEdit&)>& edit);

}  // namespace app
