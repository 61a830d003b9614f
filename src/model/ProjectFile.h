#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "model/ProjectResult.h"

struct Project;

// Opens a project file (.kvr2, or a first-version .kvr) into the project. The project is reset first;
// its name becomes the file name without extension and its folder the file's folder. Returns a
// ProjectResult: 7 for a path without a file name or extension, 13 when the file does not exist, 6 when
// it exists but cannot be opened, else the reader's code (see ReadProjectFile). After 0 the placed
// photos are brought in step with the photo list. On failure the caller resets the project. `cutTables`,
// when given, names the survey tables whose rows past what a table holds were left out (ReadProjectFile).
// `stopped`, when given, is asked between records and ends a long read early (ReadProjectFile).
[[nodiscard]] ProjectResult LoadProject(Project& project, const QString& path,
                                        QStringList* cutTables = nullptr,
                                        const std::function<bool()>& stopped = {});

// The file that every save of a project opened from `openedPath` writes: Project::ProjectFilePath of the
// project as LoadProject names it, <folder><name>.kvr2 beside the file opened, as an absolute path. It is
// the file opened only when that file's extension is exactly "kvr2" (not "KVR2", not "kvr2 "); for a
// first-version file it is the file the conversion writes. Empty for a path without a file name or
// extension.
QString SavedProjectFilePath(const QString& openedPath);

// Deletes the first-version file a conversion read, exactly that file whatever its name (SITE.KVR, site.bak),
// once the converted project has been saved: never another file of the project's name beside it (SITE.kvr
// is another project), and never the project file itself (a first-version file named <name>.kvr2 was
// replaced by the save).
void RemoveConvertedFile(const Project& project, const QString& convertedPath);
