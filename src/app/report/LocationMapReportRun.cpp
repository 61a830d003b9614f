#include "app/report/LocationMapReportRun.h"

#include "app/FolderOpener.h"
#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/progress/BackgroundReportRun.h"
#include "app/report/UnnumberedOutput.h"
#include "fe/AppFolders.h"
#include "model/MarkSettingSet.h"
#include "report/LocationMapReport.h"

namespace app {
namespace {

// The mark template in use, as the view keeps it in MarkSetting.bin; the first factory template when the
// file cannot be read.
MarkStyle CurrentMarkTemplate()
{
    MarkSettingSet set;
    set.Load(fe::GetWritableFolder() + QStringLiteral("MarkSetting.bin"));
    const MarkStyle* current = set.Current();
    return current ? *current : MarkStyle();
}

}  // namespace

int OutputLocationMapReport(CTavrelDoc& document, QWidget* parent, ReportRunGate& gate)
{
    const Project& project = document.GetProject();
    if (!project.HasPath())
        return LocationMapReport::kFailed;
    LocationMapReport report(project, LocationMapReport::DefaultTemplatePath());
    // Photos without a number would print as "**": the user may number them first.
    if (!ProceedWithUnnumberedPhotos(parent, project, report.NumberPrintingMaps()))
        return LocationMapReport::kCancelled;
    report.markStyle = CurrentMarkTemplate();
    const QString folder = project.DatedExcelFolder();
    // The run works on its own copy of the project off the window's thread, so the window stays live through
    // the map pictures and the workbooks' saves as much as through the wait for tiles.
    const int result = folder.isEmpty()
                           ? int(LocationMapReport::kFailed)
                           : RunReportInBackground(report, parent, gate, [&] { return report.Run(folder); });
    if (result == LocationMapReport::kDone) {
        // Photos the printed sheets do not show are named before the folder opens, so none goes unnoticed.
        if (const QString note = report.OutsidePrintNote(); !note.isEmpty())
            ShowMessage(parent, note);
        ShowOutputFolder(parent, folder);
    }
    else
        ShowMessage(parent, report.ResultMessage(result));
    return result;
}

}  // namespace app
