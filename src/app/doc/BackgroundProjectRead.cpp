#include "app/doc/BackgroundProjectRead.h"

#include "app/progress/BackgroundReportRun.h"
#include "model/ProjectFile.h"

namespace app {

ProjectRead ReadProjectInBackground(const QString& path, QWidget* parent, ReportRunGate& gate)
{
    ProjectRead read;
    (void)RunInBackground(parent, gate, [&](const ReportProgressFactory& makeProgress) {
        const std::unique_ptr<ReportProgress> progress = makeProgress();
        progress->SetTitle(QStringLiteral("プロジェクト読込み中"));
        // How far a read is cannot be told before its sections are read: the bar runs without steps.
        progress->SetRange(0);
        if (progress->Cancelled()) {
            read.cancelled = true;
            return 0;
        }
        // A キャンセル ends the read between its records; whenever it was pressed, what was read is dropped
        // and the open project stays.
        read.code =
            LoadProject(read.project, path, &read.cutTables, [&progress] { return progress->Cancelled(); });
        read.cancelled = progress->Cancelled();
        return 0;
    });
    return read;
}

}  // namespace app
