// Pictures fitted and centred in boxes given in millimetres: picture files and project photos.
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "fe/PumpMessages.h"
#include "fe/img/PictureReader.h"
#include "report/ExcelReportWriter.h"
#include "report/ReportGeometry.h"
#include "view/ViewPhotoLink.h"

namespace {

bool IsQuarterTurn(int rotation)
{
    return rotation == 90 || rotation == 180 || rotation == 270;
}

QImage ReadPicture(const QString& path)
{
    fe::img::PictureReader reader(path);
    reader->setAutoTransform(false);
    return reader->read();
}

}  // namespace

bool CExcelReportWriter::PlacePicture(const xlsx::PictureBytes& picture, const QString& cell, double xPx,
                                      double yPx, double widthPx, double heightPx, double x, double y)
{
    if (!m_book)
        return false;
    return Cell(cell).DrawingAddImage(picture, PixelsToMm(xPx) + x, PixelsToMm(yPx) + y, 0, 0,
                                      PixelsToMm(widthPx), PixelsToMm(heightPx)) != 0;
}

bool CExcelReportWriter::MakeRenderTarget(QImage& target, const QSize& render)
{
    if (render.width() < 10 || render.height() < 10)
        return false;
    target = QImage(render, QImage::Format_RGB32);
    if (target.isNull())
        return false;
    target.fill(Qt::white);
    return true;
}

bool CExcelReportWriter::InsertPictureFile(const QString& path, int rotation, const QString& cell, double x,
                                           double y, double width, double height)
{
    if (!QFileInfo(path).isFile())
        return false;
    double boxW = MmToPixels(width), boxH = MmToPixels(height);
    double offsetX = 0, offsetY = 0;
    QString file = path;
    xlsx::PictureBytes bytes;
    QSize size;
    if (IsQuarterTurn(rotation)) {
        const QImage turned = locmap::ViewPhotoLink::TurnedPhoto(ReadPicture(path), rotation);
        if (turned.isNull() || !StagePicture(turned, 0, file, bytes))
            return false;
        size = turned.size();
    } else {
        bytes = xlsx::ReadPictureFile(BookText(path));
        size = fe::img::PictureReader(path)->size();
    }
    if (size.isValid() && !size.isEmpty()) {
        const QSize fit =
            FitSizeInBox(size.width(), size.height(), static_cast<int>(boxW), static_cast<int>(boxH));
        if (fit.width() > 10) {
            const double dx = (boxW - fit.width()) * 0.5;
            offsetX = dx >= 1 ? dx : 0;
            boxW = fit.width();
        }
        if (fit.height() > 10) {
            const double dy = (boxH - fit.height()) * 0.5;
            offsetY = dy >= 0 ? dy : 0;
            boxH = fit.height();
        }
    }
    return PlacePicture(bytes, cell, offsetX, offsetY, boxW, boxH, x, y);
}

bool CExcelReportWriter::InsertPhotoPicture(int photoId, const QString& cell, double x, double y,
                                            double width, double height)
{
    PhotoPicture picture;
    {
        const PhotoPictureClock clock(*this);
        picture = MakePhotoPicture(photoId, width, height);
    }
    return PlacePhotoPicture(picture, cell, x, y);
}

PhotoPicture CExcelReportWriter::MakePhotoPicture(int photoId, double width, double height)
{
    ReportPhotoSource::Photo photo;
    if (!m_document || !m_document->FindPhoto(photoId, photo))
        return {};
    int outX = 0, outY = 0, outW = 0, outH = 0;
    QImage image;
    const RenderResult result = RenderPhoto(image, photoId, static_cast<int>(MmToPixels(width)),
                                            static_cast<int>(MmToPixels(height)), outX, outY, outW, outH);
    if (result == kRenderFailed)
        return {};
    PhotoPicture picture;
    const bool stored = result == kUseStoredPhoto && QFileInfo(photo.storedFile).isFile();
    if (!SetPictureFile(picture, stored ? photo.storedFile : QString(), image))
        return {};
    picture.made = true;
    picture.x = outX;
    picture.y = outY;
    picture.width = outW;
    picture.height = outH;
    return picture;
}

bool CExcelReportWriter::PlacePhotoPicture(const PhotoPicture& picture, const QString& cell, double x, double y)
{
    return picture.made &&
           PlacePicture(picture.bytes, cell, picture.x, picture.y, picture.width, picture.height, x, y);
}

PhotoPicture CExcelReportWriter::TakePhotoPicture(PhotoPicturePool& pictures, qsizetype index)
{
    const PhotoPictureClock clock(*this);
    return pictures.Take(index);
}

CExcelReportWriter::RenderResult CExcelReportWriter::RenderPhoto(QImage& target, int photoId, int boxWidth,
                                                                 int boxHeight, int& outX, int& outY,
                                                                 int& outWidth, int& outHeight)
{
    ReportPhotoSource::Photo photo;
    if (!m_document || !m_document->FindPhoto(photoId, photo))
        return kRenderFailed;
    outX = outY = 0;
    outWidth = boxWidth;
    outHeight = boxHeight;
    if (boxWidth <= 0 || boxHeight <= 0)
        return kRenderFailed;
    // Standard and high quality never render larger than their size, so the photo is read no larger
    // than that (a JPEG is then decoded at a reduced scale); the highest quality reads it whole where it
    // draws it. A missing photo's placeholder has no pixels of its own to keep: at the highest quality it is
    // made at the box's size, and drawn into the workbook, as there is no stored file to put in.
    const int quality = m_document->PhotoQuality();
    const bool missing = !QFileInfo::exists(photo.storedFile);
    QSize readBox;
    if (quality == 0)
        readBox = QSize(static_cast<int>(standardSize), static_cast<int>(standardSize));
    else if (quality == 1)
        readBox = QSize(static_cast<int>(highSize), static_cast<int>(highSize));
    else if (missing)
        readBox = photo.rotation == 90 || photo.rotation == 270 ? QSize(boxHeight, boxWidth)
                                                                 : QSize(boxWidth, boxHeight);
    // At the highest quality a photo neither turned nor in a small box goes into the workbook as its stored
    // file: it is placed by the size its header gives and read only small, to know that it reads.
    QSize storedSize;
    if (quality == 2 && !missing && photo.rotation == 0 && (boxWidth >= 150 || boxHeight >= 150)) {
        storedSize = fe::img::PictureReader(photo.storedFile)->size();
        if (storedSize.isValid() && !storedSize.isEmpty())
            readBox = QSize(64, 64);
        else
            storedSize = QSize();
    }
    QImage picture = m_document->LoadPhotoImage(photoId, readBox);
    if (picture.isNull() || (photo.rotation != 0 && !IsQuarterTurn(photo.rotation)))
        return kRenderFailed;
    if (photo.rotation != 0)
        picture = locmap::ViewPhotoLink::TurnedPhoto(picture, photo.rotation);
    PumpMessages();
    if (picture.isNull() || boxWidth <= 0 || boxHeight <= 0)
        return kRenderFailed;

    const QSize whole = storedSize.isValid() ? storedSize : picture.size();
    const double pw = whole.width(), ph = whole.height();
    double fitW = 0, fitH = 0;
    if (static_cast<double>(boxWidth) / boxHeight >= pw / ph) {
        fitW = std::trunc(boxHeight * pw / ph);
        fitH = boxHeight;
    } else {
        fitW = boxWidth;
        fitH = std::trunc(boxWidth * ph / pw);
    }
    if (fitW <= 0 || fitH <= 0)
        return kRenderFailed;
    // A square picture in a tall box stays at the top of the box.
    if (static_cast<double>(boxWidth) / boxHeight >= fitW / fitH)
        outX = static_cast<int>(std::fabs(boxWidth - boxHeight * fitW / fitH) * 0.5);
    else if (fitW != fitH)
        outY = static_cast<int>(std::fabs(boxHeight - boxWidth * fitH / fitW) * 0.5);
    outWidth = std::min(boxWidth, static_cast<int>(fitW));
    outHeight = std::min(boxHeight, static_cast<int>(fitH));

    QSize render;
    if (quality == 0) {
        render =
            FitSizeInBox(outWidth, outHeight, static_cast<int>(standardSize), static_cast<int>(standardSize));
    } else if (quality == 1) {
        render = FitSizeInBox(outWidth, outHeight, static_cast<int>(highSize), static_cast<int>(highSize));
    } else {
        if ((boxWidth >= 150 || boxHeight >= 150) && photo.rotation == 0 && !missing)
            return kUseStoredPhoto;
        const bool larger = picture.width() > boxWidth || picture.height() > boxHeight;
        const QSize limit = larger ? picture.size() : QSize(boxWidth, boxHeight);
        render = FitSizeInBox(outWidth, outHeight, limit.width(), limit.height());
    }
    if (boxWidth < 100 && boxHeight < 100)
        render = FitSizeInBox(outWidth, outHeight, 240, 180);
    // Never larger than the photo read: more pixels would add nothing to the print but the time to draw,
    // encode and store them, for every photo of the run.
    if (render.width() > picture.width() || render.height() > picture.height()) {
        const QSize own = FitSizeInBox(outWidth, outHeight, picture.width(), picture.height());
        if (own.width() >= 10 && own.height() >= 10)
            render = own;
    }
    if (!MakeRenderTarget(target, render))
        return kRenderFailed;
    QPainter painter(&target);
    locmap::ViewPhotoLink drawer;
    drawer.SetupResources();
    drawer.mapping.X().Set(Span(0, picture.width()), Span(0, render.width()));
    drawer.mapping.Y().Set(Span(0, picture.height()), Span(0, render.height()));
    if (!drawer.Begin(&painter))
        return kRenderFailed;
    drawer.DrawImage(picture);
    drawer.End();
    return kPhotoDrawn;
}
