#pragma once

#include "app/frame/CommandContext.h"
#include <QString>


namespace app {

// The messages of the map commands.
inline const QString kNoTileCacheFolderText = QStringLiteral("タイルのキャッシュフォルダが存在しません。");
inline const QString kFileNotFoundText = QStringLiteral("ファイルが見つかりません。");
inline const QString kImportToolNotStartedText =
    QStringLiteral("背景地図の取込みツールを起動できませんでした。");
inline const QString kMapPlacedAlreadyText = QStringLiteral("既に配置されている写真です。");
// The question before placing `count` photos without a position at the view's centre.
inline QString PositionlessPlacingQuestion(int count)
{
    return QStringLiteral(
               "位置情報のない写真が%1枚あります。枠の中央に置きますか？\n"
               "置いた写真には、その場所の位置（緯度・経度）が付きます。\n\n"
               "「はい」：中央に置きます（あとで地図上でドラッグして動かせます）。\n"
               "「いいえ」：位置情報のある写真だけを配置します。")
        .arg(count);
}
inline const QString kNoMapIdLeftText =
    QStringLiteral("位置図の番号が上限に達したため、これ以上位置図を追加できません。");

// The import tool: <executable folder>/bgx unless a test set another program (empty restores it).
QString BackgroundImportToolPath();
void SetBackgroundImportToolPath(const QString& program);

// 位置図 → 写真位置図作成: the chooser between the background-map import and the web map.
void AddLocationMap(CommandContext& context);
// Asks for a drawing or picture and imports it as a background map.
void ImportBackgroundMap(CommandContext& context);
// Runs the import tool on `path` and adds the picture it leaves as a map (registered when the tool left a
// registration). True when a map was added.
bool RunBackgroundMapImport(CommandContext& context, const QString& path);
// A location map of the web map the view shows, in a zone the user picks; only on the site overview.
bool AddWebTileMap(CommandContext& context);
void CopyLocationMap(CommandContext& context);
void DeleteLocationMap(CommandContext& context);
void PlacePhotosOnLocationMap(CommandContext& context);
void RemovePhotosFromMap(CommandContext& context);
void PlacePhotosInMapRange(CommandContext& context);
void SelectAllPlacedPhotos(CommandContext& context);
// The switches are not saved by themselves: they go into the file with the next change.
void ToggleNorthArrow(CommandContext& context);
void ToggleScaleBar(CommandContext& context);
void ResetMapArea(CommandContext& context);
// 位置図名称・属性 of the current map (the first map when none is current).
void ShowLocationMapInfo(CommandContext& context);

// Sets the location-map commands' handlers on the frame.
void InstallMapCommands(CommandContext& context);

}  // namespace app
