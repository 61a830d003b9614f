// Adding the background map the import tool produced.
#include <QFile>
#include <QFileInfo>

#include "fe/AtomicSave.h"
#include "model/MapImportFiles.h"
#include "model/Project.h"

// The registration is tried on a scratch map, so a refused one leaves the project's maps
// untouched. A registration counts as refused when it cannot be applied, or when it has a zone,
// the picture size can be read, and it places the picture nowhere. Only a zone from 1 to 19 adds a
// registered map and overwrites the caller's zone; anything else adds a plain picture map. The CAD
// registration, when one exists, is copied beside the last map, and the copy's result is ignored.
bool Project::AddImportedMap(const QString& picturePath, std::int32_t& zone, bool* registrationRefused)
{
    if (registrationRefused) {
        *registrationRefused = false;
    }
    if (picturePath.isEmpty() || !QFileInfo(picturePath).isFile()) {
        return false;
    }
    QString registration;
    std::int32_t registeredZone = 0;
    if (FindRegistrationFile(picturePath, registration, false)) {
        LocationMap scratch(-1, -1);
        bool refused = !scratch.ApplyRegistration(registration);
        if (!refused) {
            // A registration of the first version names no zone: the zone last chosen stands in for it.
            registeredZone = scratch.HasPlaneZone() ? scratch.zone : zone;
            scratch.zone = registeredZone;
            // One that places the picture nowhere is refused as an unreadable one is.
            refused = scratch.HasPlaneZone() && scratch.ReadPictureSize(picturePath) &&
                      !scratch.RegistrationPlacesPicture();
        }
        if (refused) {
            registeredZone = 0;
        }
        if (registrationRefused) {
            *registrationRefused = refused;
        }
    }
    const bool registered = registeredZone >= 1 && registeredZone <= 19;
    const bool added = registered ? AddRegisteredImageMap(picturePath, registration, registeredZone)
                                  : AddImageMap(picturePath);
    if (!added) {
        return false;
    }
    if (registered) {
        zone = registeredZone;
    }
    const QString cadSource = CadRegistrationOf(registration);
    const QString cadTarget = MapCadRegistrationPath(maps.Count() - 1);
    if (!cadSource.isEmpty() && !cadTarget.isEmpty() && QFileInfo(cadSource).isFile()) {
        (void)fe::CopyFileAtomically(cadSource, cadTarget);
    }
    return true;
}

// Built from the map's image file name up to its first dot. For example, "map3.png" gives
// MapFolder() + "map3CAD.mhc", and "a.b.png" gives "aCAD.mhc". An invalid index or a name without
// a dot gives an empty path.
QString Project::MapCadRegistrationPath(int mapIndex) const
{
    if (!maps.IsValidIndex(mapIndex)) {
        return {};
    }
    const QString stored = maps.maps[static_cast<size_t>(mapIndex)].ImageFileName();
    const qsizetype dot = stored.indexOf(u'.');
    if (dot < 0) {
        return {};
    }
    return MapFolder() + stored.left(dot) + QStringLiteral("CAD.mhc");
}
