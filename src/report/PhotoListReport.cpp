/*
 * Writes the photo list sheet in two passes: first every row's cells through NextListRow and
 * EndListRow, closed by FinishListPages, then every photo's picture in column B on the finished
 * sheet. WriteSheet works out one Layout (current map, whether the plane columns show, and the
 * plane transform) and sets m_lastColumn from it. It then hands the Layout to WriteHeader and each
 * WriteRow, so the header, the rows and FormatListPage all end at the same column.
 */
#include "report/PhotoListReport.h"

#include "fe/PumpMessages.h"
#include "fe/geo/MapHelmart.h"
#include "model/Project.h"

// What the sheet's shape depends on: the current map, if any, and whether the plane columns show.
struct PhotoListReport::Layout
{
    // The map whose numbers fill column A outside the overview; null when currentMap is not a
    // valid index.
    const LocationMap* map = nullptr;
    bool plane = false;
    bool planeFit = false;
    fe::geo::MapHelmart toPlane;
};

PhotoListReport::PhotoListReport(const Project* project, ReportPhotoSource* photos)
    : ListReportWriter(project, photos, 600, 300)
{
}

int PhotoListReport::WritePhotoList()
{
    return Write(BookName(), m_project ? static_cast<int>(m_project->photos.photos.size()) : 0);
}

void PhotoListReport::WriteHeader(const Layout& layout)
{
    // The overview's header is one line; the map modes' two-line number header needs the taller
    // row.
    SetRowHeight(1, viewMode == DisplayMode::Overview ? 13.5 : 28);
    const char* const middle[] = {"写真", "緯度", "経度", "撮影角度", "撮影日", "撮影時刻"};
    for (int i = 0; i < 6; ++i)
        PutCellText(QString(QChar('B' + i)) + '1', QString::fromUtf8(middle[i]));
    PutCellText(QStringLiteral("A1"), viewMode == DisplayMode::Overview ? QStringLiteral("撮影写真番号")
                                                                        : QStringLiteral("位置図\n写真番号"));
    if (layout.plane) {
        PutCellText(QStringLiteral("H1"), QStringLiteral("平面直角座標\nX"));
        PutCellText(QStringLiteral("I1"), QStringLiteral("平面直角座標\nY"));
        PutCellText(QStringLiteral("J1"), QStringLiteral("ファイル名"));
        PutCellText(QStringLiteral("K1"), QStringLiteral("元ファイル名"));
    } else {
        PutCellText(QStringLiteral("H1"), QStringLiteral("ファイル名"));
        PutCellText(QStringLiteral("I1"), QStringLiteral("元ファイル名"));
    }
    // m_lastColumn must already be set; WriteSheet sets it before calling here.
    PosHorz(QStringLiteral("A1:") + m_lastColumn + '1', 22);
    // The two-line number header wraps like the other headers.
    Wrap(QStringLiteral("A1"));
}

void PhotoListReport::WriteRow(const Layout& layout, int row, int ordinal, int photoIndex)
{
    const PhotoRecord& photo = m_project->photos.photos[static_cast<size_t>(photoIndex)];
    const QString r = QString::number(row);
    SetRowHeight(row, 74);
    // Column A: the overview counts 1, 2, 3…; with a map it shows the photo's number on that map,
    // or nothing if the photo is not placed there; with neither it stays empty.
    if (viewMode == DisplayMode::Overview) {
        PutCellNumber("A" + r, ordinal, kUnset);
    } else if (layout.map) {
        const int placed = layout.map->photos.IndexOfPhoto(photo.id);
        PutCellText("A" + r, placed < 0 ? QString() : layout.map->photos.NumberText(placed));
    }
    PutLatLonCell("C" + r, false, photo.position.latitude);
    PutLatLonCell("D" + r, false, photo.position.longitude);
    PutNumberFormat("E" + r, "###0.0");
    PutCellNumber("E" + r, photo.direction, kUnset);
    PutCellText("F" + r, photo.date);
    PutCellText("G" + r, photo.time);
    QString fileColumn = QStringLiteral("H"), sourceColumn = QStringLiteral("I");
    // layout.plane is only true with a map, so layout.map is non-null here. X and Y stay empty
    // when the photo is not on the map, when its x or y is unset, or when there is no fit.
    if (layout.plane) {
        const PlacedPhoto* entry = layout.map->photos.FindByPhotoId(photo.id);
        if (entry && layout.planeFit && entry->x != kUnset && entry->y != kUnset) {
            const Point2 plane = layout.toPlane.Map(Point2(entry->x, entry->y));
            PutNumberFormat("H" + r, "###0.00");
            PutCellNumber("H" + r, plane.x, kUnset);
            PutNumberFormat("I" + r, "###0.00");
            PutCellNumber("I" + r, plane.y, kUnset);
        }
        fileColumn = QStringLiteral("J");
        sourceColumn = QStringLiteral("K");
    }
    PutCellText(fileColumn + r, PhotoFileName(photo.id));
    PutCellText(sourceColumn + r, photo.sourceName);
}

void PhotoListReport::FormatListPage(int lastRow)
{
    const QString r = QString::number(lastRow);
    // Covers rows 1 to lastRow across every column; F and G, date and time, get the header row's
    // horizontal setting.
    PosVert("A1:" + m_lastColumn + r, 2);
    PosHorz("F1:G" + r, 22);
    Box("A1:" + m_lastColumn + r, 0x1000000, 1);
    Wrap("C1:" + m_lastColumn + r);
}

int PhotoListReport::WriteSheet()
{
    if (!m_project)
        return kListFailed;
    const std::vector<PhotoRecord>& photos = m_project->photos.photos;
    Layout layout;
    if (m_project->maps.IsValidIndex(currentMap))
        layout.map = &m_project->maps.maps[static_cast<size_t>(currentMap)];
    // Needs the PlaneMap mode, a current map and a zone above zero; a PlaneMap view of a zone-0
    // map gets the nine-column layout ending at I.
    layout.plane = viewMode == DisplayMode::PlaneMap && layout.map && layout.map->zone > 0;
    if (layout.plane) {
        fe::geo::MapHelmart inverse;
        // Without a fit the plane columns stay empty rather than showing invented coordinates.
        layout.planeFit = layout.map->MakeHelmertPair(layout.toPlane, inverse);
    }
    m_lastColumn = layout.plane ? QStringLiteral("K") : QStringLiteral("I");

    BeginSheet(BookName(), 0);
    if (layout.plane)
        SetColumnWidths({{"A1", 8}, {"B1", 18}, {"C1:E1", 10}, {"F1", 11}, {"G1", 10}, {"H1:I1", 13}, {"J1:K1", 12}});
    else
        SetColumnWidths({{"A1", 12}, {"B1", 18}, {"C1:G1", 13}, {"H1:I1", 16}});
    Book().PageStart(1, -1);
    WriteHeader(layout);
    // The header row heads every printed page.
    Book().PageAttrPrintTitles(0, 0);

    for (int k = 1; k <= static_cast<int>(photos.size()); ++k) {
        if (StopAsked())
            return Cancel();
        WriteRow(layout, NextListRow(), k, k - 1);
        // Events go through after each row, so the next StopAsked sees a cancel.
        PumpMessages();
        EndListRow();
    }
    FinishListPages();

    // Pictures are placed on the whole sheet now that every block is closed: photo k sits in row k + 1.
    // They are made ahead on the workers.
    PhotoPicturePool pictures = StartPhotoPictures(qsizetype(photos.size()), [&](qsizetype k) {
        return MakePhotoPicture(photos[static_cast<size_t>(k)].id, 38.1, 24.8);
    });
    for (int k = 1; k <= static_cast<int>(photos.size()); ++k) {
        // Checked before TakePhotoPicture, which may wait for a worker, and again after placing,
        // so a cancel places no further picture.
        if (StopAsked())
            return Cancel();
        (void)PlacePhotoPicture(TakePhotoPicture(pictures, k - 1), QStringLiteral("B%1").arg(k + 1),
                                kListPictureOffset, kListPictureOffset);
        if (StopAsked())
            return Cancel();
        StepDone();
    }
    return Finish();
}
