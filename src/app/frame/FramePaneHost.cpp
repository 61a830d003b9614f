// The main frame answering what its docked panes ask.
#include "app/frame/FramePaneHost.h"

#include "app/frame/LedgerCommands.h"
#include "app/frame/ListExportCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/SiteMapCommands.h"
#include "app/panes/PaneHost.h"
#include "model/PhotoRecord.h"

namespace app {
namespace {

// Answers each request of the docked panes by handing it to the frame: messages go straight to
// SendAppMessage and their result comes back unchanged, commands and handlers run on the frame,
// and the state read is the frame's current one. Only a reference to the frame is kept, so the
// frame must outlive this host.
class FramePaneHost final : public PaneHost
{
public:
    explicit FramePaneHost(CMainFrame& frame) : m_frame(frame) {}

    qintptr SendMessage(int message, qintptr wParam, qintptr lParam) override
    {
        return m_frame.SendAppMessage(message, wParam, lParam);
    }
    void RunCommand(int command) override { m_frame.RunCommand(command); }
    void RunHandler(int command) override { m_frame.RunHandler(command); }
    UiState State() const override { return m_frame.CurrentState(); }
    bool LedgerShows() const override { return m_frame.Ledger().DialogVisible(); }
    void HideModelessDialogs() override { m_frame.HideModelessDialogs(); }
    void CommitLedger() override { m_frame.CommitLedgerGrid(); }
    void ExportPhotoList(QWidget* caller) override
    {
        // The list exported is the one for the project's current map index, read at the moment of
        // the export rather than when the pane was filled.
        ExportPhotoListExcel(m_frame, m_frame.Document().GetProject().maps.CurrentIndex(), caller);
    }
    void ExportPhotoSet(const PhotoList& photos, QWidget* caller) override
    {
        // Only the photo vector of the list the pane passes is exported, not the project's own
        // photo list.
        ExportPhotoSetExcel(m_frame, photos.photos, caller);
    }
    int PhotoPaneWidthLimit() const override { return m_frame.PhotoPaneWidthLimit(); }

private:
    CMainFrame& m_frame;
};

}  // namespace

// The caller owns the host; it holds the frame by reference and must not be used once the frame is
// gone.
std::unique_ptr<PaneHost> MakeFramePaneHost(CMainFrame& frame)
{
    return std::make_unique<FramePaneHost>(frame);
}

}  // namespace app
