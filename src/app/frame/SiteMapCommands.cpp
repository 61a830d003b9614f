#include "app/frame/SiteMapCommands.h"

#include <QDir>
#include <QMenuBar>
#include <QPointer>
#include <memory>

#include "app/AppTitle.h"
#include "app/FolderOpener.h"
#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapCommands.h"
#include "app/frame/MapViewMessages.h"
#include "app/panes/MapPane.h"
#include "app/report/ReportProgressWindow.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "app/view/TavrelView.h"
#include "model/Project.h"
#include "report/SiteMapReport.h"

namespace app {
namespace {

using DialogSlot = std::shared_ptr<QPointer<CCmdSiteMapDlg>>;

bool DialogVisible(const DialogSlot& slot)
{
    return *slot && (*slot)->isVisible();
}

qintptr OpenSiteMapDialog(CMainFrame& frame, const DialogSlot& slot)
{
    CTavrelDoc* document = frame.Document();
    if (!document)
        return 0;
    CTavrelView* view = frame.MainView();
    // The view leaves a location map for the overview; the dialog then shows the site map.
    if (view && view->CurrentMap()) {
        frame.MapListPane().SelectMap(-1);
        (void)frame.SendAppMessage(kMsgShowWebMap, 0);
    }
    if (!*slot) {
        *slot = new CCmdSiteMapDlg(
            *document, view,
            [&frame](int message, qintptr wParam, qintptr lParam) {
                return frame.SendAppMessage(message, wParam, lParam);
            },
            &frame);
    }
    (*slot)->show();
    (*slot)->raise();
    (*slot)->activateWindow();
    frame.UpdatePaneControls(false);
    frame.menuBar()->setEnabled(false);
    frame.UpdateCommandStates();
    (*slot)->SendSelectionToFrame();
    return 1;
}

void DestroySiteMapDialog(const DialogSlot& slot)
{
    CCmdSiteMapDlg* dialog = slot->data();
    slot->clear();
    // The dialog may be on the stack (its own button): it goes once its event has been handled.
    dialog->hide();
    dialog->deleteLater();
}

// The dialog's end: the project saved when it asks for it, and the view back on the location-map pane's
// choice (the overview over its base map, as the dialog left no map selected).
qintptr CloseSiteMapDialog(CMainFrame& frame, const DialogSlot& slot, bool save)
{
    if (!*slot)
        return 1;
    if (save && frame.Document())
        (void)frame.Document()->SaveProject();
    DestroySiteMapDialog(slot);
    (void)frame.SendAppMessage(kMsgSelectLocationMap, 0, 0);
    frame.UpdatePaneControls(false);
    frame.menuBar()->setEnabled(!frame.IsBusy());
    frame.UpdateCommandStates();
    return 1;
}

// Only while the dialog shows: the view shows the first site map whichever row was chosen, or the
// overview over the pane's base map when there is none.
qintptr ShowSiteMaps(CMainFrame& frame, const DialogSlot& slot)
{
    if (!DialogVisible(slot) || !frame.Document())
        return 0;
    CTavrelView* view = frame.MainView();
    WaitCursor wait;
    if (view) {
        if (frame.Document()->GetProject().siteMaps.Count() > 0)
            (void)view->SelectSiteMap(0);
        else
            ShowOverviewOnPaneBaseMap(frame, *view);
    }
    frame.MapListPane().SetMapKind(3);
    if (view)
        view->RequestRender();
    FinishViewChange(frame, view);
    return 1;
}

}  // namespace

int OutputSiteMaps(CMainFrame& frame)
{
    CTavrelDoc* document = frame.Document();
    if (!document || !document->GetProject().HasPath())
        return 0;
    const Project& project = document->GetProject();
    bool flagged = false;
    for (const LocationMap& siteMap : project.siteMaps.maps)
        flagged = flagged || siteMap.outputFlag != 0;
    if (!flagged) {
        ShowMessage(&frame, QString::fromUtf8(kNoSiteMapToOutputText), kProductName, PromptIcon::Warning);
        return 0;
    }
    if (!AskYesNo(&frame, QStringLiteral("現場位置図の出力を行いますか?"), kProductName))
        return 0;
    const QString folder = project.DatedExcelFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        ShowMessage(&frame, QStringLiteral("Excel出力に失敗しました。"), kProductName, PromptIcon::Warning);
        return 0;
    }
    int written = 0;
    // One command of the document: nothing else changes the project while the workbook is made.
    const bool ran = document->RunCommand([&] {
        BusyFrame busy(frame);
        SiteMapReport report(nullptr, &project);
        report.SetProgressFactory(MakeReportProgressFactory(&frame));
        report.folder = folder;
        report.fileName = QStringLiteral("現場位置図");
        if (CTavrelView* view = frame.MainView()) {
            report.stopTileRequests = [view] { (void)view->StopTileRequests(); };
            report.restartTileRequests = [view] { (void)view->RestartTileRequests(); };
        }
        if (!report.WriteSiteMapBook()) {
            ShowMessage(&frame, report.errorText, kProductName, PromptIcon::Warning);
        } else if (report.writtenCount > 0) {
            written = 1;
            ShowOutputFolder(&frame, folder);
        } else {
            ShowMessage(&frame, QStringLiteral("出力可能な帳票が存在しません。"), kProductName);
        }
    });
    return ran ? written : 0;
}

CSiteMapCommands::CSiteMapCommands(CMainFrame& frame)
    : m_frame(frame), m_slot(std::make_shared<QPointer<CCmdSiteMapDlg>>())
{
}

// The dialog is a child of the frame, which deletes it.
CSiteMapCommands::~CSiteMapCommands() = default;

CCmdSiteMapDlg* CSiteMapCommands::Dialog() const
{
    return m_slot->data();
}

void CSiteMapCommands::Close()
{
    if (!*m_slot)
        return;
    DestroySiteMapDialog(m_slot);
    m_frame.menuBar()->setEnabled(!m_frame.IsBusy());
    m_frame.UpdateCommandStates();
}

void CSiteMapCommands::CloseBeforeModal()
{
    (void)CloseSiteMapDialog(m_frame, m_slot, false);
}

void InstallSiteMapCommands(CMainFrame& frame)
{
    const DialogSlot slot = frame.SiteMaps().m_slot;
    frame.SetStateSource([slot](UiState& state) { state.siteMapDialogVisible = DialogVisible(slot); });
    frame.SetMessageHandler(kMsgOpenSiteMapDlg,
                            [&frame, slot](qintptr, qintptr) { return OpenSiteMapDialog(frame, slot); });
    frame.SetMessageHandler(kMsgCloseSiteMapDlg,
                            [&frame, slot](qintptr save, qintptr) {
                                return CloseSiteMapDialog(frame, slot, save == 1);
                            });
    frame.SetMessageHandler(kMsgSiteMapsChanged,
                            [&frame, slot](qintptr, qintptr) { return ShowSiteMaps(frame, slot); });
    frame.SetMessageHandler(kMsgOutputSiteMap, [&frame](qintptr, qintptr) { return qintptr(OutputSiteMaps(frame)); });
}

}  // namespace app
