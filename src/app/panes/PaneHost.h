#pragma once

#include <QtGlobal>

#include "app/defs/CommandRules.h"
#include "app/thumbs/PhotoSetExporter.h"

class QWidget;
struct PhotoList;

namespace app {

// What the docked panes ask of the main frame, given to each pane by reference when it is built: the
// frame's implementation (MakeFramePaneHost) answers every call; a test gives its own.
class PaneHost : public PhotoSetExporter
{
public:
    virtual ~PaneHost() = default;

    // A private message of the frame (FrameMessages.h), answered at once.
    virtual qintptr SendMessage(int message, qintptr wParam = 0, qintptr lParam = 0) = 0;
    // A command of the menus, run only when its rule allows it now.
    virtual void RunCommand(int command) = 0;
    // A command's handler without its menu rule, for a pane's control that checked its own conditions
    // (the photo list's 配置 box places a selection that holds placed photos too). Nothing while busy.
    virtual void RunHandler(int command) = 0;
    // The frame's command state (the dialogs shown, the view mode).
    virtual UiState State() const = 0;
    // Whether the ledger shows, asked without gathering the whole state.
    virtual bool LedgerShows() const = 0;
    // The modeless dialogs step aside before a modal one; the ledger's pending edits go into the project.
    virtual void HideModelessDialogs() = 0;
    virtual void CommitLedger() = 0;
    // The photo list workbook of the current map, and the photo set workbook of the thumbnail wall's
    // list, `caller` disabled meanwhile.
    virtual void ExportPhotoList(QWidget* caller) = 0;
    void ExportPhotoSet(const PhotoList& photos, QWidget* caller) override = 0;
    // The widest the photo pane may be so that the main view keeps at least half of the window.
    virtual int PhotoPaneWidthLimit() const = 0;
};

}  // namespace app
