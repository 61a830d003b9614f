#pragma once

#include <QtGlobal>
#include <memory>

#include "app/frame/ModelessSlot.h"

namespace app {

class CommandContext;
class CCmdSiteMapDlg;
class SiteMapDialogHost;

// The frame's site location map dialog (at most one, modeless); the frame builds it with itself.
class CSiteMapCommands
{
public:
    explicit CSiteMapCommands(CommandContext& context);
    ~CSiteMapCommands();
    CSiteMapCommands(const CSiteMapCommands&) = delete;
    CSiteMapCommands& operator=(const CSiteMapCommands&) = delete;

    CCmdSiteMapDlg* Dialog() const;
    bool DialogVisible() const;
    // Opens and shows the dialog (the view leaving a location map first); the menu bar is off meanwhile
    // (CommandRules: the frame's state).
    qintptr Open();
    // The dialog's end: the project saved when `save`, and the view back on the location-map pane's choice
    // (the overview over its base map, as the dialog left no map selected).
    qintptr End(bool save);
    // The dialog goes with the other modeless dialogs (a project switch, the frame's end).
    void Close();
    // Before a modal run the dialog ends (its changes were saved as they were made), so that the view and
    // the panes leave the site map with it.
    void CloseBeforeModal();
    // Only while the dialog shows: the view shows the first site map whichever row was chosen, or the
    // overview over the pane's base map when there is none.
    qintptr ShowSiteMaps();
    // What the view draws for the dialog (shown, its photo switch, its active row) set from the dialog.
    void TellView();

private:
    CommandContext& m_context;
    // What the dialog asks of the frame and the view; made with the commands, it outlives the dialog.
    std::unique_ptr<SiteMapDialogHost> m_host;
    ModelessSlot<CCmdSiteMapDlg> m_dialog;
};

// The site location map: its dialog, opened and closed by the frame's messages (at most one, modeless;
// the menu bar is off while it shows), the view showing the first site map while it is visible, and the
// workbook 現場位置図.xlsx written into the project's dated Excel folder under the progress window.
void InstallSiteMapCommands(CommandContext& context);

// "現場位置図出力", run as a command of the document: checks, asks, writes the workbook with the frame busy
// from its own copy of the project off the window's thread (the window keeps answering meanwhile), then
// opens the folder or tells why nothing was written (a キャンセル included). Returns 1 when the workbook was
// written.
int OutputSiteMaps(CommandContext& context);

}  // namespace app
