#pragma once

#include <QPointer>
#include <memory>

class CMainFrame;

namespace app {

class CCmdSiteMapDlg;

// The frame's site location map dialog (at most one, modeless); the frame builds it with itself.
class CSiteMapCommands
{
public:
    explicit CSiteMapCommands(CMainFrame& frame);
    ~CSiteMapCommands();
    CSiteMapCommands(const CSiteMapCommands&) = delete;
    CSiteMapCommands& operator=(const CSiteMapCommands&) = delete;

    CCmdSiteMapDlg* Dialog() const;
    // The dialog goes with the other modeless dialogs (a project switch, the frame's end).
    void Close();
    // Before a modal run the dialog closes (its changes were saved as they were made), so that the view and
    // the panes leave the site map with it.
    void CloseBeforeModal();

private:
    friend void InstallSiteMapCommands(CMainFrame& frame);

    CMainFrame& m_frame;
    // Shared with the frame's message handlers, which may outlive a call of them.
    std::shared_ptr<QPointer<CCmdSiteMapDlg>> m_slot;
};

// The site location map: its dialog, opened and closed by the frame's messages (at most one, modeless;
// the menu bar is off while it shows), the view showing the first site map while it is visible, and the
// workbook 現場位置図.xlsx written into the project's dated Excel folder under the progress window.
void InstallSiteMapCommands(CMainFrame& frame);

// "現場位置図出力": checks, asks, writes the workbook with the frame busy, then opens the folder or tells why
// nothing was written. Returns 1 when the workbook was written.
int OutputSiteMaps(CMainFrame& frame);

}  // namespace app
