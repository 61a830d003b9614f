// The main frame reaching the parts it builds with itself: the panes, the view and the modeless dialogs.
#include <initializer_list>

#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/frame/SiteMapCommands.h"
#include "app/frame/TrackCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/photos/PropertyPhotoDlg.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "app/track/IchimillLocusDlg.h"

app::CPaneFlowDlg& CMainFrame::FlowStagePane() const
{
    return *m_leftPane->Flow();
}

app::CPaneVariousDlg& CMainFrame::MapListPane() const
{
    return *m_leftPane->Maps();
}

std::vector<QWidget*> CMainFrame::ModelessWindows() const
{
    std::vector<QWidget*> windows;
    for (QWidget* window : std::initializer_list<QWidget*>{m_ledger->Dialog(), m_siteMaps->Dialog(),
                                                           m_photoProperties->Dialog(), m_tracks->Dialog()})
        if (window)
            windows.push_back(window);
    return windows;
}

void CMainFrame::CloseModelessDialogs()
{
    // Their pending edits went into the project before (CommitBeforeSwitch): each only goes now.
    (void)m_ledger->Close(false);
    m_siteMaps->Close();
    m_photoProperties->Close();
    m_tracks->DestroyDialog();
}

void CMainFrame::HideModelessDialogs()
{
    m_siteMaps->CloseBeforeModal();
    m_ledger->Hide();
    m_tracks->Hide();
    m_photoProperties->Hide();
}
