#include "app/frame/LedgerCommands.h"

#include <QDir>
#include <vector>

#include "app/Prompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/ListExportCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapCommandSupport.h"
#include "app/frame/MapCommands.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/frame/SettingsCommands.h"
#include "app/ledger/LedgerNumbering.h"
#include "app/ledger/OutputItemEditDlg.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/linesort/SetLinearSortDlg.h"
#include "app/panes/PhotoPane.h"
#include "app/settings/CommentTemplate.h"
#include "app/settings/CommentTemplateDlg.h"
#include "model/AppSettings.h"
#include "model/Project.h"

namespace app {

namespace {

// The frame around the ledger: its messages and commands, the photo pane, the view and the dialogs the
// ledger's buttons open.
class FrameLedgerHost final : public LedgerHost
{
public:
    explicit FrameLedgerHost(CMainFrame& frame) : m_frame(frame) {}

    int ViewMode() const override { return m_frame.CurrentState().viewMode; }
    void CurrentRowChanged() override { (void)m_frame.Ledger().TakeSelectionFromLedger(); }
    void CloseRequested() override { (void)m_frame.Ledger().Close(true); }
    void RefreshView() override { m_frame.RefreshView(); }
    void RemoveSelectedFromMap() override { m_frame.RunCommand(kCmdRemoveFromMap); }
    void ExportList(int mapIndex, QWidget* caller) override { ExportLedgerListExcel(m_frame, mapIndex, caller); }
    void ClearOverlapStrip() override { m_frame.PhotoListPane().SetOverlapPhotos({}); }
    int ChooseCommentCategory(QWidget* parent, const QString& templatePath, int current) override
    {
        CCommentTemplateDlg picker(templatePath, current, parent);
        return picker.exec() == QDialog::Accepted ? picker.CurrentIndex() : -1;
    }
    CSetNumberingIdDlg* MakeNumberingDialog(CReportLocPhotoDlg& ledger, int mapIndex) override
    {
        return MakeLedgerNumberingDialog(m_frame.Document(), ledger, mapIndex);
    }
    CSetNumberingIdDlg* RebindNumberingDialog(CReportLocPhotoDlg& ledger, CSetNumberingIdDlg& numbering,
                                              int mapIndex) override
    {
        return RebindLedgerNumberingDialog(m_frame.Document(), ledger, numbering, mapIndex);
    }
    void SortAlongLine(LocationMap& map, const PhotoList& photos) override { map.SortPhotosAlongLine(photos); }
    void EditContactWidth(QWidget* parent, int mapIndex) override
    {
        CSetLinearSortDlg dialog(m_frame.Document(), mapIndex, parent);
        (void)dialog.exec();
    }

private:
    CMainFrame& m_frame;
};

}  // namespace

CLedgerCommands::CLedgerCommands(CMainFrame& frame)
    : m_frame(frame), m_host(std::make_unique<FrameLedgerHost>(frame))
{
    // The dialog belongs to the project it was opened on; the switch committed it already.
    connect(&m_frame.Document(), &CTavrelDoc::ProjectChanged, this, [this](const ProjectNotice& notice) {
        const ProjectChanges kinds = notice.kinds;
        if (kinds == kWholeProject)
            Destroy();
    });
}

CLedgerCommands::~CLedgerCommands()
{
    // The dialog is a child of the frame, which deletes its children only after its parts: it goes now,
    // while the host it reaches the frame through is still there.
    delete m_dialog.data();
}

CReportLocPhotoDlg* CLedgerCommands::Dialog() const
{
    return m_dialog;
}

bool CLedgerCommands::DialogVisible() const
{
    return m_dialog && m_dialog->isVisible();
}

qintptr CLedgerCommands::Open()
{
    CTavrelDoc& document = m_frame.Document();
    m_frame.PhotoProperties().Close();
    int map = mapcmd::CurrentMap(m_frame);
    if (map < 0) {
        if (document.GetProject().maps.Count() == 0)
            return 0;
        mapcmd::ShowMap(m_frame, 0);
        map = 0;
    }
    if (m_dialog) {
        Commit();
    } else {
        m_dialog = new CReportLocPhotoDlg(document, *m_host, CommentTemplatePath(), &m_frame);
        m_dialog->setObjectName(QStringLiteral("ReportLocPhotoDlg"));
        m_dialog->setWindowFlag(Qt::Dialog, true);
    }
    m_dialog->SetLocationMap(map);
    m_dialog->FillGrid(true);
    m_dialog->SetCurrentRow(1);
    if (!m_dialog->isVisible() && m_keptRect.width() > 10 && m_keptRect.height() > 10)
        m_dialog->resize(m_keptRect.size());
    m_dialog->show();
    m_dialog->raise();
    m_frame.UpdateCommandStates();
    return 1;
}

qintptr CLedgerCommands::Close(bool commit)
{
    if (!m_dialog)
        return 1;
    if (commit)
        Commit();
    m_keptRect = m_dialog->geometry();
    Destroy();
    return 1;
}

void CLedgerCommands::Hide()
{
    if (!m_dialog || !m_dialog->isVisible())
        return;
    Commit();
    // Its renumbering window is a window of its own: it goes rather than stay on the screen alone.
    m_dialog->CloseNumberingDialog();
    m_keptRect = m_dialog->geometry();
    m_dialog->hide();
    m_frame.UpdateCommandStates();
    m_frame.RefreshView();
}

void CLedgerCommands::Destroy()
{
    if (!m_dialog)
        return;
    CReportLocPhotoDlg* dialog = m_dialog;
    m_dialog = nullptr;
    // The dialog may be on the stack (its own button): it goes once its event has been handled.
    dialog->hide();
    dialog->deleteLater();
    m_frame.UpdateCommandStates();
    m_frame.RefreshView();
}

qintptr CLedgerCommands::TakeSelectionFromLedger()
{
    CTavrelDoc& document = m_frame.Document();
    if (!m_dialog || document.GetProject().photos.photos.empty())
        return 0;
    const int index = m_dialog->GetCurrentPhotoIndex();
    (void)document.Change(ProjectChange::Selection, [index](Project& project) {
        project.photos.SelectOnly({index});
        return true;
    });
    // The view follows the change's notice.
    m_frame.PhotoListPane().SetSelectedPhotos(index >= 0 ? std::vector<int>{index + 1} : std::vector<int>());
    m_frame.PhotoProperties().FollowSelection();
    return 1;
}

void CLedgerCommands::Commit()
{
    if (m_dialog)
        m_dialog->ReadGrid();
}

void CLedgerCommands::Refill()
{
    if (!m_dialog)
        return;
    Commit();
    const int map = mapcmd::CurrentMap(m_frame);
    if (map >= 0 && map != m_dialog->MapIndex())
        m_dialog->SetLocationMap(map);
    m_dialog->SetLedgerTitle();
    m_dialog->FillGrid(true);
}

void CLedgerCommands::FollowSelection()
{
    CTavrelDoc& document = m_frame.Document();
    if (!m_dialog)
        return;
    const Project& project = document.GetProject();
    const int map = m_dialog->MapIndex();
    if (project.photos.photos.empty() || map < 0 || map >= project.maps.Count())
        return;
    int row = -1;
    for (const int selected : m_frame.PhotoListPane().GetSelectedRows()) {
        if (selected < 1 || selected > int(project.photos.photos.size()))
            continue;
        const int placed = project.maps.maps[size_t(map)].photos.IndexOfPhoto(project.photos.photos[size_t(selected - 1)].id);
        if (placed >= 0) {
            row = placed + 1;
            break;
        }
    }
    // The selection came from elsewhere: the row follows it without choosing the photo again.
    m_dialog->FollowRow(row);
    m_frame.RefreshView();
}

void EditFixedItemNames(CMainFrame& frame)
{
    CTavrelDoc& document = frame.Document();
    if (!document.appSettings)
        return;
    COutputItemEditDlg dialog(document.appSettings->fixedItemNames, &frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveSettingsFile(&frame, *document.appSettings);
}

void InstallLedgerCommands(CMainFrame& frame)
{
    frame.SetCommandHandler(kCmdFixedItemNames, [&frame] { EditFixedItemNames(frame); });
    CLedgerCommands* commands = &frame.Ledger();
    frame.SetMessageHandler(kMsgOpenLedgerDlg, [commands](qintptr, qintptr) { return commands->Open(); });
}

}  // namespace app
