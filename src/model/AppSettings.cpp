/*
 * Builds the settings' defaults and keeps them in a versioned binary file. Save writes the fields
 * in a fixed order and Load reads them back in the same order, skipping or defaulting what older
 * versions lack. WriteSite and ReadSite hold the layout of the current tile site inside that
 * record. The tile site list is never in this file; SetDefaults and a successful Load refill it
 * from TileSiteList.txt.
 */
#include "model/AppSettings.h"

#include "fe/AppFolders.h"
#include "fe/File.h"
#include "fe/FileOpen.h"
#include "fe/geo/PlaneRectConverter.h"

namespace {

void WriteSite(fe::FileWB& file, const fe::geo::TileSite& site)
{
    // The order here must match ReadSite field for field. The cache folder name is not written,
    // since ReadSite derives it from the path.
    file << site.baseUrl << site.path << site.extension;
    file.writeBinInt32(site.zoomMin).writeBinInt32(site.zoomMax).writeBinByte(site.transparent ? 1 : 0);
    file << site.title;
}

// Reads the current site over the default one; a zoom bound that no tile key holds keeps the
// default's, since the drawer and the overlays count levels from these bounds.
void ReadSite(fe::FileRB& file, fe::geo::TileSite& site)
{
    std::int32_t zoomMin = 0, zoomMax = 0;
    std::uint8_t transparent = 0;
    file >> site.baseUrl >> site.path >> site.extension;
    file.readBinInt32(zoomMin).readBinInt32(zoomMax).readBinByte(transparent);
    file >> site.title;
    if (fe::geo::TileSite::IsStorableZoom(zoomMin))
        site.zoomMin = zoomMin;
    if (fe::geo::TileSite::IsStorableZoom(zoomMax))
        site.zoomMax = zoomMax;
    site.transparent = transparent != 0;
    site.cacheFolderName = fe::geo::CacheFolderNameOf(site.path);
}

}  // namespace

AppSettings::AppSettings()
{
    tileSites = BuiltInBaseMaps();
    // Relies on BuiltInBaseMaps giving at least one site.
    currentTileSite = tileSites.front();
    fileNameTokens = {QStringLiteral("{ファイル名}"), QStringLiteral("{元ファイル名}")};
    fixedItemNames.SetDefaults();
    ichimillParams.SetDefaults();
}

AppSettings AppSettings::Defaults()
{
    AppSettings settings;
    settings.SetDefaults();
    return settings;
}

void AppSettings::SetDefaults()
{
    *this = AppSettings();
    tileCacheFolder = fe::GetWritableFolder() + QStringLiteral("geocache");
    MergeTileSiteList();
}

bool AppSettings::Save(const QString& path) const
{
    fe::FileWB file;
    if (!file.open(path))
        return false;
    try {
        // The version comes first, so that Load can tell which later fields the file holds.
        file.writeBinInt32(kFileVersion).writeBinInt32(planeZone);
        WriteSite(file, currentTileSite);
        file << lastProjectPath << lastMapFolder << lastPhotoFolder;
        file.writeBinInt32(static_cast<std::int32_t>(fileNameTokens.size()));
        for (const QString& token : fileNameTokens)
            file << token;
        fixedItemNames.Write(file);
        if (!ichimillParams.Write(file))
            return false;
        file << lastTrackFolder << lastSurveyPictureFolder;
    } catch (const fe::Failure&) {
        return false;
    }
    return file.close();
}

bool AppSettings::Load(const QString& path)
{
    SetDefaults();
    fe::FileRB file;
    if (!fe::MayReadOwnFile(path, kMaxFileBytes) || !file.open(path))
        return false;
    try {
        std::int32_t version = 0;
        file.readBinInt32(version);
        if (version > kFileVersion)
            return false;
        std::int32_t zone = 0;
        file.readBinInt32(zone);
        if (zone >= 1 && zone <= fe::geo::PlaneRectConverter::kZoneCount)
            planeZone = zone;  // any other value keeps the default
        ReadSite(file, currentTileSite);
        file >> lastProjectPath >> lastMapFolder >> lastPhotoFolder;
        std::int32_t tokens = 0;
        file.readBinInt32(tokens);
        // The count is checked before the loop, so a damaged count cannot make the loop read and
        // append without end.
        if (tokens < 0 || tokens > kMaxStoredTokens)
            throw fe::Failure("File.readBin");
        fileNameTokens.clear();
        for (std::int32_t i = 0; i < tokens; ++i) {
            QString token;
            file >> token;
            fileNameTokens.append(token);
        }
        std::int32_t ignored = 0;
        // Version 1 files hold a 32-bit value both before and after the fixed item names. It is
        // read and dropped, so that the fields after it line up.
        if (version < 2)
            file.readBinInt32(ignored);
        if (!fixedItemNames.Read(file))
            throw fe::Failure("File.readBin");
        if (version < 2)
            file.readBinInt32(ignored);
        // Version 2 ends after the fixed item names. Version 3 adds the track reader's values and
        // folder, and version 4 adds the survey picture folder.
        if (version > 2) {
            if (!ichimillParams.Read(file))
                throw fe::Failure("File.readBin");
            file >> lastTrackFolder;
        }
        if (version > 3)
            file >> lastSurveyPictureFolder;
    } catch (const fe::Failure&) {
        // Fields read before the failure are already overwritten, so the defaults are set again.
        SetDefaults();
        return false;
    }
    MergeTileSiteList();
    return true;
}

QString AppSettings::FilePath()
{
    return fe::GetWritableFolder() + QStringLiteral("setting.bin");
}
