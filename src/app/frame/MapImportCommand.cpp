// The background-map import: the import tool (bgx) turns a drawing or picture into temp/<name>.png, with
// a registration <name>.mhc and the drawing's <name>CAD.mhc when it can, and the picture becomes a map.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/PickedFiles.h"
#include "app/Prompts.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/FrameView.h"
#include "app/frame/MapCommandSupport.h"
#include "app/frame/MapCommands.h"
#include "app/frame/MapImportRun.h"
#include "app/frame/SettingsCommands.h"
#include "fe/AppFolders.h"
#include "fe/HeldRemoval.h"
#include "fe/PathUtil.h"
#include "model/AppSettings.h"
#include "model/MapImportFiles.h"

namespace app {
namespace {

using namespace mapcmd;

QString& ToolOverride()
{
    static QString program;
    return program;
}

// Empties the temp folder, stopping at the first entry that cannot be deleted.
void EmptyTempFolder()
{
    const QString temp = fe::GetTempFolderPath();
    QDir folder(temp);
    if (temp.isEmpty() || !folder.exists())
        return;
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const bool deleted = entry.isDir() && !entry.isSymLink() ? fe::DeleteFolderTree(entry.filePath()) != 0
                                                                 : fe::RemoveFileNow(entry.filePath());
        if (!deleted)
            return;
    }
}

}  // namespace

QString BackgroundImportToolPath()
{
    if (!ToolOverride().isEmpty())
        return ToolOverride();
    return fe::GetToolFolder() + QStringLiteral("bgx");
}

void SetBackgroundImportToolPath(const QString& program)
{
    ToolOverride() = program;
}

void ImportBackgroundMap(CommandContext& context)
{
    CTavrelDoc& doc = context.Document();
    AppSettings& settings = doc.appSettings;
    context.HideModelessDialogs();
    // The folder the last map came from; before the first, or once it is gone, the project's own folder.
    const QString folder =
        QFileInfo(settings.lastMapFolder).isDir() ? settings.lastMapFolder : doc.GetProject().DataFolder();
    // Only what the import tool reads (kImportPictureSuffixes, kImportDrawingSuffix): it refuses drawings
    // in DWG or SXF, so they are not offered.
    const QString path = PickFileToRead(
        context.DialogOwner(), QStringLiteral("位置図取込み"), folder,
        QtFileFilter(QStringLiteral("DXFファイル (*.dxf)|*.dxf|"
                                    "全てのイメージファイル (*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.bmp)|"
                                    "*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.bmp|"
                                    "PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                    "TIFF (*.tif;*.tiff)|*.tif;*.tiff|ビットマップ (*.bmp)|*.bmp||")));
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        ShowMessage(context.DialogOwner(), kFileNotFoundText, QStringLiteral("ケルヴォル"), PromptIcon::Warning);
        return;
    }
    settings.lastMapFolder = QFileInfo(path).absolutePath() + u'/';
    // The folder is kept at once, also when the import then makes no map.
    SaveSettingsFile(context.DialogOwner(), settings);
    (void)RunBackgroundMapImport(context, path);
    const QString temp = fe::GetTempFolderPath();
    if (!temp.isEmpty() && QFileInfo(temp).isDir())
        fe::DeleteFolderTree(temp);
}

bool RunBackgroundMapImport(CommandContext& context, const QString& path)
{
    CTavrelDoc& doc = context.Document();
    AppSettings& settings = doc.appSettings;
    std::int32_t zone = settings.planeZone;
    EmptyTempFolder();
    const fe::PathParts parts(path);
    if (settings.tileCacheFolder.isEmpty() || !QFileInfo(settings.tileCacheFolder).isDir()) {
        ShowMessage(context.DialogOwner(), kNoTileCacheFolderText);
        return false;
    }
    (void)doc.GetProject().WritePhotoBounds();
    (void)WriteBgxStartupSetting(settings.tileCacheFolder);

    ImportToolEnd end;
    {
        BusyFrame busy(context);
        end = RunBackgroundImportTool(context, path);
    }
    switch (end) {
        case ImportToolEnd::Finished:
            break;
        case ImportToolEnd::NotStarted:
            Warn(context.DialogOwner(), kImportToolNotStartedText);
            return false;
        case ImportToolEnd::Cancelled:
            return false;
        case ImportToolEnd::TimedOut:
            Warn(context.DialogOwner(), ImportTimedOutText(BackgroundImportTimeLimit()));
            return false;
    }

    const QString picture = fe::GetTempFolderPath() + parts.name + QStringLiteral(".png");
    if (!QFileInfo(picture).isFile()) {
        // The tool made nothing: it may have said why; without a word the user cancelled in it.
        const QString reason = ReadBgxMessage();
        if (!reason.isEmpty())
            Warn(context.DialogOwner(), reason);
        return false;
    }
    bool added = false;
    bool registrationRefused = false;
    {
        WaitCursor wait;
        // One change: the map is added and becomes the current map, as a click on its row makes it.
        const bool letGoSelection = LetsGoSelection(context);
        ProjectChanges kinds = ProjectChanges(ProjectChange::Maps) | ProjectChange::CurrentMap;
        if (letGoSelection)
            kinds |= ProjectChange::Selection;
        (void)doc.Change(kinds, [&](Project& project) {
            added = project.AddImportedMap(picture, zone, &registrationRefused);
            if (!added)
                return false;
            (void)project.maps.MakeCurrent(project.maps.Count() - 1);
            if (letGoSelection)
                project.photos.ClearSelection();
            return true;
        });
    }
    QString registration;
    if (FindRegistrationFile(picture, registration, false))
        (void)fe::RemoveFileNow(registration);
    if (!added)
        return false;
    settings.planeZone = zone;
    (void)settings.Save(AppSettings::FilePath());
    if (registrationRefused)
        Warn(context.DialogOwner(), QStringLiteral("座標登録ファイル「%1」の値では図面の位置が定まらないため、"
                                    "座標のない位置図として取り込みました。")
                         .arg(QFileInfo(registration).fileName()));
    return true;
}

}  // namespace app
