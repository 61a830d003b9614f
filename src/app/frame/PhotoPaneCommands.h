#pragma once

#include "app/frame/CommandContext.h"

namespace app {

// 写真取込設定...: the import conditions dialog on the project's settings; after OK the project takes its
// settings as one change of the document (saved, a failed save told), after キャンセル nothing changes.
void EditPhotoImportConditions(CommandContext& context);

// Sets the handlers of the photo pane's own commands and of the photo properties dialog's messages on the
// frame (the dialog is the frame's CPhotoPropertyCommands).
void InstallPhotoPaneCommands(CommandContext& context);

}  // namespace app
