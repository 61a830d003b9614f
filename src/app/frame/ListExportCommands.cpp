#include "app/frame/ListExportCommands.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>

#include "app/FolderOpener.h"
#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/progress/BackgroundReportRun.h"
#include "app/report/UnnumberedOutput.h"
#include "fe/Failure.h"
#include "model/Project.h"
#include "report/LedgerListReport.h"
#include "report/PhotoListReport.h"
#include "report/PhotoSetReport.h"
#include "report/ProjectPhotoSource.h"
#include "report/ReportGeometry.h"

namespace app {
namespace {

// A widget disabled for the length of a scope (and enabled again if it still exists).
class DisabledWhile
{
public:
    explicit DisabledWhile(QWidget* widget) : m_widget(widget)
    {
        if (m_widget)
            m_widget->setEnabled(false);
    }
    ~DisabledWhile()
    {
        if (m_widget)
            m_widget->setEnabled(true);
    }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QPointer<QWidget> m_widget;
};

using MakeWriter = std::function<std::unique_ptr<ListReportWriter>(const Project&, ReportPhotoSource&)>;

// The workbook to write. The dialog adds ".xlsx" to a name typed without a suffix, so that its question
// before replacing a file is about the workbook written; a name typed with another suffix is written with
// ".xlsx" in its place, and replacing that file is asked here. Empty when cancelled or declined.
QString ChooseFile(CommandContext& context, const QString& defaultName)
{
    const Project& project = context.Document().GetProject();
    const QString start = QFileInfo(project.ExcelFolder()).isDir() ? project.ExcelFolder() + defaultName : defaultName;
    const QString caption = QStringLiteral("名前を付けて保存");
    const QString chosen = Prompts().SaveFileName(
        nullptr, caption, start, QtFileFilter(QStringLiteral("Excel ブック(*.xlsx)|*.xlsx|すべて|*.*||")),
        QStringLiteral("xlsx"));
    if (chosen.isEmpty())
        return chosen;
    const QString written = ListExportTargetOf(chosen).WrittenPath();
    if (written != chosen && QFileInfo::exists(written) &&
        !AskYesNo(context.DialogOwner(),
                  QFileInfo(written).fileName() + QStringLiteral(" は既に存在します。\n置き換えますか?"),
                  caption, PromptIcon::Warning))
        return QString();
    return written;
}

void ShowOutcome(CommandContext& context, int result, const ListReportWriter& writer, const ListExportTarget& target)
{
    if (result != kListWritten && result != kListDone) {
        ShowMessage(context.DialogOwner(), writer.errorText);
        return;
    }
    // The file written is opened, which is the chosen path with its extension made ".xlsx".
    const QString written = target.WrittenPath();
    if (!OpenFileInDesktop(written))
        ShowMessage(context.DialogOwner(), QStringLiteral("出力したExcelファイルを開けませんでした。\n\n") + QDir::toNativeSeparators(written),
                    QStringLiteral("エラー"), PromptIcon::Information);
}

// `numberedMaps`: the maps whose photo numbers the workbook prints, asked about before anything else when
// photos on them have no number.
void RunListExport(CommandContext& context, QWidget* caller, const QString& defaultName,
                   const std::vector<int>& numberedMaps, const MakeWriter& make)
{
    CTavrelDoc& document = context.Document();
    if (document.IsBusy())
        return;
    if (!ProceedWithUnnumberedPhotos(context.DialogOwner(), document.GetProject(), numberedMaps))
        return;
    const QString chosen = ChooseFile(context, defaultName);
    if (chosen.isEmpty())
        return;
    const ListExportTarget target = ListExportTargetOf(chosen);
    (void)document.RunCommand([&] {
        DisabledWhile disabled(caller);
        try {
            // The workbook is made from the run's own copy of the project off the window's thread, so that
            // the window stays live through the photos' pictures and the save.
            const Project project(document.GetProject());
            ProjectPhotoSource photos(project);
            const std::unique_ptr<ListReportWriter> writer = make(project, photos);
            writer->folder = target.folder;
            writer->fileName = target.name;
            const int result = RunReportInBackground(*writer, context.DialogOwner(), context.ReportGate(),
                                                     [&writer] { return writer->WriteBook(); });
            ShowOutcome(context, result, *writer, target);
        } catch (const fe::Failure& failure) {
            ShowMessage(context.DialogOwner(), failure.Text());
        } catch (const std::exception& failure) {
            ShowMessage(context.DialogOwner(), QString::fromLocal8Bit(failure.what()));
        }
    });
}

}  // namespace

QString ListExportTarget::WrittenPath() const
{
    return ReportOutputPath(folder, name);
}

ListExportTarget ListExportTargetOf(const QString& chosenPath)
{
    const QFileInfo chosen(chosenPath);
    return {chosen.absolutePath(), chosen.completeBaseName()};
}

QString PhotoListDefaultName()
{
    return QStringLiteral("撮影写真リスト");
}

QString LedgerListDefaultName(const QString& mapName)
{
    return QStringLiteral("写真台帳リスト_") + mapName;
}

QString PhotoSetDefaultName()
{
    return QStringLiteral("撮影写真一式");
}

void ExportPhotoListExcel(CommandContext& context, int currentMap, QWidget* caller)
{
    const DisplayMode viewMode = context.ViewPort().Mode();
    // The overview numbers the photos by their place in the list; a map view prints the map's numbers.
    const std::vector<int> numbered =
        viewMode == DisplayMode::Overview ? std::vector<int>() : std::vector<int>{currentMap};
    RunListExport(context, caller ? caller : static_cast<QWidget*>(&context.PhotoListPane()),
                  PhotoListDefaultName(), numbered, [&](const Project& project, ReportPhotoSource& photos) {
                      auto writer = std::make_unique<PhotoListReport>(&project, &photos);
                      writer->viewMode = viewMode;
                      writer->currentMap = currentMap;
                      return writer;
                  });
}

void ExportLedgerListExcel(CommandContext& context, int mapIndex, QWidget* caller)
{
    const LocationMapList& maps = context.Document().GetProject().maps;
    const QString mapName = maps.IsValidIndex(mapIndex) ? maps.maps[static_cast<size_t>(mapIndex)].name : QString();
    RunListExport(context, caller, LedgerListDefaultName(mapName), {mapIndex},
                  [&](const Project& project, ReportPhotoSource& photos) {
                      return std::make_unique<LedgerListReport>(&project, &photos, mapIndex);
                  });
}

void ExportPhotoSetExcel(CommandContext& context, const std::vector<PhotoRecord>& photos, QWidget* caller)
{
    RunListExport(context, caller, PhotoSetDefaultName(), {},
                  [&](const Project& project, ReportPhotoSource& source) {
                      return std::make_unique<PhotoSetReport>(&project, &source, photos);
                  });
}

}  // namespace app
