/*
 * Reads, copies, finds and removes the survey pictures attached to reservoir items, which live in
 * the image/ folder under the project's data folder. Stored names are resolved through
 * fe::StoredFilePath against that folder, and a name it refuses gives an empty path that is
 * treated as absent. ReadSurveyPicture is the single reader: before decoding, it turns away
 * missing files, files over kMaxSurveyPictureBytes and headers with too many pixels. It then sends
 * JPEG bytes to the JPEG decoder and other formats to Qt's readers. Callers that must show
 * something fall back on a checkered placeholder.
 */
#include "reservoir/ReservoirPictures.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "fe/FileOpen.h"
#include "fe/HeldRemoval.h"
#include "fe/NewFileWrite.h"
#include "fe/PathUtil.h"
#include "fe/gdi/Checkered.h"
#include "fe/img/JpegDecode.h"
#include "fe/img/PictureRead.h"
#include "fe/img/PictureReader.h"
#include "model/Project.h"

namespace {

// JPEG data begins with the bytes FF D8 FF, and fewer than three bytes is never taken as JPEG.
bool IsJpeg(const QByteArray& head)
{
    return head.size() >= 3 && static_cast<unsigned char>(head[0]) == 0xFF &&
           static_cast<unsigned char>(head[1]) == 0xD8 && static_cast<unsigned char>(head[2]) == 0xFF;
}

SurveyPictureRead ReadJpeg(const QByteArray& bytes, QSize box, QImage& picture)
{
    QSize size;
    if (!fe::img::ReadJpegSize(bytes, size)) {
        return SurveyPictureRead::kUnreadable;
    }
    // Decodes at the size the picture takes within box, with kRefuse for damaged data.
    if (!fe::img::DecodeJpeg(bytes, fe::img::SizeShownIn(size, box), picture, fe::img::JpegDamage::kRefuse)) {
        return SurveyPictureRead::kUnreadable;
    }
    return SurveyPictureRead::kRead;
}

}  // namespace

QString ReservoirImageFolder(const Project& project)
{
    const QString data = project.DataFolder();
    // No data folder means no image folder; "image/" is appended directly, with no separator
    // added.
    return data.isEmpty() ? QString() : data + QStringLiteral("image/");
}

QString ReservoirPicturePath(const Project& project, const QString& fileName)
{
    const QString stored = fe::StoredFilePath(ReservoirImageFolder(project), fileName);
    // Empty if the stored name is refused; otherwise the path goes through fe::RealFileInside with
    // the data folder.
    return stored.isEmpty() ? QString() : fe::RealFileInside(project.DataFolder(), stored);
}

SurveyPictureRead ReadSurveyPicture(const QString& path, QSize box, QImage& picture)
{
    // The picture is cleared first, so every failure found before decoding leaves a null image.
    picture = QImage();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        return SurveyPictureRead::kMissing;
    }
    if (info.size() > kMaxSurveyPictureBytes) {
        return SurveyPictureRead::kTooLarge;
    }
    // The header's size is checked before anything is decoded.
    fe::img::PictureReader picturePath(path);
    QImageReader& reader = picturePath.reader();
    const QSize size = reader.size();
    // The product is taken in 64 bits; 50000 × 50000 = 2.5e9 would overflow int. An invalid size
    // is not refused here but after the JPEG check.
    if (size.isValid() && qint64(size.width()) * size.height() > fe::img::kMaxPicturePixels) {
        return SurveyPictureRead::kTooLarge;
    }
    QFile file;
    if (!fe::OpenForReading(file, path)) {
        return SurveyPictureRead::kUnreadable;
    }
    // The format is chosen by the first three bytes, not by the file name's suffix.
    const QByteArray head = file.peek(3);
    if (IsJpeg(head)) {
        // The size is bounded on the file opened too: one that grew after it was looked at is refused
        // instead of read whole.
        const QByteArray bytes = file.read(kMaxSurveyPictureBytes + 1);
        if (bytes.size() > kMaxSurveyPictureBytes) {
            return SurveyPictureRead::kTooLarge;
        }
        return ReadJpeg(bytes, box, picture);
    }
    file.close();
    // Non-JPEG pictures need a valid header size and a format Qt can read; ReadPictureFile then
    // opens the path itself.
    if (!size.isValid() || !reader.canRead()) {
        return SurveyPictureRead::kUnreadable;
    }
    QImage read;
    if (!fe::img::ReadPictureFile(path, box, read) || read.isNull()) {
        return SurveyPictureRead::kUnreadable;
    }
    // Non-JPEG results are handed back as RGB32.
    picture = read.convertToFormat(QImage::Format_RGB32);
    return SurveyPictureRead::kRead;
}

// Resolves only against folder, with no fe::RealFileInside step as in ReservoirPicturePath.
bool ReservoirPictureFile::Load(QImage& picture, const QString& name, QSize box) const
{
    // A stored name from a damaged or received file that climbs out of the folder is never read.
    const QString path = fe::StoredFilePath(folder, name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return false;
    }
    return ReadSurveyPicture(path, box, picture) == SurveyPictureRead::kRead;
}

bool CopyPictureIntoReservoirFolder(ReservoirPictureFile& file, const QString& sourcePath)
{
    // The chosen name is set before the copy, so a failed copy returns false with fileName already
    // holding that name.
    file.fileName.clear();
    const QFileInfo source(sourcePath);
    if (sourcePath.isEmpty() || !source.isFile() || file.folder.isEmpty()) {
        return false;
    }
    // Only the last folder level is created, so a missing parent makes mkdir fail.
    if (!QDir(file.folder).exists() && !QDir().mkdir(file.folder)) {
        return false;
    }
    const QString base = source.completeBaseName();
    const QString extension = source.suffix().isEmpty() ? QString() : QStringLiteral(".") + source.suffix();
    QString name = base + extension;
    // Picks the first free name: photo.jpg, then photo_0.jpg, photo_1.jpg and so on.
    for (int counter = 0; QFileInfo::exists(file.folder + name); ++counter) {
        name = base + QStringLiteral("_%1").arg(counter) + extension;
    }
    const QString target = fe::StoredFilePath(file.folder, name);
    if (target.isEmpty()) {
        return false;
    }
    file.fileName = name;
    // Read as a regular file only, written as a new file only: a name taken meanwhile is never written over.
    return fe::CopyToNewFile(sourcePath, target) == fe::NewFileWrite::kWritten;
}

// 800 × 600 pixels in 80-pixel squares: 10 squares across and 7.5 down.
QImage ReservoirPlaceholder()
{
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    constexpr int kSquare = 80;
    QImage picture(kWidth, kHeight, QImage::Format_RGB888);
    QPainter painter(&picture);
    fe::gdi::PaintCheckerGround(painter, kWidth, kHeight, kSquare);
    painter.end();
    return picture;
}

QImage LoadReservoirPicture(const Project& project, const QString& fileName, QSize box)
{
    QImage picture;
    const QString path = ReservoirPicturePath(project, fileName);
    // Any failure, including a name that resolves to nothing, gives the placeholder and never a
    // null image.
    if (!path.isEmpty() && ReadSurveyPicture(path, box, picture) == SurveyPictureRead::kRead) {
        return picture;
    }
    return ReservoirPlaceholder();
}

// Scans every item of every map; an empty name is never counted as in use.
bool IsReservoirPictureNamed(const Project& project, const QString& fileName)
{
    if (fileName.isEmpty()) {
        return false;
    }
    for (const LocationMap& map : project.maps.maps) {
        for (const ReservoirItem& item : map.reservoir.items) {
            if (item.pictureFile == fileName) {
                return true;
            }
        }
    }
    return false;
}

// Returns false for a refused name, a name some item still uses, a missing file or a failed
// removal.
bool RemoveUnnamedReservoirPicture(const Project& project, const QString& fileName)
{
    const QString path = fe::StoredFilePath(ReservoirImageFolder(project), fileName);
    if (path.isEmpty() || IsReservoirPictureNamed(project, fileName)) {
        return false;
    }
    const QFileInfo info(path);
    return info.isFile() && fe::RemoveFileNow(info.filePath());
}
