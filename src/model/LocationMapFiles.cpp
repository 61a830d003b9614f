// Making location maps from pictures and web boxes, and their .mhc registration files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

#include "fe/AtomicSave.h"
#include "fe/File.h"
#include "fe/PathUtil.h"
#include "fe/img/PictureFile.h"
#include "model/LocationMap.h"

namespace {

constexpr int kRegistrationVersion = 2;
constexpr double kOverlayMargin = 40.0;

// True when the folder already exists or mkpath makes it, together with any missing parent
// folders.
bool EnsureFolder(const QString& folder)
{
    return QFileInfo(folder).isDir() || QDir().mkpath(folder);
}

// The picture kind (kImageJpeg to kImageBmp) of a picture file; none for a file that is missing or of
// another kind.
std::optional<int> PictureKindOf(const QString& picturePath)
{
    // Only the extension is looked at, so a file's contents never decide its kind; the range test
    // turns any other extension into no kind.
    const QFileInfo info(picturePath);
    if (!info.isFile()) {
        return std::nullopt;
    }
    const int kind = ImageKindOfExtension(info.suffix());
    if (kind >= kImageJpeg && kind <= kImageBmp)
        return kind;
    return std::nullopt;
}

// Reads one line holding a finite number; false when the file ended or the line holds none.
bool ReadDoubleLine(fe::FileR& file, double& value)
{
    // A line holding "nan" or "inf" can be read as a number, so it also has to be finite to count.
    return file.tryReadDouble(value) && std::isfinite(value);
}

}  // namespace

// Both overlay items get the same offsets; the header gives their meaning as 40 pixels in from
// each item's own corner.
void LocationMap::PlaceOverlayAtMargin()
{
    overlay.northArrowX = kOverlayMargin;
    overlay.northArrowY = kOverlayMargin;
    overlay.scaleBarX = kOverlayMargin;
    overlay.scaleBarY = kOverlayMargin;
}

// The sizes are written only after the read succeeds, so a failed read leaves the map's sizes as
// they were.
bool LocationMap::ReadPictureSize(const QString& picturePath)
{
    int width = 0;
    int height = 0;
    if (!fe::img::FileIO().GetImageSize(width, height, picturePath)) {
        return false;
    }
    pictureWidth = width;
    pictureHeight = height;
    return true;
}

bool LocationMap::LoadPicture(const QString& mapFolder, const QString& picturePath)
{
    const std::optional<int> pictureKind = PictureKindOf(picturePath);
    if (!pictureKind || !EnsureFolder(mapFolder)) {
        return false;
    }
    // All checks run on a scratch map with the same id, so ImageFileName gives the name this map
    // will have, and nothing in this map changes until the copy has succeeded.
    LocationMap probe(id);
    if (!probe.ReadPictureSize(picturePath)) {
        return false;
    }
    probe.pictureFormat = *pictureKind;
    // A stored picture of this id is never overwritten here; the copy is flushed and put in place whole.
    const QString target = QDir(mapFolder).filePath(probe.ImageFileName());
    if (QFileInfo::exists(target) || !fe::CopyFileAtomically(picturePath, target)) {
        return false;
    }
    // Reset keeps the overlay, so the north arrow and scale bar are switched off below on purpose
    // rather than left from the previous map.
    Reset();
    pictureWidth = probe.pictureWidth;
    pictureHeight = probe.pictureHeight;
    frame.rectA = Rect2(0, 0, pictureWidth, pictureHeight);
    kind = kPicture;
    reference.picture1.x = 1.0;
    reference.picture2.y = 1.0;
    pictureFormat = *pictureKind;
    sourcePictureName = QFileInfo(picturePath).fileName();
    zone = 0;
    // On a kind-0 map UpdateOutline only clears the outline, so a plain picture has no
    // latitude/longitude area.
    UpdateOutline();
    transform.Reset(LocationMapTransform::kNone);
    overlay.showNorthArrow = 0;
    overlay.showScaleBar = 0;
    return true;
}

bool LocationMap::LoadRegisteredPicture(const QString& mapFolder, const QString& picturePath,
                                        const QString& registrationPath, std::int32_t newZone)
{
    // The zone is checked before any file is touched, since it replaces the registration file's
    // own zone.
    if (newZone < 1 || newZone > 19) {
        return false;
    }
    const std::optional<int> pictureKind = PictureKindOf(picturePath);
    if (!pictureKind || !EnsureFolder(mapFolder)) {
        return false;
    }
    LocationMap probe(id);
    if (!probe.ReadRegistration(registrationPath) || !probe.ReadPictureSize(picturePath)) {
        return false;
    }
    probe.kind = kRegisteredPicture;
    probe.pictureFormat = *pictureKind;
    probe.zone = newZone;
    // This test needs the picture size, the zone and the reference all set on the probe, so it
    // runs only after all three are in place.
    if (!probe.RegistrationPlacesPicture()) {
        return false;
    }
    // Unlike LoadPicture, an existing stored picture of this id is replaced. The copy is made
    // before Reset, so a failed copy leaves the map unchanged.
    if (!fe::CopyFileAtomically(picturePath, QDir(mapFolder).filePath(probe.ImageFileName()))) {
        return false;
    }
    Reset();
    reference = probe.reference;
    pictureWidth = probe.pictureWidth;
    pictureHeight = probe.pictureHeight;
    frame.rectA = Rect2(0, 0, pictureWidth, pictureHeight);
    pictureFormat = *pictureKind;
    kind = kRegisteredPicture;
    sourcePictureName = QFileInfo(picturePath).fileName();
    zone = newZone;
    UpdateOutline();
    transform.Reset(LocationMapTransform::kPlane);
    overlay.northArrowAngle = -NorthAngle();
    PlaceOverlayAtMargin();
    return true;
}

bool LocationMap::SetWebMap(std::int32_t newKind, const Rect2& newBox, std::int32_t zoom)
{
    if (!IsWebKind(newKind)) {
        return false;
    }
    Reset();
    kind = newKind;
    box = newBox;
    tileZoom = zoom;
    transform.Reset(LocationMapTransform::kWeb);
    UpdateOutline();
    overlay.northArrowAngle = NorthAngle();
    PlaceOverlayAtMargin();
    return true;
}

// No zone is checked here; after a version-1 file the map keeps its current zone, and with zone 0
// UpdateOutline leaves the outline empty.
bool LocationMap::ApplyRegistration(const QString& mhcPath)
{
    if (!ReadRegistration(mhcPath)) {
        return false;
    }
    kind = kRegisteredPicture;
    UpdateOutline();
    transform.Reset(LocationMapTransform::kPlane);
    return true;
}

bool LocationMap::ReadRegistration(const QString& mhcPath)
{
    fe::FileR file;
    if (!file.open(mhcPath, 0)) {
        return false;
    }
    int version = 0;
    // The order in the file is picture1 x, y, picture2 x, y, then plane1 and plane2 in their
    // stored order.
    std::array<double, 8> values{};
    if (!file.tryReadInt(version)) {
        return false;
    }
    for (double& value : values) {
        if (!ReadDoubleLine(file, value)) {
            return false;
        }
    }
    // The current zone is the default, so a version-1 file leaves the zone as it was. From version
    // 2 a zone of 0 to 19 is accepted, 0 meaning none.
    int fileZone = zone;
    if (version > 1 && (!file.tryReadInt(fileZone) || fileZone < 0 || fileZone > 19)) {
        return false;
    }
    MapReference read;
    read.picture1 = {values[0], values[1]};
    read.picture2 = {values[2], values[3]};
    read.plane1 = {values[4], values[5]};
    read.plane2 = {values[6], values[7]};
    // Two coinciding points cannot define a registration: the fit would be singular. Values so large or so
    // close that the fit either way is not finite define none either.
    fe::geo::MapHelmart forward;
    fe::geo::MapHelmart inverse;
    if (read.picture1 == read.picture2 || read.plane1 == read.plane2 ||
        !MakeHelmertPair(read, forward, inverse)) {
        return false;
    }
    // The reference and zone are assigned only after every check has passed, so a refused file
    // changes nothing.
    reference = read;
    zone = fileZone;
    return true;
}

bool LocationMap::WriteRegistration(const QString& mhcPath) const
{
    fe::FileW file;
    if (!file.open(mhcPath, 0)) {
        return false;
    }
    try {
        // The layout matches what ReadRegistration reads: the version, then each of the eight
        // values on its own line, then the zone last with no line end. Version 2 makes the zone
        // read back.
        file.writeInt(kRegistrationVersion).writeLine(QStringLiteral("\n"));
        for (const Point2& point :
             {reference.picture1, reference.picture2, reference.plane1, reference.plane2}) {
            file.writeDouble(point.x).writeLine(QStringLiteral("\n"));
            file.writeDouble(point.y).writeLine(QStringLiteral("\n"));
        }
        file.writeInt(zone);
    } catch (const fe::Failure&) {
        return false;
    }
    // A failed close also counts as a failed write.
    return file.close();
}
