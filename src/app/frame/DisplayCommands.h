#pragma once

#include "app/frame/CommandContext.h"
#include <QString>

namespace app {

// The browser address of a point: base + "/maps/@" + latitude + "," + longitude + "," + zoom + "z", the
// coordinates with seven decimals. An unset or blank coordinate and a blank zoom are left empty.
QString WebMapPointAddress(const QString& base, double latitude, double longitude, int zoom);

// 撮影写真番号 (0) / 位置図写真番号 (1): both drawers number the marks so, and the photo pane shows the
// matching column.
void SetPhotoNumberKind(CommandContext& context, int kind);

// The 表示 menu's switches and number kinds (ichimill軌跡表示 flips the track switch both drawers follow),
// 写真位置マークの設定 on the view's templates, the tile settings and the tile-cache clearing on the view's
// tile server, the tile attribution button and the browser command of the view's context menu, on the
// context's view port; the view supplies their checked states. Installed with the main view: without it
// these commands have no handler and stay disabled.
void InstallDisplayCommands(CommandContext& context);

}  // namespace app
