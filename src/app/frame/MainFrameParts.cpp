// The main frame reaching the parts it builds with itself: the panes, the view and the modeless dialogs.
#include "app/frame/MainFrame.h"

#include "app/frame/LedgerCommands.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/frame/SiteMapCommands.h"
#include "app/frame/TrackCommands.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PanePhotoDlg.h"

app::CPaneFlowDlg& CMainFrame::FlowStagePane() const
{
    return *m_leftPane->Flow();
}

app::CPaneVariousDlg& CMainFrame::MapListPane() const
{
    return *m_leftPane->Maps();
}

void CMainFrame::RefreshView()
{
    m_viewPort->RequestRender();
}

void CMainFrame::UpdatePaneButtons(const app::UiState& state)
{
    FlowStagePane().UpdateButtons(state);
    MapListPane().UpdateButtons(state);
    m_photoList->UpdateControls(state);
}

void CMainFrame::CloseModelessDialogs()
{
    (void)m_ledger->Close(true);
    m_siteMaps->Close();
    m_photoProperties->Close();
}

void CMainFrame::HideModelessDialogs()
{
    m_siteMaps->CloseBeforeModal();
    m_ledger->Hide();
    m_tracks->Hide();
    m_photoProperties->Hide();
}
