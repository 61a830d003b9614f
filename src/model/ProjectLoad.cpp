/*
 * Loads a project from a path. The project is reset, the path must carry a name and an extension,
 * and the file must exist. A crashed save's leftovers are then removed, the project is named after
 * the file, and the reader fills it. Placed photos are synchronised only after a read that
 * returned 0. Alongside this, SavedProjectFilePath gives the save path a project opened from a
 * path would take. RemoveConvertedFile deletes a converted source file unless it is the project
 * file itself.
 */
#include <QFile>
#include <QFileInfo>

#include "fe/AtomicSave.h"
#include "fe/File.h"
#include "fe/HeldRemoval.h"
#include "fe/PathUtil.h"
#include "model/Project.h"
#include "model/ProjectFile.h"
#include "model/ProjectFileReader.h"
#include "model/ProjectResult.h"

namespace {

// Names the project after its file, given by its absolute path: the file's name without its extension, and
// the file's folder.
void NameAfterFile(Project& project, const QString& absolutePath)
{
    const fe::PathParts parts(absolutePath);
    project.name = parts.name;
    project.folder = parts.drive + parts.folder;
}

}  // namespace

ProjectResult LoadProject(Project& project, const QString& path, QStringList* cutTables,
                          const std::function<bool()>& stopped)
{
    project.Reset();
    const fe::PathParts parts(path);
    // A path such as "site" without an extension fails here, before the disk is touched.
    if (parts.name.isEmpty() || parts.extension.isEmpty()) {
        return kProjectFilePathError;
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        return kProjectFileNotFound;
    }
    // What a save of this project interrupted by a crash left beside it is of no use any more.
    fe::RemoveSaveLeftovers(info.absoluteFilePath());
    NameAfterFile(project, info.absoluteFilePath());

    fe::FileRB file;
    if (!file.open(info.absoluteFilePath())) {
        return kProjectFileCannotOpen;
    }
    const ProjectResult result = ReadProjectFile(project, file, cutTables, stopped);
    if (result == kProjectOk) {
        // Skipped on any failure, so a partly read project is not synchronised.
        project.SyncPlacedPhotos();
    }
    file.close();
    return result;
}

QString SavedProjectFilePath(const QString& openedPath)
{
    const fe::PathParts parts(openedPath);
    if (parts.name.isEmpty() || parts.extension.isEmpty()) {
        return QString();
    }
    Project named;
    // The scratch project is only named, so that its ProjectFilePath applies the same naming rules
    // a loaded project gets.
    NameAfterFile(named, QFileInfo(openedPath).absoluteFilePath());
    return named.ProjectFilePath();
}

void RemoveConvertedFile(const Project& project, const QString& convertedPath)
{
    const QFileInfo converted(convertedPath);
    const QFileInfo projectFile(project.ProjectFilePath());
    // Nothing is removed when no path is given, either file is missing, or both paths name one
    // file. The canonical comparison also catches a link or another spelling of the project file.
    // The removal's result is ignored.
    if (convertedPath.isEmpty() || !converted.isFile() || !projectFile.isFile() ||
        converted.absoluteFilePath() == projectFile.absoluteFilePath() ||
        converted.canonicalFilePath() == projectFile.canonicalFilePath()) {
        return;
    }
    (void)fe::RemoveFileNow(convertedPath);
}
