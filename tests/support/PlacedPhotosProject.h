#pragma once

#include <QString>
#include <functional>

#include "model/Project.h"

// A new project in `folder` of `photos` photos, each with a position of its own, and one web map over them
// on which the first `placed` photos are placed at their positions, numbered by `number` (photo k, from 0).
// For fixtures that need a long list or wall without any file of a photo.
inline bool MakePhotosPlacedOnAWebMap(Project& project, const QString& folder, int photos, int placed,
                                      const std::function<QString(int k, const PhotoRecord&)>& number)
{
    if (project.CreateNew(QStringLiteral("現場"), folder) != kProjectOk)
        return false;
    for (int k = 0; k < photos; ++k) {
        PhotoRecord photo(project.photos.nextId++);
        photo.position = fe::geo::GeoPoint(139.0 + k * 1e-5, 35.0 + k * 1e-5);
        project.photos.photos.push_back(photo);
    }
    if (!project.maps.AddWebMap(LocationMap::kWebStandard, Rect2(138.9, 34.9, 139.1, 35.1), 16, false))
        return false;
    for (int k = 0; k < placed && k < photos; ++k) {
        const PhotoRecord& photo = project.photos.photos[size_t(k)];
        PlacedPhoto entry;
        entry.photoId = photo.id;
        entry.x = photo.position.longitude;
        entry.y = photo.position.latitude;
        entry.numberText = number(k, photo);
        project.maps.maps.back().photos.entries.push_back(entry);
    }
    return true;
}
