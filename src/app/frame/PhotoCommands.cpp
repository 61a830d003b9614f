#include "app/frame/PhotoCommands.h"

#include <QDir>
#include <algorithm>

#include "app/PickedFiles.h"
#include "app/Prompts.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/FrameView.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/PhotoExifWrite.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/frame/SettingsCommands.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/photos/PhotoDeletion.h"
#include "app/photos/PhotoImportRun.h"
#include "app/progress/SubProgressDlg.h"
#include "fe/PumpMessages.h"
#include "fe/img/ExifInfo.h"
#include "model/AppSettings.h"

namespace app {
namespace {

// The rows (photo index + 1) of the selected photos, ascending.
std::vector<int> SelectedRows(CommandContext& context)
{
    std::vector<int> rows;
    for (const int index : context.Document().GetProject().photos.SelectedIndexes())
        rows.push_back(index + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The photo of a selected row, or null for a row outside the list.
PhotoRecord* PhotoOfRow(Project& project, int row)
{
    std::vector<PhotoRecord>& photos = project.photos.photos;
    return row >= 1 && row <= int(photos.size()) ? &photos[size_t(row - 1)] : nullptr;
}

// One change of the photos: `edit` runs on the photo of each selected row (rows outside the list are
// skipped) and returns whether it changed that photo.
ProjectChangeOutcome ChangeSelectedPhotos(CTavrelDoc& document, const std::vector<int>& rows,
                                          const std::function<bool(PhotoRecord&)>& edit)
{
    return document.Change(ProjectChange::Photos, [&](Project& project) {
        bool changed = false;
        for (int row : rows)
            if (PhotoRecord* photo = PhotoOfRow(project, row))
                changed = edit(*photo) || changed;
        return changed;
    });
}

}  // namespace

void DeletePhotos(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    const std::vector<int> rows = SelectedRows(context);
    if (rows.empty())
        return;
    if (ShowMessage(context.DialogOwner(), QStringLiteral("選択している写真%1枚を削除します。").arg(rows.size()),
                    QStringLiteral("ケルヴォル"), PromptIcon::Question,
                    PromptButtons::OkCancel) != PromptAnswer::Ok)
        return;
    // What is typed in the ledger goes into the project before its rows shift.
    context.CommitLedgerGrid();
    const std::vector<PhotoRecord>& photos = document.GetProject().photos.photos;
    std::vector<std::int32_t> ids;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row >= 1 && *row <= int(photos.size()))
            ids.push_back(photos[size_t(*row - 1)].id);
    const std::vector<std::int32_t> deleted = DeletePhotosFromProject(
        document, ids, ProjectChange::Selection, [](Project& project) { project.photos.ClearSelection(); });
    const std::vector<int> deletedIds(deleted.begin(), deleted.end());
    // The lists, the ledger and the photo properties follow the change's notice; the overlap strip keeps
    // the photos that are left.
    context.PhotoListPane().RemoveFromOverlap(deletedIds);
}

void PlacePhotosOnWebMap(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    if (context.ViewPort().Mode() != DisplayMode::Overview)
        return;
    const fe::geo::GeoPoint centre = context.ViewPort().MapCentre();
    std::vector<int> rows;
    for (const int index : document.GetProject().photos.SelectedIndexes())
        rows.push_back(index + 1);
    int alreadyPlaced = 0;
    (void)ChangeSelectedPhotos(document, rows, [&](PhotoRecord& photo) {
        if (photo.position.HasPosition()) {
            ++alreadyPlaced;
            return false;
        }
        photo.position = fe::geo::GeoPoint(centre.longitude, centre.latitude);
        return true;
    });
    if (rows.size() > 1 && alreadyPlaced > 0)
        ShowMessage(context.DialogOwner(), QStringLiteral("%1件既に配置済みの写真です。").arg(alreadyPlaced));
    else if (rows.size() == 1 && alreadyPlaced == 1)
        ShowMessage(context.DialogOwner(), QStringLiteral("既に配置されている写真です。"));
}

void ClearPhotoLatLong(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    const std::vector<int> rows = SelectedRows(context);
    if (rows.empty())
        return;
    (void)ChangeSelectedPhotos(document, rows, [](PhotoRecord& photo) {
        // A photo with neither value is left alone; one with either loses both.
        if (IsUnset(photo.position.latitude) && IsUnset(photo.position.longitude))
            return false;
        photo.position = fe::geo::GeoPoint(kUnset, kUnset);
        return true;
    });
}

void ClearPhotoDirection(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    const std::vector<int> rows = SelectedRows(context);
    if (rows.empty())
        return;
    (void)ChangeSelectedPhotos(document, rows, [](PhotoRecord& photo) {
        if (IsUnset(photo.direction))
            return false;
        photo.direction = kUnset;
        return true;
    });
}

void WriteExifOfAllPhotos(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    if (!document.GetProject().HasPath())
        return;
    const Project& project = document.GetProject();
    const QString folderName = QLatin1Char('/') + QDir(project.DataFolder()).dirName();
    if (!AskYesNo(context.DialogOwner(),
                  QStringLiteral("全ての撮影写真ファイルへ緯度経度/撮影角度/撮影日時/画像の回転を書き込みますか？"
                                 "\n\n「") +
                      folderName + QStringLiteral("/photo/」") +
                      QStringLiteral("フォルダ内のjpgファイルへの書き込みを行います。\n"
                                     "ケルヴォルで使用している写真のため移動しないでください。"),
                  QStringLiteral("ケルヴォル")))
        return;
    context.PhotoProperties().Commit();
    // The photos as they are now: the loop lets events through, and nothing may change them under it.
    const std::vector<PhotoRecord> photos = document.GetProject().photos.photos;
    const QString photoFolder = document.GetProject().PhotoFolder();
    ExifBatchResult result;
    result.photos = int(photos.size());
    {
        CSubProgressDlg progress(context.DialogOwner(), QStringLiteral("Exif上書き中"));
        progress.SetSteps(result.photos);
        for (const PhotoRecord& photo : photos) {
            if (progress.Cancelled()) {
                result.cancelled = true;
                break;
            }
            if (ExifOfPhoto(photo).WriteFile(photoFolder + photo.FileName()))
                ++result.written;
            else
                ++result.failed;
            PumpMessages();
            progress.Advance();
        }
    }
    ShowMessage(context.DialogOwner(), ExifBatchMessage(result), QStringLiteral("ケルヴォル"),
                result.failed > 0 ? PromptIcon::Warning : PromptIcon::None);
}

void ImportPhotos(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    AppSettings& settings = document.appSettings;
    BusyFrame busy(context);
    // The modeless dialogs hand in what they hold and go: their edits would be refused while the import runs.
    context.HideModelessDialogs();
    // With no folder remembered yet, the dialog starts in the user's home rather than the program's folder.
    const QStringList files = PickFilesToRead(
        context.DialogOwner(), QStringLiteral("撮影写真取込み"),
        settings.lastPhotoFolder.isEmpty() ? QDir::homePath() : settings.lastPhotoFolder,
        QtFileFilter(QStringLiteral("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|全てのファイル (*.*)|*.*||")));
    if (files.isEmpty())
        return;
    if (files.size() > kMaxPhotosPerImport) {
        ShowMessage(context.DialogOwner(), QStringLiteral(
                                "一度に取り込める写真の枚数(%1枚)を超えています。\n%1枚以上取り込む場合は、"
                                "複数回に分けて取り込んでください。")
                                .arg(kMaxPhotosPerImport));
        return;
    }
    PhotoImportOutcome outcome;
    const QString photoFolderBefore = settings.lastPhotoFolder;
    {
        WaitCursor wait;
        outcome = ImportPhotoFiles(document, files, settings, context.DialogOwner());
    }
    // The folder the photos came from is kept at once, not only at the program's end.
    if (settings.lastPhotoFolder != photoFolderBefore)
        SaveSettingsFile(context.DialogOwner(), settings);
    if (outcome.refused)
        return;
    // The overview moves to the photos just imported (the last ones of the list); an import that brought
    // none leaves it where it was.
    if (outcome.imported > 0 && context.ViewPort().Mode() == DisplayMode::Overview)
        context.ViewPort().FitToPhotos(int(document.GetProject().photos.photos.size()) - outcome.imported);
    ShowMessage(context.DialogOwner(), PhotoImportMessage(outcome));
}

void InstallPhotoCommands(CommandContext& context)
{
    context.SetCommandHandler(kCmdImportPhotos, [&context] { ImportPhotos(context); });
    context.SetCommandHandler(kCmdDeletePhotos, [&context] { DeletePhotos(context); });
    context.SetCommandHandler(kCmdPlaceOnWebMap, [&context] { PlacePhotosOnWebMap(context); });
    context.SetCommandHandler(kCmdClearLatLong, [&context] { ClearPhotoLatLong(context); });
    context.SetCommandHandler(kCmdClearDirection, [&context] { ClearPhotoDirection(context); });
    context.SetCommandHandler(kCmdWriteExif, [&context] { WriteExifOfAllPhotos(context); });
}

}  // namespace app
