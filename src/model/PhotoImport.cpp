// Importing photographs into the project and removing them again.
#include "model/PhotoImport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <utility>

#include "fe/HeldRemoval.h"
#include "fe/NewFileWrite.h"
#include "fe/PathUtil.h"
#include "fe/SimpleDate.h"
#include "fe/SyncFileSystem.h"
#include "fe/TextUtil.h"
#include "fe/img/ExifInfo.h"
#include "fe/img/ExifSupport.h"
#include "fe/img/PictureFile.h"
#include "model/PhotoRecord.h"
#include "model/PhotoRemoval.h"
#include "model/Project.h"
#include "model/ProjectFolders.h"

namespace {

// The date filter: a photo whose date text does not parse is refused; each limit that parses with a
// year other than 0 bounds the photo's date, both ends included.
bool PassesDateFilter(const QString& photoDate, const QString& fromDate, const QString& toDate)
{
    fe::SimpleDate date;
    if (!date.Parse(photoDate))
        return false;
    fe::SimpleDate from;
    if (from.Parse(fromDate) && from.year != 0 && from.IsLaterThan(date))
        return false;
    fe::SimpleDate to;
    if (to.Parse(toDate) && to.year != 0 && date.IsLaterThan(to))
        return false;
    return true;
}

// Writes the bytes to a new hidden file of the folder; its path, or empty when it could not. The file is
// made like any new file (not private to the user), as the renamed copy keeps it; a photo's copy goes past
// the page cache. It is not flushed here: the import makes all its files durable at once
// (FlushStoredPhotos) before the project naming them is saved.
QString WriteStagedFile(const QString& folder, const QByteArray& bytes)
{
    return fe::WriteUniqueNewFile(folder, QStringLiteral(".import-"), QStringLiteral(".tmp"), bytes);
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool IsFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

// Whether something has the name: a file, a folder, or a link (also one that leads nowhere).
bool HasEntry(const QString& path)
{
    struct stat entry
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// The photo folder and the three thumbnail folders, in the order of PreparedPhoto's parts.
std::array<QString, 4> PartFolders(const ProjectFolders& project)
{
    return {project.photo, project.thumbS, project.thumbM, project.thumbL};
}

}  // namespace

bool PhotoRecord::ReadExif(const QString& path)
{
    ExifInfo exif;
    const int flags = exif.ReadFile(path);
    if ((flags & ExifInfo::kLatitudeRead) && (flags & ExifInfo::kLongitudeRead) &&
        exif.m_longitude != kUnset && exif.m_latitude != kUnset) {
        position.longitude = exif.m_longitude;
        position.latitude = exif.m_latitude;
    }
    if ((flags & ExifInfo::kDirectionRead) && exif.m_direction != kUnset)
        direction = exif.m_direction;
    if (flags & ExifInfo::kDateTimeRead) {
        const QStringList fields = fe::SplitText(exif.m_dateTime, u' ');
        if (!fields.isEmpty()) {
            // A date that is not on the calendar ("0000:00:00" from a camera without a clock) is no date.
            fe::SimpleDate d;
            date = d.Parse(fields[0]) ? QStringLiteral("%1/%2/%3")
                                            .arg(d.year, 4, 10, QLatin1Char('0'))
                                            .arg(TwoDigits(d.month), TwoDigits(d.day))
                                      : QString();
        }
        if (fields.size() >= 2) {
            fe::SimpleTime t;
            time = t.Parse(fields[1]) ? QStringLiteral("%1:%2:%3")
                                            .arg(TwoDigits(t.hour), TwoDigits(t.minute), TwoDigits(t.second))
                                      : fields[1];
        }
    } else {
        date.clear();
        time.clear();
    }
    if (exif.m_orientation >= 0) {
        switch (exif.m_orientation) {
            case 3:
                rotation = 180;
                break;
            case 6:
                rotation = 270;
                break;
            case 8:
                rotation = 90;
                break;
            default:
                break;
        }
    }
    return true;
}

PreparedPhoto PreparePhoto(const QString& sourcePath, const QString* fromDate, const QString* toDate)
{
    PreparedPhoto photo;
    const auto refuse = [&photo](PhotoRefusal why) {
        photo.bytes.clear();
        photo.refusal = why;
        return std::move(photo);
    };
    if (!QFileInfo(sourcePath).isFile())
        return refuse(PhotoRefusal::Missing);
    const fe::PathParts parts(sourcePath);
    if (ImageKindOfExtension(fe::TrimLeftChar(parts.extension, u'.')) != kImageJpeg)
        return refuse(PhotoRefusal::NotJpeg);
    PhotoRecord& record = photo.record;
    record.ReadExif(sourcePath);
    if (fromDate && toDate && !PassesDateFilter(record.date, *fromDate, *toDate)) {
        // A photo without a shot date falls in no range: the user is told that, not that it was shot
        // outside the dates.
        fe::SimpleDate shot;
        return refuse(shot.Parse(record.date) ? PhotoRefusal::OutsideDates : PhotoRefusal::NoShotDate);
    }

    // The photo is read once: the same bytes are checked, decoded for the thumbnails and later copied.
    // A picture that cannot be decoded is refused before anything is written, so no copy is left behind
    // for a photo that no record names.
    QImage reduced;
    QSize originalSize;
    if (!fe::img::ReadPhotoBytes(sourcePath, photo.bytes))
        return refuse(PhotoRefusal::Unreadable);
    if (!DecodeForThumbnails(photo.bytes, reduced, originalSize)) {
        // A JPEG starts with its start-of-image marker; bytes that do not are some other file.
        const bool jpeg = photo.bytes.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
        return refuse(jpeg ? PhotoRefusal::Damaged : PhotoRefusal::NotJpeg);
    }
    for (int k = 0; k < 3; ++k)
        photo.thumbnails[k] = ThumbnailJpeg(reduced, originalSize, record.rotation, kThumbnailBoxes[k][0],
                                            kThumbnailBoxes[k][1]);
    record.sourceName = parts.FileName();
    photo.accepted = true;
    return photo;
}

void StagePreparedPhoto(PreparedPhoto& photo, const ProjectFolders& project)
{
    if (!photo.accepted)
        return;
    const std::array<QString, 4> folders = PartFolders(project);
    QByteArray* parts[4] = {&photo.bytes, &photo.thumbnails[0], &photo.thumbnails[1], &photo.thumbnails[2]};
    for (int k = 0; k < 4; ++k) {
        if (!parts[k]->isEmpty() && IsFolder(folders[k])) {
            photo.staged[k] = WriteStagedFile(folders[k], *parts[k]);
            if (!photo.staged[k].isEmpty())
                *parts[k] = QByteArray();
        }
    }
}

void RemoveStagedLeftovers(const ProjectFolders& project)
{
    // Exactly the names WriteStagedFile makes: a user's ".import-notes.tmp" is not the program's.
    static const QRegularExpression staged(QStringLiteral("^\\.import-[0-9a-f]{16}\\.tmp$"));
    for (const QString& folder : PartFolders(project)) {
        // A folder that is a symbolic link leads to files this project may not own: nothing is deleted
        // through it. The folder is held from before it is read, so that the names read are removed from
        // it even when its name leads elsewhere by then.
        const fe::HeldFolder held(folder, fe::HeldFolder::Last::NotALink);
        if (!held.IsHeld())
            continue;
        const QStringList names = QDir(folder).entryList({QStringLiteral(".import-*.tmp")},
                                                         QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QString& name : names) {
            if (staged.match(name).hasMatch())
                (void)held.RemoveEntry(QFile::encodeName(name));
        }
    }
}

void DropStagedFiles(PreparedPhoto& photo)
{
    for (QString& staged : photo.staged) {
        if (!staged.isEmpty())
            (void)fe::RemoveFileNow(staged);
        staged.clear();
    }
}

PhotoStore StorePreparedPhoto(PhotoRecord& record, PreparedPhoto& photo, const ProjectFolders& project)
{
    const std::array<QString, 4> folders = PartFolders(project);
    if (!photo.accepted || (!IsFolder(folders[0]) && !QDir().mkpath(folders[0]))) {
        DropStagedFiles(photo);
        return PhotoStore::Failed;
    }
    // The id's names must all be free: a file there is none of this project's photos (a folder may be a
    // link to another project's), and a photo is never put over it.
    const QString fileName = PhotoFileName(record.id);
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && HasEntry(folder + fileName))
            return PhotoStore::NameTaken;
    }
    const std::int32_t id = record.id;
    record = photo.record;
    record.id = id;
    record.flags = PhotoRecord::kFlagImported;
    const QByteArray* parts[4] = {&photo.bytes, &photo.thumbnails[0], &photo.thumbnails[1],
                                  &photo.thumbnails[2]};
    for (int k = 0; k < 4; ++k) {
        const QString target = folders[k] + fileName;
        // A part not staged ahead is staged now: written whole under a hidden name, then renamed, so that
        // a killed import never leaves a cut file under a photo's name.
        if (photo.staged[k].isEmpty() && !parts[k]->isEmpty() && IsFolder(folders[k]))
            photo.staged[k] = WriteStagedFile(folders[k], *parts[k]);
        bool stored = false;
        if (!photo.staged[k].isEmpty()) {
            // Never over a file: one that came under the name meanwhile is kept.
            stored = fe::MoveFileNoReplace(photo.staged[k], target);
            if (k == 0 && !stored && HasEntry(target))
                return PhotoStore::NameTaken;  // the staged files stay for the next id
            if (!stored)
                (void)fe::RemoveFileNow(photo.staged[k]);
            photo.staged[k].clear();
        }
        // A missing thumbnail folder, or a thumbnail that cannot be written, does not fail the import;
        // without its copy the photo is refused.
        if (k == 0 && !stored) {
            DropStagedFiles(photo);
            return PhotoStore::Failed;
        }
    }
    return PhotoStore::Stored;
}

std::vector<std::int32_t> FlushStoredPhotos(const ProjectFolders& project,
                                            const std::vector<std::int32_t>& ids)
{
    if (ids.empty())
        return {};
    // One flush of each file system the folders lie on (normally one, and a second call finds nothing
    // left to write) makes the data and the names of every stored file durable.
    bool flushed = true;
    for (const QString& folder : PartFolders(project)) {
        if (IsFolder(folder) && !fe::SyncFileSystemOf(folder))
            flushed = false;
    }
    if (flushed)
        return {};
    // The file system did not confirm: each file is flushed on its own, and a photo whose copy cannot be
    // made durable is given up rather than named by the saved project. A thumbnail that cannot be flushed
    // is remade from the copy when it is missing, as a thumbnail that could not be written is.
    std::vector<std::int32_t> lost;
    for (const std::int32_t id : ids) {
        const QString copy = project.photo + PhotoFileName(id);
        if (!fe::SyncFileAndFolder(copy))
            lost.push_back(id);
        for (const QString& folder : {project.thumbS, project.thumbM, project.thumbL}) {
            if (IsFolder(folder))
                (void)fe::SyncFileAndFolder(folder + PhotoFileName(id));
        }
    }
    return lost;
}

bool Project::IsDuplicatePhoto(const QString& sourcePath, const PhotoRecord* shot) const
{
    const PhotoImportSettings& settings = importSettings;
    if (!settings.skipSameName)
        return false;
    const QString name = fe::PathParts(sourcePath).FileName();
    const auto sameName = [&](const PhotoRecord& photo) { return photo.sourceName == name; };
    if (std::none_of(photos.photos.begin(), photos.photos.end(), sameName))
        return false;
    if (!settings.alsoSameShotTime || !QFileInfo(sourcePath).isFile())
        return true;
    PhotoRecord scratch;
    if (shot == nullptr) {
        scratch.ReadExif(sourcePath);
        shot = &scratch;
    }
    for (const PhotoRecord& photo : photos.photos) {
        if (sameName(photo) && photo.date == shot->date && photo.time == shot->time)
            return true;
    }
    return false;
}

bool Project::AppendPreparedPhoto(PreparedPhoto& photo)
{
    // An id whose names hold files the project does not name is passed over: each one passed over is a
    // file that exists, so the search ends.
    while (photos.HasFreeId()) {
        PhotoRecord record(photos.nextId);
        switch (StorePreparedPhoto(record, photo, Folders())) {
            case PhotoStore::NameTaken:
                ++photos.nextId;
                continue;
            case PhotoStore::Failed:
                return false;
            case PhotoStore::Stored:
                break;
        }
        if (!importSettings.takeDirection)
            record.direction = kUnset;
        photos.photos.push_back(record);
        photos.IdsChanged();
        ++photos.nextId;
        return true;
    }
    DropStagedFiles(photo);
    return false;
}

bool Project::ImportPhoto(const QString& sourcePath)
{
    if (IsDuplicatePhoto(sourcePath, nullptr))
        return false;
    const PhotoImportSettings& settings = importSettings;
    const bool filter = settings.dateFilter != 0;
    PreparedPhoto photo =
        PreparePhoto(sourcePath, filter ? &settings.fromDate : nullptr, filter ? &settings.toDate : nullptr);
    if (!AppendPreparedPhoto(photo))
        return false;
    const std::int32_t id = photos.photos.back().id;
    if (!FlushStoredPhotos(Folders(), {id}).empty()) {
        (void)DeletePhoto(id);
        return false;
    }
    return true;
}

bool PhotoList::RemovePhoto(std::int32_t photoId, const ProjectFolders& folders)
{
    const int index = IndexOfId(photoId);
    if (index < 0)
        return false;
    photos.erase(photos.begin() + index);
    IdsChanged();
    // A file that cannot be deleted stays; none is deleted through a folder that is a link.
    fe::HeldFiles(PhotoFilesOf(folders, photoId)).Remove();
    return true;
}

bool Project::DeletePhoto(std::int32_t photoId)
{
    if (photos.IndexOfId(photoId) < 0)
        return false;
    // Every reference goes: a placed photo or a survey reference left behind would name a photo that
    // no longer exists.
    maps.RemovePhotoFromMaps(photoId);
    return photos.RemovePhoto(photoId, Folders());
}
