#include "app/frame/SettingsCommands.h"

#include <QDir>

#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/settings/CommentTemplate.h"
#include "app/settings/CommentTemplateSettingDlg.h"
#include "app/settings/SetMarkTemplateDlg.h"
#include "app/settings/SetTileDlg.h"
#include "fe/AppFolders.h"
#include "model/AppSettings.h"

namespace app {
namespace {

const char* const kCacheClearedText = "キャッシュを削除しました。";

// Says how a cache clear ended: a refusal or failure with its reason, a clear with the cleared text; a
// cache folder that was only made says nothing.
void TellCacheClear(CommandContext& context, const fe::geo::TileCacheClearResult& result)
{
    using fe::geo::TileCacheClearResult;
    if (result.outcome == TileCacheClearResult::Cleared)
        ShowMessage(context.DialogOwner(), QString::fromUtf8(kCacheClearedText));
    else if (!result.message.isEmpty())
        Warn(context.DialogOwner(), result.message);
}

}  // namespace

QString SettingsFilePath()
{
    return QDir(fe::GetWritableFolder()).filePath(QStringLiteral("setting.bin"));
}

void SaveSettingsFile(QWidget* parent, const AppSettings& settings)
{
    if (!settings.Save(SettingsFilePath()))
        Warn(parent, QStringLiteral("設定ファイルを保存できませんでした。\n\n") +
                         QDir::toNativeSeparators(SettingsFilePath()));
}

void EditCommentTemplates(CommandContext& context)
{
    CCommentTemplateSettingDlg dialog(CommentTemplatePath(), context.DialogOwner());
    dialog.exec();
}

void EditTileSettings(CommandContext& context)
{
    FrameView& view = context.ViewPort();
    // The dialog works on a copy of its own read from the files; the live settings change only after OK.
    AppSettings own;
    (void)own.Load(SettingsFilePath());
    CSetTileDlg dialog(own.tileSites, own.tileCacheFolder, AppSettings::TileSiteListPath(), context.DialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppSettings& live = context.Document().appSettings;
    (void)live.MergeTileSiteList();
    SaveSettingsFile(context.DialogOwner(), live);
    // Clearing restarts the view's tile requests on the new list; without it they restart here.
    if (AskYesNo(context.DialogOwner(), QStringLiteral("地理院タイルキャッシュをクリアしますか？")))
        TellCacheClear(context, view.ClearTileCache());
    else
        view.RestartTileRequests();
    view.RequestRender();
}

void EditMarkSettings(QWidget* parent, MarkSettingSet& live, LiveSettingView& view,
                      const std::function<bool()>& save)
{
    CSetMarkTemplateDlg dialog(live, view, parent);
    if (dialog.exec() == QDialog::Accepted && save && !save())
        Warn(parent, QStringLiteral("写真位置マークの設定を保存できませんでした。"));
    view.ShowLiveSetting();
}

void ClearTileCacheCommand(CommandContext& context)
{
    FrameView& view = context.ViewPort();
    if (ShowMessage(context.DialogOwner(), QStringLiteral("地理院タイルキャッシュをクリアします。"), {}, PromptIcon::Warning,
                    PromptButtons::OkCancel) != PromptAnswer::Ok)
        return;
    TellCacheClear(context, view.ClearTileCache());
    // The memory cache is empty now: the map is drawn again and its tiles fetched anew.
    view.RequestRender();
}

void InstallSettingsCommands(CommandContext& context)
{
    context.SetCommandHandler(kCmdCommentTemplates, [&context] { EditCommentTemplates(context); });
}

void InstallTileCommands(CommandContext& context)
{
    context.SetCommandHandler(kCmdTileSettings, [&context] { EditTileSettings(context); });
    context.SetCommandHandler(kCmdClearTileCache, [&context] { ClearTileCacheCommand(context); });
}

}  // namespace app
