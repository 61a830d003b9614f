/*
 * Both overloads hand an image reader to ReadTile, which checks the header's size before decoding
 * and the decoded size after.
 */
#include "fe/geo/TilePicture.h"

#include <QBuffer>
#include <QImageReader>

#include "fe/geo/GeoPoint.h"
#include "fe/img/PictureReader.h"

namespace fe::geo {

namespace {

QImage ReadTile(QImageReader& reader)
{
    // No orientation tag turns the picture, so the size read is the one the header gives.
    reader.setAutoTransform(false);
    if (reader.size() != QSize(kTileSize, kTileSize))
        return QImage();
    QImage picture;
    if (!reader.read(&picture) || picture.size() != QSize(kTileSize, kTileSize))
        return QImage();
    return picture;
}

}  // namespace

QImage ReadTilePicture(const QString& file)
{
    fe::img::PictureReader reader(file);
    return ReadTile(reader.reader());
}

QImage ReadTilePicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    return ReadTile(reader);
}

QImage TileForDrawing(QImage picture)
{
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // convertTo works in place, and a picture already in the format is returned untouched.
    if (picture.format() != format)
        picture.convertTo(format);
    return picture;
}

}  // namespace fe::geo
