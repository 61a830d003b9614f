#include "app/frame/PhotoPaneCommands.h"

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/doc/ProjectSwitchWatch.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/frame/MainFrame.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/photos/SetConfigPhotoImportDlg.h"
#include "model/ProjectResult.h"

namespace app {

void EditPhotoImportConditions(CMainFrame& frame)
{
    CTavrelDoc& document = frame.Document();
    CSetConfigPhotoImportDlg dialog(document.GetProject().importSettings, &frame);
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

void InstallPhotoPaneCommands(CMainFrame& frame)
{
    frame.SetCommandHandler(kCmdImportSettings, [&frame] { EditPhotoImportConditions(frame); });
    CPhotoPropertyCommands* properties = &frame.PhotoProperties();
    frame.SetMessageHandler(kMsgOpenPhotoPropertyDlg,
                            [properties](qintptr index, qintptr) { return properties->Open(index); });
    frame.SetMessageHandler(kMsgClosePhotoPropertyDlg, [properties](qintptr, qintptr) {
        properties->Close();
        return qintptr(1);
    });
}

}  // namespace app
