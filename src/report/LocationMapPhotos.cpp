// Photo pictures on the report sheets: the placers beside and around the map, the pictures of placed
// photos cut to their crop frames, and the comment box below a picture.
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cmath>

#include "fe/PumpMessages.h"
#include "fe/Unset.h"
#include "fe/img/Image.h"
#include "fe/img/PictureReader.h"
#include "report/LocationMapReport.h"
#include "report/ReportGeometry.h"
#include "report/ReportTexts.h"
#include "report/TextBoxFit.h"
#include "view/ViewPhotoLink.h"

namespace {

// The picture box of every photo beside or around a map.
const QSize kListBox(113, 84);
// Around an A3 map with comments: a slot has six rows of 4.15 mm (24.9 mm) between its number row and the
// next one, so the picture (18.3 mm) and its comment box below (a third of that) are made smaller to fit.
const QSize kAroundWithCommentsBox(113, 69);
// The smallest margins a picture keeps from its cell's edges (mm); its comment box keeps them as well.
constexpr double kPictureMarginX = 0.5;
constexpr double kPictureMarginY = 0.2;
// Comments: 7-point type where it fits, else smaller down to 4 points, then cut. The box below a picture
// beside a V or H map has the whole room down to the next slot's number row (7.4 mm) and the picture's
// width: four lines of 21 characters at 4 points, so that a comment of three short lines (about 60
// characters) prints whole, where 5 points holds three lines of 17.
constexpr double kCommentPoints = 7.0;
constexpr double kSmallestCommentPoints = 4.0;
constexpr double kCommentMargin = 0.3;
// Boxes narrower and lower than this hold small pictures, rendered at most 240 × 180.
constexpr int kSmallBox = 150;
// Beside a V or H map, six photos a column and the first two columns inside the print area.
constexpr int kBesideSlotsPerColumn = 6;
constexpr int kBesideColumnsPrinted = 2;

constexpr int kColumnB = 2, kColumnE = 5, kColumnAC = 29, kColumnAF = 32, kColumnAJ = 36;

std::vector<int> EveryThirdColumn(int first, int last)
{
    std::vector<int> columns;
    for (int c = first; c <= last; c += 3)
        columns.push_back(c);
    return columns;
}

// The places in the list of the entries whose photo is still in the project.
std::vector<size_t> EntriesOfExistingPhotos(const Project& project, const PlacedPhotoList& list)
{
    std::vector<size_t> shown;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        if (project.photos.IndexOfId(list.entries[i].photoId) >= 0)
            shown.push_back(i);
    }
    return shown;
}

}  // namespace

QString BesideMapSlot(const QString& startCell, int rowStep, int k)
{
    const int column = ColumnNumberFromCell(startCell) + 2 * (k / 6);
    return CellReference(column, RowNumberFromCell(startCell) + (k % 6) * rowStep);
}

std::vector<QString> A3PhotoSlots(int arrangement)
{
    std::vector<QString> places;
    if (arrangement == 0) {
        const std::vector<int> across = EveryThirdColumn(kColumnB, kColumnAF);
        for (int c : across)
            places.push_back(CellReference(c, 3));
        for (int row = 10; row <= 52; row += 7) {
            places.push_back(CellReference(kColumnB, row));
            places.push_back(CellReference(kColumnAF, row));
        }
        for (int c : across)
            places.push_back(CellReference(c, 61));
    } else if (arrangement == 1 || arrangement == 2) {
        const std::vector<int> columns = arrangement == 1 ? std::vector<int>{kColumnB, kColumnAF}
                                                          : std::vector<int>{kColumnB, kColumnE, kColumnAC, kColumnAF};
        for (int c : columns)
            for (int row = 3; row <= 57; row += 9)
                places.push_back(CellReference(c, row));
    }
    return places;
}

QString A3OverflowSlot(int arrangement, int k)
{
    const int perColumn = arrangement == 0 ? 9 : 7;
    const int step = arrangement == 0 ? 7 : 9;
    return CellReference(kColumnAJ + 2 * (k / perColumn), 3 + (k % perColumn) * step);
}

void LocationMapReport::PlacePhotosBesideMap(int mapIndex, const QString& startCell, int rowStep, int lastRow)
{
    if (!placePhotosAroundMapEnabled || !project.maps.IsValidIndex(mapIndex) || !project.outputOptions.placePhotos)
        return;
    const bool comments = project.outputOptions.ShouldPlacePhotoComments();
    const PlacedPhotoList& list = project.maps.maps[size_t(mapIndex)].photos;
    // A photo that is gone leaves its slot to the next one.
    const std::vector<size_t> shown = EntriesOfExistingPhotos(project, list);
    if (shown.empty())
        return;
    // The map and the columns of photos used, up to the printed two: the page is fitted to this area, so
    // that more photos no longer make the map smaller.
    const int columns = std::min(kBesideColumnsPrinted, int(shown.size() + kBesideSlotsPerColumn - 1) /
                                                            kBesideSlotsPerColumn);
    if (HasBook())
        Book().PageAttrPrintArea(0, 0, ColumnNumberFromCell(startCell) + 2 * columns - 2, lastRow - 1);
    PhotoPicturePool pictures = StartPhotoPictures(qsizetype(shown.size()), [&](qsizetype k) {
        return MakePlacedPicture(list.entries[shown[size_t(k)]], kListBox, false);
    });
    QStringList outside;
    for (size_t slot = 0; slot < shown.size(); ++slot) {
        const size_t i = shown[slot];
        PumpMessages();
        if (Cancelled())
            return;
        const QString cell = BesideMapSlot(startCell, rowStep, int(slot));
        (void)PutListPhotoPicture(TakePhotoPicture(pictures, qsizetype(slot)), list.entries[i], cell, kListBox,
                                  comments);
        PutCellText(CellReference(ColumnNumberFromCell(cell), RowNumberFromCell(cell) - 1), list.NumberText(int(i)));
        if (slot >= size_t(kBesideColumnsPrinted * kBesideSlotsPerColumn))
            outside.append(NameForNote(list.entries[i]));
    }
    if (!outside.isEmpty())
        m_outsidePrint.emplace_back(project.maps.maps[size_t(mapIndex)].name, outside);
}

void LocationMapReport::PlacePhotosAroundMap(int mapIndex, int arrangement)
{
    if (!placePhotosAroundMapEnabled || !project.maps.IsValidIndex(mapIndex) || !project.outputOptions.placePhotos)
        return;
    const bool comments = project.outputOptions.ShouldPlacePhotoComments();
    const QSize box = comments && arrangement == 0 ? kAroundWithCommentsBox : kListBox;
    const std::vector<QString> places = A3PhotoSlots(arrangement);
    const PlacedPhotoList& list = project.maps.maps[size_t(mapIndex)].photos;
    // Every photo that exists gets a picture: a slot around the map or one in the overflow.
    const std::vector<size_t> shown = EntriesOfExistingPhotos(project, list);
    PhotoPicturePool pictures = StartPhotoPictures(qsizetype(shown.size()), [&](qsizetype k) {
        return MakePlacedPicture(list.entries[shown[size_t(k)]], box, false);
    });
    qsizetype picture = 0;
    size_t slot = 0;
    int overflow = 0;
    QStringList outside;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        const PlacedPhoto& entry = list.entries[i];
        PumpMessages();
        if (Cancelled())
            return;
        const bool exists = project.photos.IndexOfId(entry.photoId) >= 0;
        // Around the map a photo that is gone keeps its slot empty; in the overflow it takes none.
        QString cell;
        bool outsideArea = false;
        if (slot < places.size()) {
            cell = places[slot++];
        } else if (exists) {
            cell = A3OverflowSlot(arrangement, overflow++);
            outsideArea = true;  // the overflow columns lie right of the printed area
        }
        if (exists && !cell.isEmpty()) {
            (void)PutListPhotoPicture(TakePhotoPicture(pictures, picture++), entry, cell, box, comments);
            PutCellText(CellReference(ColumnNumberFromCell(cell), RowNumberFromCell(cell) - 1), list.NumberText(int(i)));
            if (outsideArea)
                outside.append(NameForNote(entry));
        }
        PumpMessages();
        if (Cancelled())
            return;
    }
    if (!outside.isEmpty())
        m_outsidePrint.emplace_back(project.maps.maps[size_t(mapIndex)].name, outside);
}

QString LocationMapReport::NameForNote(const PlacedPhoto& entry) const
{
    if (!entry.numberText.isEmpty())
        return entry.numberText;
    // The photo list shows the photo at this place, with its file name as it was imported.
    const int index = project.photos.IndexOfId(entry.photoId);
    if (index < 0)
        return PhotoFileName(entry.photoId);  // not reached: only photos that exist are placed
    const PhotoRecord& photo = project.photos.photos[size_t(index)];
    return QStringLiteral("撮影写真番号%1「%2」")
        .arg(index + 1)
        .arg(photo.sourceName.isEmpty() ? photo.FileName() : photo.sourceName);
}

CExcelReportWriter::RenderResult LocationMapReport::RenderPlacedPhoto(QImage& target, const PlacedPhoto& entry,
                                                                     const QSize& box, double& x, double& y,
                                                                     double& width, double& height)
{
    const PhotoRecord* record = project.photos.Find(entry.photoId);
    if (record == nullptr || box.width() <= 0 || box.height() <= 0)
        return kRenderFailed;
    x = y = 0;
    width = box.width();
    height = box.height();
    const int rotation = record->rotation;
    if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
        return kRenderFailed;
    const int index = project.photos.IndexOfId(entry.photoId);
    const bool quarterTurn = rotation == 90 || rotation == 270;
    // The photo's size is taken from its file's header and the picture is read further down at the size
    // it is drawn at, never whole for a small box. A missing photo shows the placeholder, whose size is
    // known and which is made as small as it is drawn as well; a photo whose size cannot be read from its
    // header is read whole here.
    fe::img::Image loaded;
    const QString file = project.PhotoFolder() + PhotoFileName(entry.photoId);
    const bool missing = !QFileInfo::exists(file);
    QSize stored = missing ? kMissingPictureSize : fe::img::PictureReader(file)->size();
    if (!stored.isValid() || stored.isEmpty()) {
        if (!project.LoadPhotoImage(loaded, index))
            return kRenderFailed;
        stored = QSize(loaded.Width(), loaded.Height());
        PumpMessages();
    }
    const QSize whole = quarterTurn ? stored.transposed() : stored;
    if (whole.isEmpty())
        return kRenderFailed;

    // An unset crop frame, or one without width or height, stands for the whole turned photo.
    const Rect2& f = entry.frame;
    QRectF crop(QPointF(std::min(f.x0, f.x1), std::min(f.y0, f.y1)),
                QPointF(std::max(f.x0, f.x1), std::max(f.y0, f.y1)));
    const bool unset = IsUnset(f.x0) || IsUnset(f.x1) || IsUnset(f.y0) || IsUnset(f.y1);
    if (unset || !std::isfinite(crop.width()) || !std::isfinite(crop.height()) || crop.width() < 1 ||
        crop.height() < 1)
        crop = QRectF(QPointF(0, 0), QSizeF(whole));
    const bool wholePhoto = crop == QRectF(QPointF(0, 0), QSizeF(whole));
    const double cw = crop.width(), ch = crop.height();
    const double bw = box.width(), bh = box.height();

    double fitW = 0, fitH = 0;
    if (bw / bh >= cw / ch) {
        fitW = std::trunc(bh * cw / ch);
        fitH = bh;
    } else {
        fitW = bw;
        fitH = std::trunc(bw * ch / cw);
    }
    if (fitW < 1 || fitH < 1)
        return kRenderFailed;
    if (bw / bh >= fitW / fitH)
        x = std::fabs(bw - bh * fitW / fitH) * 0.5;
    else if (fitW != fitH)
        y = std::fabs(bh - bw * fitH / fitW) * 0.5;
    width = std::min(bw, fitW);
    height = std::min(bh, fitH);

    const int outW = int(width), outH = int(height);
    QSize render;
    const int quality = project.outputOptions.photoQuality;
    if (quality == 1) {
        render = FitSizeInBox(outW, outH, 1200, 900);
    } else if (quality == 2) {
        if ((box.width() >= kSmallBox || box.height() >= kSmallBox) && rotation == 0 && wholePhoto && !missing) {
            // The stored file goes into the workbook as it is: it is read first, small, to know it reads.
            if (loaded.IsNull() && !project.LoadPhotoImage(loaded, index, QSize(64, 64)))
                return kRenderFailed;
            return kUseStoredPhoto;
        }
        // The placeholder has no pixels of its own to keep: it is drawn at the box's size.
        const bool larger = !missing && (cw > bw || ch > bh);
        render = larger ? FitSizeInBox(outW, outH, int(cw), int(ch)) : FitSizeInBox(outW, outH, box.width(), box.height());
    } else {
        render = FitSizeInBox(outW, outH, 640, 480);
    }
    if (box.width() < kSmallBox && box.height() < kSmallBox)
        render = FitSizeInBox(outW, outH, 240, 180);
    // The crop frame onto the whole picture at one scale; the picture is read no larger than that scale
    // needs.
    const double s = std::min(render.width() / cw, render.height() / ch);
    if (loaded.IsNull()) {
        const double readScale = std::min(1.0, s);
        const QSize read(std::max(1, int(std::ceil(whole.width() * readScale))),
                         std::max(1, int(std::ceil(whole.height() * readScale))));
        if (!project.LoadPhotoImage(loaded, index, quarterTurn ? read.transposed() : read))
            return kRenderFailed;
    }
    const QImage photo =
        rotation == 0 ? loaded.Picture() : locmap::ViewPhotoLink::TurnedPhoto(loaded.Picture(), rotation);
    loaded.Release();
    PumpMessages();
    if (photo.isNull() || !MakeRenderTarget(target, render))
        return kRenderFailed;
    const double fx = double(photo.width()) / whole.width(), fy = double(photo.height()) / whole.height();
    const QRectF source(crop.x() * fx, crop.y() * fy, crop.width() * fx, crop.height() * fy);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(0, 0, cw * s, ch * s), photo, source);
    return kPhotoDrawn;
}

bool LocationMapReport::PlacePicture(const xlsx::PictureBytes& picture, const QString& cell, double x,
                                     double y, double width, double height)
{
    return HasBook() && Cell(cell).DrawingAddImage(picture, x, y, 0, 0, width, height) != 0;
}

PhotoPicture LocationMapReport::MakePlacedPicture(const PlacedPhoto& entry, const QSize& box, bool storedAllowed)
{
    PhotoPicture picture;
    QImage image;
    const RenderResult result = RenderPlacedPhoto(image, entry, box, picture.x, picture.y, picture.width,
                                                  picture.height);
    if (result == kRenderFailed)
        return {};
    const QString stored = project.PhotoFolder() + PhotoFileName(entry.photoId);
    const bool asStored = result == kUseStoredPhoto && storedAllowed && QFileInfo(stored).isFile();
    if (!SetPictureFile(picture, asStored ? stored : QString(), image))
        return {};
    picture.made = true;
    return picture;
}

bool LocationMapReport::PutPicture(const PhotoPicture& picture, const QString& cell, bool inset, double insetX,
                                   double insetY)
{
    if (!picture.made)
        return false;
    double xMm = PixelsToMm(picture.x + (inset ? insetX : 0));
    double yMm = PixelsToMm(picture.y + (inset ? insetY : 0));
    if (!inset) {
        // Small margins keep the picture off the cell's lines.
        if (xMm < kPictureMarginX)
            xMm += kPictureMarginX;
        if (yMm < kPictureMarginY)
            yMm += kPictureMarginY;
    }
    return PlacePicture(picture.bytes, cell, xMm, yMm, PixelsToMm(picture.width), PixelsToMm(picture.height));
}

bool LocationMapReport::PutPhotoPicture(const PhotoPicture& picture, const QString& cell)
{
    return PutPicture(picture, cell, false, 0, 0);
}

bool LocationMapReport::PutPhotoPictureInset(const PhotoPicture& picture, const QString& cell, double insetX,
                                             double insetY)
{
    return PutPicture(picture, cell, true, insetX, insetY);
}

bool LocationMapReport::PutListPhotoPicture(const PhotoPicture& picture, const PlacedPhoto& entry,
                                            const QString& cell, const QSize& box, bool comment)
{
    if (!PutPicture(picture, cell, false, 0, 0))
        return false;
    if (comment && !entry.comment.isEmpty() && HasBook()) {
        // A white box as wide as the picture box and a third of its height, below the picture and its
        // margin; the comment is broken into lines and sized to stay inside it.
        const double w = box.width() * kReportMmPerPixel, h = box.height() * kReportMmPerPixel;
        const FittedText fitted =
            FitTextInBox(entry.comment, FromBookText(Book().DefaultFontName()), QSizeF(w, h / 3),
                         kCommentMargin, kCommentPoints, kSmallestCommentPoints);
        xlsx::Book& book = Cell(cell);
        xlsx::DrawingProps& props = book.PendingDrawing();
        props.fillColor = 0xFFFFFF;
        props.fontPoint = fitted.points;
        props.textMargin = kCommentMargin;
        if (!book.DrawingAddTextBox(kTextBoxShape, BookText(fitted.text), kPictureMarginX, h + kPictureMarginY, 0,
                                    0, w, h / 3))
            return false;
    }
    return true;
}
