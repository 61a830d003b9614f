/*
 * Edits the open project's photo import conditions through a modal dialog and sets the photo
 * pane's command and message handlers on the frame's command context.
 */
#include "app/frame/PhotoPaneCommands.h"

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/doc/ProjectSwitchWatch.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/photos/SetConfigPhotoImportDlg.h"
#include "model/ProjectResult.h"

namespace app {

void EditPhotoImportConditions(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    CSetConfigPhotoImportDlg dialog(document.GetProject().importSettings, context.DialogOwner());
    // The conditions are the open project's: none go into a project opened while the dialog was up.
    const ProjectSwitchWatch watch(document);
    if (dialog.exec() != QDialog::Accepted || watch.Switched())
        return;
    const PhotoImportSettings settings = dialog.Settings();
    (void)document.Change(ProjectChange::Settings, [&settings](Project& project) {
        if (project.importSettings == settings)
            return false;
        project.importSettings = settings;
        return true;
    });
}

void InstallPhotoPaneCommands(CommandContext& context)
{
    // The handlers keep a reference to the context and a pointer to its photo properties object,
    // so both must outlive the handlers set here.
    context.SetCommandHandler(kCmdImportSettings, [&context] { EditPhotoImportConditions(context); });
    CPhotoPropertyCommands* properties = &context.PhotoProperties();
    context.SetMessageHandler(kMsgOpenPhotoPropertyDlg,
                            [properties](qintptr index, qintptr) { return properties->Open(index); });
}

}  // namespace app
