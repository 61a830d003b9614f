/*
 * Saves the project: a project without a path, or whose data folder is gone, fails with its own
 * result code and reason before any writing starts.
 */
#include <QFileInfo>

#include "model/Project.h"
#include "model/ProjectFileWriter.h"
#include "model/ProjectResult.h"

ProjectResult Project::Save(QString* reason) const
{
    if (!HasPath()) {
        if (reason)
            *reason = QStringLiteral("プロジェクトの保存先が決まっていません。");
        return kProjectUnsavedCannotOverwrite;
    }
    if (!QFileInfo(DataFolder()).isDir()) {
        if (reason)
            *reason = QStringLiteral("プロジェクトのフォルダが見つかりません。");
        return kProjectPathMissing;
    }
    return WriteProjectFile(*this, ProjectFilePath(), reason);
}
