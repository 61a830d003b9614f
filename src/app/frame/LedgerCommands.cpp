#include "app/frame/LedgerCommands.h"

#include <QDir>
#include <vector>

#include "app/Prompts.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/frame/ListExportCommands.h"
#include "app/frame/MapCommandSupport.h"
#include "app/frame/MapCommands.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/frame/SettingsCommands.h"
#include "app/ledger/LedgerNumbering.h"
#include "app/ledger/OutputItemEditDlg.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/linesort/SetLinearSortDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/settings/CommentTemplate.h"
#include "app/settings/CommentTemplateDlg.h"
#include "model/AppSettings.h"
#include "model/Project.h"
#include "view/ViewGeometry.h"

namespace app {

namespace {

// The frame around the ledger: its messages and commands, the photo pane, the view and the dialogs the
// ledger's buttons open.
class FrameLedgerHost final : public LedgerHost
{
public:
    explicit FrameLedgerHost(CommandContext& context) : m_context(context) {}

    DisplayMode ViewMode() const override { return m_context.ViewPort().Mode(); }
    void CurrentRowChanged() override { (void)m_context.Ledger().TakeSelectionFromLedger(); }
    void CloseRequested() override { (void)m_context.Ledger().Close(true); }
    void SortLineChanged() override { m_context.Ledger().ShownChanged(); }
    void TakenOffMap(int photoId) override { m_context.PhotoListPane().RemoveFromOverlap({photoId}); }
    void ExportList(int mapIndex, QWidget* caller) override
    {
        ExportLedgerListExcel(m_context, mapIndex, caller);
    }
    void ClearOverlapStrip() override { m_context.PhotoListPane().SetOverlapPhotos({}); }
    int ChooseCommentCategory(QWidget* parent, const QString& templatePath, int current) override
    {
        CCommentTemplateDlg picker(templatePath, current, parent);
        return picker.exec() == QDialog::Accepted ? picker.CurrentIndex() : -1;
    }
    CSetNumberingIdDlg* MakeNumberingDialog(CReportLocPhotoDlg& ledger, int mapIndex) override
    {
        return MakeLedgerNumberingDialog(m_context.Document(), ledger, mapIndex);
    }
    CSetNumberingIdDlg* RebindNumberingDialog(CReportLocPhotoDlg& ledger, CSetNumberingIdDlg& numbering,
                                              int mapIndex) override
    {
        return RebindLedgerNumberingDialog(m_context.Document(), ledger, numbering, mapIndex);
    }
    LocationMap::LineSortOutcome SortAlongLine(LocationMap& map, const PhotoList& photos) override
    {
        return map.SortPhotosAlongLine(photos);
    }
    void EditContactWidth(QWidget* parent, int mapIndex) override
    {
        CSetLinearSortDlg dialog(m_context.Document(), mapIndex, parent);
        (void)dialog.exec();
    }
    void ShowStatusText(const QString& text) override { m_context.ShowStatusText(text); }

private:
    CommandContext& m_context;
};

}  // namespace

CLedgerCommands::CLedgerCommands(CommandContext& context)
    : m_context(context), m_host(std::make_unique<FrameLedgerHost>(context))
{
    connect(&m_context.Document(), &CTavrelDoc::ProjectChanged, this, [this](const ProjectNotice& notice) {
        const ProjectChanges kinds = notice.kinds;
        // Another project: the frame closes the modeless dialogs (CMainFrame::FollowWholeProject).
        if (kinds == kWholeProject)
            return;
        // The dialog follows the photos, their placing and the selection itself; a change of the maps or
        // of the current map binds it to the map then current, and with none current it goes.
        if (kinds & (ProjectChanges(ProjectChange::Maps) | ProjectChange::CurrentMap))
            BindToCurrentMap();
    });
}

CLedgerCommands::~CLedgerCommands() = default;

CReportLocPhotoDlg* CLedgerCommands::Dialog() const
{
    return m_dialog.get();
}

bool CLedgerCommands::DialogVisible() const
{
    return m_dialog.Visible();
}

qintptr CLedgerCommands::Open()
{
    CTavrelDoc& document = m_context.Document();
    m_context.PhotoProperties().Close();
    int map = document.GetProject().maps.CurrentIndex();
    if (map < 0) {
        if (document.GetProject().maps.Count() == 0)
            return 0;
        mapcmd::ShowMap(m_context, 0);
        map = 0;
    }
    if (m_dialog) {
        Commit();
    } else {
        m_dialog.Hold(
            new CReportLocPhotoDlg(document, *m_host, CommentTemplatePath(), m_context.DialogOwner()));
        m_dialog->setObjectName(QStringLiteral("ReportLocPhotoDlg"));
        m_dialog->setWindowFlag(Qt::Dialog, true);
    }
    m_dialog->SetLocationMap(map);
    m_dialog->FillGrid(true);
    m_dialog->SetCurrentRow(1);
    if (!m_dialog->isVisible() && m_dialog.HasKeptRect())
        m_dialog->setGeometry(m_dialog.KeptRect());  // where and as large as it was when it closed
    m_dialog.Show(false);
    ShownChanged();
    return 1;
}

qintptr CLedgerCommands::Close(bool commit)
{
    if (!m_dialog)
        return 1;
    if (commit)
        Commit();
    m_dialog.KeepRect();
    Destroy();
    return 1;
}

void CLedgerCommands::Hide()
{
    if (!m_dialog.Visible())
        return;
    Commit();
    // Its renumbering window is a window of its own: it goes rather than stay on the screen alone.
    m_dialog->CloseNumberingDialog();
    m_dialog.Hide(true);
    ShownChanged();
}

void CLedgerCommands::Destroy()
{
    if (!m_dialog.Destroy())
        return;
    ShownChanged();
}

void CLedgerCommands::ShownChanged()
{
    // What the view draws of the ledger (the sort line while it shows with its switch on and no numbering
    // dialog) is no state of the project: it is set into what the view draws, which draws again when it
    // changed.
    const CReportLocPhotoDlg* dialog = m_dialog.get();
    m_context.ViewPort().SetSortLine(
        dialog &&
        locmap::SortLineModeHolds(m_dialog.Visible(), dialog->NumberingDialogShown(), dialog->LineSwitch()));
}

void CLedgerCommands::SortAlongLine()
{
    if (m_dialog)
        m_dialog->SortAlongLine();
}

qintptr CLedgerCommands::TakeSelectionFromLedger()
{
    CTavrelDoc& document = m_context.Document();
    const PhotoList& photos = document.GetProject().photos;
    if (!m_dialog || photos.photos.empty())
        return 0;
    const int index = m_dialog->GetCurrentPhotoIndex();
    // The list, the view and the photo properties follow the change's notice.
    (void)document.SelectPhotos(index >= 0 ? std::vector<int>{photos.photos[size_t(index)].id}
                                           : std::vector<int>());
    return 1;
}

void CLedgerCommands::Commit()
{
    if (m_dialog)
        m_dialog->ReadGrid();
}

void CLedgerCommands::BindToCurrentMap()
{
    if (!m_dialog)
        return;
    // The map is the project's current map; the ledger shows no other. Whatever switched the map wrote
    // the ledger's edits first; anything left is written before the ledger goes or turns to the map.
    const int map = m_context.Document().GetProject().maps.CurrentIndex();
    if (map < 0) {
        (void)Close(true);
        return;
    }
    Commit();
    if (map != m_dialog->MapIndex())
        m_dialog->SetLocationMap(map);
    m_dialog->SetLedgerTitle();
    m_dialog->FillGrid(true);
}

void EditFixedItemNames(CommandContext& context)
{
    CTavrelDoc& document = context.Document();
    COutputItemEditDlg dialog(document.appSettings.fixedItemNames, context.DialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return;
    SaveSettingsFile(context.DialogOwner(), document.appSettings);
}

void InstallLedgerCommands(CommandContext& context)
{
    context.SetCommandHandler(kCmdFixedItemNames, [&context] { EditFixedItemNames(context); });
    CLedgerCommands* commands = &context.Ledger();
    context.SetMessageHandler(kMsgOpenLedgerDlg, [commands](qintptr, qintptr) { return commands->Open(); });
    // ソート実行 of the view's menu, which offers it only while the view draws the ledger's sort line.
    context.SetCommandHandler(kCmdRunLineSort, [commands] { commands->SortAlongLine(); });
}

}  // namespace app
