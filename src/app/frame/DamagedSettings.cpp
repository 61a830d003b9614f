/*
 * Lists the program's own settings files with the most bytes each reader takes, and at start
 * checks each one, renaming any that is too large or not a regular file and gathering one message
 * that names every such file and where it went. Files that are absent or usable are left
 * untouched.
 */
#include "app/frame/DamagedSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "app/frame/Profile.h"
#include "app/settings/CommentTemplate.h"
#include "fe/AppFolders.h"
#include "fe/FileOpen.h"
#include "fe/NewFileWrite.h"
#include "model/AppSettings.h"
#include "model/MarkSettingSet.h"

namespace app {

std::vector<OwnSettingsFile> OwnSettingsFiles()
{
    // MarkSetting.bin's path is built from the writable folder here; each other path comes from
    // its owner's path function.
    const QDir writable(fe::GetWritableFolder());
    return {
        {AppSettings::FilePath(), AppSettings::kMaxFileBytes},
        {writable.filePath(QStringLiteral("MarkSetting.bin")), MarkSettingSet::kMaxFileBytes},
        {AppSettings::TileSiteListPath(), AppSettings::kMaxTileSiteListBytes},
        {CommentTemplatePath(), kMaxCommentTemplateBytes},
        {ProfilePath(), kMaxProfileBytes},
        {QtSettingsPath(), kMaxQtSettingsBytes},
    };
}

QString SetAsideDamagedSettings()
{
    // With no writable folder known, nothing is checked and nothing is reported.
    if (fe::GetWritableFolder().isEmpty())
        return {};
    QStringList told;
    for (const OwnSettingsFile& file : OwnSettingsFiles()) {
        const fe::OwnFileState state = fe::CheckOwnFile(file.path, file.maxBytes);
        // A missing file is no damage: its reader falls back on its defaults anyway.
        if (state == fe::OwnFileState::Absent || state == fe::OwnFileState::Usable)
            continue;
        // Every state other than TooLarge is reported as not a regular file; the size is read
        // before the rename moves the file.
        const QString why =
            state == fe::OwnFileState::TooLarge
                ? QStringLiteral("大きすぎます（%1 バイト）。").arg(QFileInfo(file.path).size())
                : QStringLiteral("通常のファイルではありません。");
        const QString aside = fe::SetAsideDamagedFile(file.path);
        // An empty name means the rename failed, and the message then says the file was left as it
        // is.
        const QString where =
            aside.isEmpty()
                ? QStringLiteral("名前を変えられなかったため、そのままにして使いません。")
                : QStringLiteral("次の名前に変えて残しました。\n%1").arg(QDir::toNativeSeparators(aside));
        told.append(QDir::toNativeSeparators(file.path) + u'\n' + why + u'\n' + where);
    }
    if (told.isEmpty())
        return {};
    // One heading line, then each file's three lines (path, reason, where it went) with a blank
    // line between files.
    return QStringLiteral("設定ファイルが壊れているため、既定の設定で起動します。\n\n") +
           told.join(QStringLiteral("\n\n"));
}

}  // namespace app
