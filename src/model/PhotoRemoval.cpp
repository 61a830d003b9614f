/*
 * Takes photos out of a project in one pass and returns the file paths the removed photos own,
 * leaving those files on disk. TakeOutPhotos first keeps only the requested ids the photo list
 * knows, then strips them from every map's placed photos and survey rows. It then collects their
 * files through PhotoFilesOf and erases their records.
 */
#include "model/PhotoRemoval.h"

#include <QSet>

#include "model/Project.h"

std::vector<QString> PhotoFilesOf(const ProjectFolders& folders, std::int32_t photoId)
{
    std::vector<QString> files;
    const QString name = PhotoFileName(photoId);
    for (const QString& folder : {folders.photo, folders.thumbS, folders.thumbM, folders.thumbL})
        if (!folder.isEmpty())
            files.push_back(folder + name);
    return files;
}

std::vector<QString> TakeOutPhotos(Project& project, const std::vector<std::int32_t>& photoIds)
{
    QSet<std::int32_t> taken;
    for (std::int32_t id : photoIds)
        if (project.photos.IndexOfId(id) >= 0)
            taken.insert(id);
    std::vector<QString> files;
    // When no requested id is known, the project is left untouched and IdsChanged is not called.
    if (taken.isEmpty())
        return files;
    const auto isTaken = [&taken](std::int32_t id) { return taken.contains(id); };
    for (LocationMap& map : project.maps.maps) {
        std::erase_if(map.photos.entries, [&](const PlacedPhoto& entry) { return isTaken(entry.photoId); });
        for (ReservoirItem& item : map.reservoir.items)
            std::erase_if(item.photoRows, [&](const ReservoirPhotoRef& ref) { return isTaken(ref.photoId); });
    }
    // Files are collected in photo-list order before the records are erased. An id repeated in
    // photoIds is in the set once, so its files are listed once.
    const ProjectFolders folders = project.Folders();
    for (const PhotoRecord& photo : project.photos.photos) {
        if (!isTaken(photo.id))
            continue;
        const std::vector<QString> own = PhotoFilesOf(folders, photo.id);
        files.insert(files.end(), own.begin(), own.end());
    }
    std::erase_if(project.photos.photos, [&](const PhotoRecord& photo) { return isTaken(photo.id); });
    project.photos.IdsChanged();
    return files;
}
