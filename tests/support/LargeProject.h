#pragma once

// Projects of many photos, made on the spot for the large-job measures and tests (none is kept in the
// tree): photo records shot along a road, the stored photos and their three thumbnails, and location maps
// over stretches of the road with the photos placed on them. Every picture of a photo carries its id as a
// mark of 4 × 4 black and white blocks on a colour of its own, so that a thumbnail shown anywhere can be
// told from every other.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "model/Project.h"

namespace large_project {

// Ids up to 65,535 are told apart by the mark.
inline constexpr int kIdBits = 16;

// Where block `bit` of the mark lies in a picture of `size`: a 4 × 4 grid over the middle of the picture,
// clear of the corners where the thumbnail wall draws its check box and captions.
inline QRectF IdBlock(int bit, QSizeF size)
{
    const double left = size.width() * 0.25, top = size.height() * 0.22;
    const double w = size.width() * 0.6 / 4, h = size.height() * 0.6 / 4;
    return QRectF(left + (bit % 4) * w, top + (bit / 4) * h, w, h);
}

// The ground colour of a photo's pictures.
inline QColor IdColour(int id)
{
    return QColor::fromHsv((id * 47) % 360, 150, 190);
}

// Draws the id's mark over the picture: bit k of the id is block k, white for 1 and black for 0.
inline void DrawIdMark(QImage& picture, int id)
{
    QPainter painter(&picture);
    for (int bit = 0; bit < kIdBits; ++bit)
        painter.fillRect(IdBlock(bit, picture.size()), (id >> bit) & 1 ? Qt::white : Qt::black);
}

// A picture of `size` showing the photo's mark on its colour.
inline QImage MarkedPicture(int id, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(IdColour(id));
    DrawIdMark(picture, id);
    return picture;
}

// The id marked on the part `area` of `shown` (the picture as it is drawn there, at any scale); -1 when a
// block reads as neither black nor white.
inline int ReadIdMark(const QImage& shown, const QRect& area)
{
    int id = 0;
    for (int bit = 0; bit < kIdBits; ++bit) {
        const QPointF centre = IdBlock(bit, area.size()).center() + area.topLeft();
        const QPoint at(int(centre.x()), int(centre.y()));
        if (!shown.rect().contains(at))
            return -1;
        const int grey = qGray(shown.pixel(at));
        if (grey > 200)
            id |= 1 << bit;
        else if (grey > 55)
            return -1;
    }
    return id;
}

struct Shape
{
    int photos = 500;
    int maps = 20;               // web maps over stretches of the road, each with its stretch's photos placed
    int bigMapEntries = 2000;    // the first map holds this many of the first photos (at most all)
    QSize photoSize{320, 240};   // the stored photos
    bool photoFiles = true;      // write the stored photos
    bool thumbnails[3] = {true, true, true};  // write the large, medium and small thumbnails
    double road = 1.0;  // the road's length against its 12 km: 0.1 gives a site of 1.2 km
};

// The thumbnail box of each size, large first.
inline QSize ThumbnailBox(int size)
{
    static const QSize boxes[3] = {{320, 240}, {160, 120}, {65, 48}};
    return boxes[std::clamp(size, 0, 2)];
}

// Where photo k of n is shot: along a road of about 12 km (times `road`) running east-north-east, weaving a
// little.
inline fe::geo::GeoPoint ShotPoint(int k, int n, double road = 1.0)
{
    const double t = n > 1 ? double(k) / (n - 1) : 0.0;
    return fe::geo::GeoPoint(139.60 + (0.12 * t + 0.0004 * std::sin(k * 0.37)) * road,
                             35.60 + (0.03 * t + 0.0004 * std::cos(k * 0.23)) * road);
}

// Writes the project <parent>/<name>/ of the shape and gives the path of its project file; empty when
// something could not be made. The pictures are written on every core.
inline QString Write(const QString& parent, const QString& name, const Shape& shape)
{
    Project project;
    if (project.CreateNew(name, parent) != kProjectOk)
        return QString();
    const int n = shape.photos;
    for (int k = 0; k < n; ++k) {
        PhotoRecord photo(project.photos.nextId++);
        photo.sourceName = QStringLiteral("DSC%1.JPG").arg(k + 1, 5, 10, QLatin1Char('0'));
        photo.position = ShotPoint(k, n, shape.road);
        photo.direction = (k * 37) % 360;
        const int seconds = 8 * 3600 + k * 7;
        photo.date = QStringLiteral("2024/05/%1").arg(seconds / 86400 + 1, 2, 10, QLatin1Char('0'));
        photo.time = QStringLiteral("%1:%2:%3")
                         .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
                         .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(seconds % 60, 2, 10, QLatin1Char('0'));
        project.photos.photos.push_back(photo);
    }

    // The maps: the first holds the first photos of the road, each other one stretch of it.
    const int maps = std::max(0, shape.maps);
    for (int m = 0; m < maps; ++m) {
        const int first = m == 0 ? 0 : (m - 1) * n / std::max(1, maps - 1);
        const int last = m == 0 ? std::min(n, shape.bigMapEntries) : m * n / std::max(1, maps - 1);
        if (last <= first)
            continue;
        Rect2 box(1e9, 1e9, -1e9, -1e9);
        for (int k = first; k < last; ++k) {
            const fe::geo::GeoPoint p = ShotPoint(k, n, shape.road);
            box = Rect2(std::min(box.x0, p.longitude), std::min(box.y0, p.latitude), std::max(box.x1, p.longitude),
                        std::max(box.y1, p.latitude));
        }
        box = Rect2(box.x0 - 0.001, box.y0 - 0.001, box.x1 + 0.001, box.y1 + 0.001);
        if (!project.maps.AddWebMap(LocationMap::kWebStandard, box, 16, false))
            return QString();
        LocationMap& map = project.maps.maps.back();
        for (int k = first; k < last; ++k) {
            PlacedPhoto entry;
            entry.photoId = project.photos.photos[size_t(k)].id;
            entry.x = project.photos.photos[size_t(k)].position.longitude;
            entry.y = project.photos.photos[size_t(k)].position.latitude;
            entry.numberText = QString::number(k - first + 1);
            // The crop frame a placed photo gets: the whole stored photo.
            entry.frame = Rect2(0, 0, shape.photoSize.width(), shape.photoSize.height());
            map.photos.entries.push_back(entry);
        }
    }
    project.SyncPlacedPhotos();

    // The pictures, shared out over the cores.
    const QString folders[3] = {project.ThumbFolderL(), project.ThumbFolderM(), project.ThumbFolderS()};
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (int k = next++; k < n && !failed; k = next++) {
            const int id = project.photos.photos[size_t(k)].id;
            const QString file = PhotoFileName(id);
            if (shape.photoFiles && !MarkedPicture(id, shape.photoSize).save(project.PhotoFolder() + file, "JPG", 90))
                failed = true;
            for (int size = 0; size < 3; ++size) {
                if (!shape.thumbnails[size])
                    continue;
                const QSize fitted = shape.photoSize.scaled(ThumbnailBox(size), Qt::KeepAspectRatio);
                if (!MarkedPicture(id, fitted).save(folders[size] + file, "JPG", 95))
                    failed = true;
            }
        }
    };
    std::vector<std::thread> workers;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned c = 0; c < cores; ++c)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();
    if (failed || project.Save() != kProjectOk)
        return QString();
    return project.ProjectFilePath();
}

}  // namespace large_project
