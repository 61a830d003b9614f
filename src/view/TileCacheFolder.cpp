/*
 * Turns the configured tile cache folder into one absolute path, cleaned of "." and ".." segments.
 */
#include "view/TileCacheFolder.h"

#include <QDir>

namespace locmap {

QString ResolveTileCacheFolder(const QString& configured, const QString& baseFolder)
{
    const QString folder = configured.isEmpty() ? QStringLiteral("geocache") : configured;
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    return QDir::cleanPath(QDir(baseFolder).absoluteFilePath(folder));
}

}  // namespace locmap
