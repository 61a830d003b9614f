/*
 * Test support that moves project files between bytes and the program's own reader and writer.
 * ProjectBytesReader owns an in-memory file for its lifetime. Each Read overwrites that file from
 * offset 0, cuts it to the new length and opens it by its /proc path, so ReadProjectFile reads it
 * like a file on disk. WrittenBytes goes the other way: it writes a project with WriteProjectFile
 * into a temporary folder and reads the bytes back. MakeFullProject builds its photos, placed
 * photos and maps with helpers whose values are derived from each id, so records of the same kind
 * differ from one another.
 */
#include "ProjectFileTestSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QFile>

#include "fe/File.h"
#include "model/ProjectFileReader.h"
#include "model/ProjectFileWriter.h"

// If memfd_create fails, m_fd is -1; Read checks m_fd before using the path, so every read then
// returns -1. MFD_CLOEXEC keeps the descriptor out of any child process.
ProjectBytesReader::ProjectBytesReader()
    : m_fd(::memfd_create("project-bytes", MFD_CLOEXEC)), m_path(QStringLiteral("/proc/self/fd/%1").arg(m_fd))
{
}

ProjectBytesReader::~ProjectBytesReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int ProjectBytesReader::Read(const QByteArray& bytes, Project& project)
{
    // The truncate is needed because reads reuse one file. Writing 10 bytes after a 100-byte
    // variant would otherwise leave the old tail from 10 to 99 for the reader. A short write
    // counts as a failure.
    if (m_fd < 0 || ::pwrite(m_fd, bytes.constData(), size_t(bytes.size()), 0) != bytes.size() ||
        ::ftruncate(m_fd, bytes.size()) != 0)
        return -1;
    // The reset comes first, so fields the reader never reaches hold their reset values, not those
    // of the previous read.
    project.Reset();
    // A new reader is opened for each read, so it starts at offset 0 and sees the current length.
    fe::FileRB reader(m_path);
    return ReadProjectFile(project, reader);
}

QByteArray WrittenBytes(const Project& project)
{
    TempFolder temp;
    const QString path = temp.file(QStringLiteral("written.kvr2"));
    if (WriteProjectFile(project, path) != 0)
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

PhotoRecord MakePhoto(std::int32_t id, double lon, double lat)
{
    PhotoRecord photo(id);
    photo.position = fe::geo::GeoPoint(lon, lat);
    // For id 3 this gives direction 30, date "2021/05/03", time "09:03:00", source "DSC3.JPG" and
    // rotation 90; even ids get rotation 270.
    photo.direction = 10.0 * id;
    photo.date = QStringLiteral("2021/05/%1").arg(id, 2, 10, QLatin1Char('0'));
    photo.time = QStringLiteral("09:%1:00").arg(id, 2, 10, QLatin1Char('0'));
    photo.sourceName = QStringLiteral("DSC%1.JPG").arg(id);
    photo.rotation = id % 2 ? 90 : 270;
    return photo;
}

PlacedPhoto MakePlaced(const PhotoRecord& photo, bool atPhotoPosition)
{
    PlacedPhoto entry;
    entry.photoId = photo.id;
    // At the photo's position, x and y are its longitude and latitude. Otherwise, for id 2, they
    // are 102 and 202 and the direction is left unset.
    entry.x = atPhotoPosition ? photo.position.longitude : 100.0 + photo.id;
    entry.y = atPhotoPosition ? photo.position.latitude : 200.0 + photo.id;
    entry.direction = atPhotoPosition ? photo.direction : kUnset;
    entry.frame = Rect2(0, 0, 4000, 3000);
    entry.labelOffset = Point2(-12.5, 8.25);
    entry.number = 0;
    entry.numberText = QStringLiteral("No.%1").arg(photo.id);
    // The comment mixes CRLF and LF line ends, so both survive a write and a read.
    entry.comment = QStringLiteral("一行目\r\n二行目\n三行目");
    return entry;
}

LocationMap MakeMap(std::int32_t id, std::int32_t kind, const PhotoList& photos)
{
    LocationMap map(id, id);
    map.kind = kind;
    // Kinds 0 and 1 get picture format 1 and every other kind gets 5; zone 6 goes only to kind 1.
    map.pictureFormat = kind <= 1 ? 1 : 5;
    map.zone = kind == 1 ? 6 : 0;
    map.pictureWidth = 2000 + id;
    map.pictureHeight = 1500 + id;
    map.reference = {{10, 20}, {1900, 1400}, {-150000.5, 20000.25}, {-151000, 21000}};
    map.sourcePictureName = QStringLiteral("背景%1.png").arg(id);
    map.box = {135.0 + id * 0.01, 34.0, 135.5 + id * 0.01, 34.5};
    map.frame.rectA = {100, 50, 900, 650};
    map.frame.angle = 0.125 * id;
    map.tileZoom = 15 + id % 3;
    map.outputFlag = 0;
    map.cadOutputFlag = 0;
    map.outputFlagCopy = 0;
    map.reservedA = 11;
    map.reservedB = 1;
    map.reservedC = -3;
    map.reservedD = 4;
    for (const PhotoRecord& photo : photos.photos)
        map.photos.Add(MakePlaced(photo, kind != LocationMap::kPicture));
    map.photos.prefix = QStringLiteral("写");
    map.photos.suffix = QStringLiteral("号");
    map.photos.firstNumber = 7;
    map.itemValues.texts = {QStringLiteral("舗装"), QStringLiteral("県道1号"), QString(),
                            QStringLiteral("ひび割れ\n幅 2mm")};
    map.overlay = {0.1, 0.2, 0.3, 0, 0.4, 0.5, 0};
    map.reservoir.reservoirId = QStringLiteral("R-%1").arg(id);
    map.reservoir.reservoirName = QStringLiteral("大池");
    map.reservoir.surveyDate = QStringLiteral("2021/06/01");
    map.reservoir.items[2].pictureFile = QStringLiteral("item2.jpg");
    map.reservoir.items[2].pictureRotation = 180;
    // The second row has an empty description, so an empty stored text is written too.
    map.reservoir.items[2].photoRows = {{1, QStringLiteral("漏水"), 0}, {2, QString(), 0}};
    map.reservoir.includeInBook = 0;
    map.showCallout = 0;
    map.calloutAnchor = fe::geo::GeoPoint(135.25, 34.25);
    map.locationText = QStringLiteral("大阪府大阪市");
    map.commentLines = {QStringLiteral("注記1"), QString(), QStringLiteral("注記3")};
    return map;
}

}  // namespace

Project MakeFullProject()
{
    Project project;
    project.photos.nextId = 4;
    project.photos.photos = {MakePhoto(1, 135.1, 34.1), MakePhoto(2, 135.2, 34.2), MakePhoto(3, 135.3, 34.3)};
    // Kinds 0 to 4, and one written by a program that knows more kinds.
    for (std::int32_t kind : {0, 1, 2, 3, 4, 9})
        project.maps.Append(MakeMap(project.maps.nextId, kind, project.photos));
    project.headerLabels.texts = {QStringLiteral("件名"), QStringLiteral("所属"), QStringLiteral("報告者"),
                                  QStringLiteral("発生日時"), QStringLiteral("報告日付")};
    project.headerValues.texts = {QStringLiteral("災害報告"), QStringLiteral("土木課"),
                                  QStringLiteral("山田 太郎"), QStringLiteral("2021/05/01"),
                                  QStringLiteral("2021/05/02")};
    ReportOutputOptions& options = project.outputOptions;
    options = {0, 0, 1, 0, 1, 1, 2, 1, 1, 5, 3, 0, QStringLiteral("現場A_"), 0, 25, 2, 0, 1, 1};
    project.importSettings = {0, 0, 1, QStringLiteral("2021/01/01"), QStringLiteral("2021/12/31"), 0};
    LocusTrack track;
    track.terminalId = QStringLiteral("端末-01");
    for (int k = 0; k < 3; ++k) {
        LocusPoint point;
        point.position = fe::geo::GeoPoint(135.1 + k * 0.001, 34.1 + k * 0.001);
        point.elevation = 12.5 + k;
        point.date = {2021, 5, 1};
        point.time = {9, 0, k * 10};
        track.points.push_back(point);
    }
    track.UpdateBounds();
    // The second track is default-constructed and has no points.
    project.tracks = {track, LocusTrack()};
    project.siteMaps.AddWebMap(LocationMap::kWebPale, Rect2(135.0, 34.0, 135.6, 34.6), 14, true);
    // The location text goes on the site map just added by AddWebMap.
    project.siteMaps.maps.back().locationText = QStringLiteral("大阪府");
    project.siteMapZone = 6;
    return project;
}
