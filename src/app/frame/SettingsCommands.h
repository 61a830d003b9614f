#pragma once

#include "app/frame/CommandContext.h"
#include <QString>
#include <functional>

#include "app/settings/LiveEdit.h"

class AppSettings;
class MarkSettingSet;
class QWidget;

namespace app {

// 設定 → コメント定型文編集: edits CommentTemplate.txt of the writable folder; the dialog writes it.
void EditCommentTemplates(CommandContext& context);

// 設定 → 地図タイル設定: the dialog writes TileSiteList.txt; after OK the live settings take the new list,
// setting.bin is written and the user is asked whether to clear the view's tile cache; either way the
// view's tile requests restart on the new list and the view is drawn again.
void EditTileSettings(CommandContext& context);

// 設定 → 写真位置マークの設定 on the view's live set: `view` shows each change, also after キャンセル put
// the set back; after OK `save` writes MarkSetting.bin, and a failure is told.
void EditMarkSettings(QWidget* parent, MarkSettingSet& live, LiveSettingView& view,
                      const std::function<bool()>& save);

// 設定 → 地理院タイルキャッシュクリア, after the user agreed: the view clears its cache (FrameView::
// ClearTileCache) and is drawn again, fetching its tiles anew.
void ClearTileCacheCommand(CommandContext& context);

// setting.bin in the writable folder.
QString SettingsFilePath();
// Writes the live settings into setting.bin; a failure is told over `parent`.
void SaveSettingsFile(QWidget* parent, const AppSettings& settings);

// Sets the settings commands' handlers on the frame.
void InstallSettingsCommands(CommandContext& context);
// Sets the handlers of 地図タイル設定 and 地理院タイルキャッシュクリア, which act on the context's view port.
void InstallTileCommands(CommandContext& context);

}  // namespace app
