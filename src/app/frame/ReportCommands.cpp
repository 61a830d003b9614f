#include "app/frame/ReportCommands.h"

#include "app/Prompts.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/FrameView.h"
#include "app/frame/MapCommands.h"
#include "app/report/LocationMapReportRun.h"
#include "app/report/OutputDlg.h"
#include "model/AppSettings.h"
#include "model/Project.h"

namespace app {

void OutputReportCommand(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    if (!document.GetProject().HasPath())
        return;
    if (document.GetProject().maps.Count() == 0) {
        ShowMessage(context.DialogOwner(), QStringLiteral("出力できるものがありません。"),
                    QStringLiteral("ケルヴォル"), PromptIcon::Warning);
        return;
    }
    COutputDlg dialog(document, &document.appSettings.fixedItemNames, context.DialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog stored and saved the choices; the run reads the project as it now stands.
    BusyFrame busy(context);
    // The modeless dialogs step aside; the ledger's pending edits go into the project first, so that the
    // workbooks hold what the ledger showed.
    context.HideModelessDialogs();
    if (document.GetProject().outputOptions.outputKind == ReportOutputOptions::kOutputWord) {
        ShowMessage(context.DialogOwner(), QStringLiteral("Word出力はありません。"),
                    QStringLiteral("ケルヴォル"));
        return;
    }
    // The report's web maps wait for their tiles through the tile service, behind the view's own.
    (void)OutputLocationMapReport(document, context.DialogOwner(), context.ReportGate());
}

void InstallReportCommands(CommandContext& context)
{
    context.SetCommandHandler(kCmdOutputReport, [&context] { OutputReportCommand(context); });
    // The flow pane's step: the same output under the step's own rule. With photos and no map it says that
    // there is nothing to write.
    context.SetCommandHandler(kCmdOutputReportStep, [&context] { OutputReportCommand(context); });
}

}  // namespace app
