#pragma once

#include <QString>

namespace locmap {

// The disk tile cache folder the view uses: the configured one, or "geocache" when none is configured; a
// relative folder is taken in the base folder (the writable folder of the program), never in the current
// directory.
QString ResolveTileCacheFolder(const QString& configured, const QString& baseFolder);

}  // namespace locmap
