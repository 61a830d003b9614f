/*
 * Builds the paths of the profile and of Qt's own settings in the writable folder, and opens the
 * profile as an INI QSettings only after the file check passes.
 */
#include "app/frame/Profile.h"

#include <QDir>

#include "fe/AppFolders.h"
#include "fe/FileOpen.h"

namespace app {

QString ProfilePath()
{
    return QDir(fe::GetWritableFolder()).filePath(QStringLiteral("profile.ini"));
}

QString QtSettingsPath()
{
    return QDir(fe::GetWritableFolder()).filePath(QStringLiteral("QtProject.conf"));
}

std::unique_ptr<QSettings> OpenProfile()
{
    const QString path = ProfilePath();
    if (!fe::MayReadOwnFile(path, kMaxProfileBytes))
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

}  // namespace app
