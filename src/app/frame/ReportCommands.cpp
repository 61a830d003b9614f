#include "app/frame/ReportCommands.h"

#include "app/Prompts.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapCommands.h"
#include "app/report/LocationMapReportRun.h"
#include "app/report/OutputDlg.h"
#include "model/AppSettings.h"
#include "model/Project.h"

namespace app {

void OutputReportCommand(CMainFrame& frame)
{
    CTavrelDoc& document = frame.Document();
    if (!document.GetProject().HasPath())
        return;
    if (document.GetProject().maps.Count() == 0) {
        ShowMessage(&frame, QStringLiteral("出力できるものがありません。"), QStringLiteral("ケルヴォル"),
                    PromptIcon::Warning);
        return;
    }
    COutputDlg dialog(document, &document.appSettings.fixedItemNames, &frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog stored and saved the choices; the run reads the project as it now stands.
    BusyFrame busy(frame);
    // The modeless dialogs step aside; the ledger's pending edits go into the project first, so that the
    // workbooks hold what the ledger showed.
    frame.HideModelessDialogs();
    if (document.GetProject().outputOptions.outputKind == 0) {
        ShowMessage(&frame, QStringLiteral("Word出力はありません。"), QStringLiteral("ケルヴォル"));
        return;
    }
    // The report's web maps wait for their tiles through the tile service, behind the view's own.
    (void)OutputLocationMapReport(document, &frame, frame.ReportGate());
}

void InstallReportCommands(CMainFrame& frame)
{
    frame.SetCommandHandler(kCmdOutputReport, [&frame] { OutputReportCommand(frame); });
    // The flow pane's step: the same output, refused only while busy. With photos and no map it says that
    // there is nothing to write.
    frame.SetMessageHandler(kMsgOutputReport, [&frame](qintptr, qintptr) {
        return frame.RunAsCommand([&frame] {
            OutputReportCommand(frame);
            return qintptr(1);
        });
    });
}

}  // namespace app
