/*
 * Loads a picture file scaled to fit a box as an RGB32 image. Files that pass StartsAsJpeg go
 * through the program's own JPEG decoder, which shows what a damaged file still holds, and every
 * other file goes through Qt's reader.
 */
#include "fe/img/PictureRead.h"

#include <QFile>
#include <QImageReader>

#include "fe/FileOpen.h"
#include "fe/img/ExifSupport.h"
#include "fe/img/JpegDecode.h"
#include "fe/img/PictureReader.h"

namespace fe::img {

namespace {

bool StartsAsJpeg(const QString& path)
{
    QFile file;
    // A file that cannot be opened counts as not JPEG, so ReadOtherFile then fails on it in turn.
    return fe::OpenForReading(file, path) && file.read(3) == QByteArrayLiteral("\xFF\xD8\xFF");
}

bool ReadJpegFile(const QString& path, QSize box, QImage& picture)
{
    QByteArray bytes;
    QSize size;
    return ReadPhotoBytes(path, bytes) && ReadJpegSize(bytes, size) &&
           DecodeJpeg(bytes, SizeShownIn(size, box), picture, JpegDamage::kShowWhatIsThere);
}

bool ReadOtherFile(const QString& path, QSize box, QImage& picture)
{
    PictureReader file(path);
    QImageReader& reader = file.reader();
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!IsReadablePictureSize(size))
        return false;
    const QSize shown = SizeShownIn(size, box);
    // Only a size that differs is set, so a picture that already fits is read at its own size.
    if (shown != size)
        reader.setScaledSize(shown);
    QImage image;
    if (!reader.read(&image))
        return false;
    picture = image.convertToFormat(QImage::Format_RGB32);
    return !picture.isNull();
}

}  // namespace

bool ReadPictureFile(const QString& path, QSize box, QImage& picture)
{
    // Cleared first, so that every failure leaves a null picture.
    picture = QImage();
    return StartsAsJpeg(path) ? ReadJpegFile(path, box, picture) : ReadOtherFile(path, box, picture);
}

}  // namespace fe::img
