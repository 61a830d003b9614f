#include "app/frame/SiteMapCommands.h"

#include <QDir>

#include "app/AppTitle.h"
#include "app/FolderOpener.h"
#include "app/Prompts.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/FrameView.h"
#include "app/frame/MapCommandSupport.h"
#include "app/frame/MapCommands.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/progress/BackgroundReportRun.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "app/sitemap/SiteMapDialogHost.h"
#include "model/Project.h"
#include "report/SiteMapReport.h"

namespace app {
namespace {

// The frame around the site location map dialog: the main view (when the frame has one) and the
// commands that show the site maps and end the dialog.
class FrameSiteMapHost final : public SiteMapDialogHost
{
public:
    FrameSiteMapHost(CommandContext& context, CSiteMapCommands& commands)
        : m_context(context), m_commands(commands)
    {
    }

    // The dialog's photo switch and active row are the dialog's own, not the project's: they are set into
    // what the view draws, which draws again when they changed.
    void SwitchesChanged() override { m_commands.TellView(); }
    void FitView() override { m_context.ViewPort().FitCurrentMap(); }
    bool VisibleLatLongBox(Rect2& box, int& kind, int& zoom, double aspect) const override
    {
        return m_context.ViewPort().VisibleLatLongBox(box, kind, zoom, aspect);
    }
    void SiteMapsChanged() override { (void)m_commands.ShowSiteMaps(); }
    void CloseRequested() override { (void)m_commands.End(true); }

private:
    CommandContext& m_context;
    CSiteMapCommands& m_commands;
};

}  // namespace

CSiteMapCommands::CSiteMapCommands(CommandContext& context)
    : m_context(context), m_host(std::make_unique<FrameSiteMapHost>(context, *this))
{
}

CSiteMapCommands::~CSiteMapCommands() = default;

CCmdSiteMapDlg* CSiteMapCommands::Dialog() const
{
    return m_dialog.get();
}

bool CSiteMapCommands::DialogVisible() const
{
    return m_dialog.Visible();
}

qintptr CSiteMapCommands::Open()
{
    CTavrelDoc& document = m_context.Document();
    // The view leaves a location map for the overview; the dialog then shows the site map.
    if (document.GetProject().maps.CurrentIndex() >= 0)
        mapcmd::ShowMap(m_context, -1);
    if (!m_dialog)
        m_dialog.Hold(new CCmdSiteMapDlg(document, *m_host, m_context.DialogOwner()));
    // The menu bar and the panes follow the dialog shown from the frame's state (CommandRules).
    m_dialog.Show(true);
    TellView();
    m_dialog->ShowSiteMapsInView();
    return 1;
}

void CSiteMapCommands::Close()
{
    (void)m_dialog.Destroy();
    TellView();
}

void CSiteMapCommands::TellView()
{
    const CCmdSiteMapDlg* dialog = m_dialog.get();
    m_context.ViewPort().SetSiteMapDialog(m_dialog.Visible(), !dialog || dialog->ShowsPhotos(),
                                          dialog ? dialog->ActiveRow() : kNoSiteMapRow);
}

qintptr CSiteMapCommands::End(bool save)
{
    if (!m_dialog)
        return 1;
    if (save)
        (void)m_context.Document().SaveProject();
    (void)m_dialog.Destroy();
    TellView();
    // The view leaves the site map for the overview on the base map kept.
    (void)m_context.Document().ShowBaseMap(-1);
    return 1;
}

void CSiteMapCommands::CloseBeforeModal()
{
    (void)End(false);
}

qintptr CSiteMapCommands::ShowSiteMaps()
{
    if (!DialogVisible())
        return 0;
    WaitCursor wait;
    // The view says what it now shows, and the frame follows it.
    if (m_context.Document().GetProject().siteMaps.Count() > 0)
        (void)m_context.ViewPort().ShowSiteMap(0);
    else
        m_context.ViewPort().ShowBaseMapOverview();
    return 1;
}

int OutputSiteMaps(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    if (!document.GetProject().HasPath())
        return 0;
    const Project& project = document.GetProject();
    bool flagged = false;
    for (const LocationMap& siteMap : project.siteMaps.maps)
        flagged = flagged || siteMap.outputFlag != 0;
    if (!flagged) {
        ShowMessage(context.DialogOwner(), QString::fromUtf8(kNoSiteMapToOutputText), kProductName,
                    PromptIcon::Warning);
        return 0;
    }
    if (!AskYesNo(context.DialogOwner(), QStringLiteral("現場位置図の出力を行いますか?"), kProductName))
        return 0;
    const QString folder = project.DatedExcelFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        ShowMessage(context.DialogOwner(),
                    QStringLiteral("Excel出力に失敗しました。\n出力先のフォルダを作れませんでした。\n\n") +
                        QDir::toNativeSeparators(folder),
                    kProductName, PromptIcon::Warning);
        return 0;
    }
    // The command of the document it runs in keeps the project from changing while the workbook is made.
    BusyFrame busy(context);
    // The workbook is made from the run's own copy of the project off the window's thread, so that the
    // window stays live through the wait for tiles, the drawing of the maps and the save.
    const Project copy(project);
    SiteMapReport report(nullptr, &copy);
    report.folder = folder;
    report.fileName = QStringLiteral("現場位置図");
    if (RunReportInBackground(report, context.DialogOwner(), context.ReportGate(),
                              [&report] { return int(report.WriteSiteMapBook()); }) == 0) {
        ShowMessage(context.DialogOwner(), report.errorText, kProductName, PromptIcon::Warning);
        return 0;
    }
    if (report.writtenCount == 0) {
        ShowMessage(context.DialogOwner(), QStringLiteral("出力可能な帳票が存在しません。"), kProductName);
        return 0;
    }
    ShowOutputFolder(context.DialogOwner(), folder);
    return 1;
}

void InstallSiteMapCommands(CommandContext& context)
{
    CSiteMapCommands* commands = &context.SiteMaps();
    context.SetMessageHandler(kMsgOpenSiteMapDlg, [commands](qintptr, qintptr) { return commands->Open(); });
    context.SetCommandHandler(kCmdOutputSiteMaps, [&context] { (void)OutputSiteMaps(context); });
}

}  // namespace app
