#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "app/defs/CommandRules.h"
#include "app/defs/FrameMessages.h"

class CTavrelDoc;
class QAction;
class QWidget;

namespace app {

class CLedgerCommands;
class COutputCommands;
class CPanePhotoDlg;
class CPaneVariousDlg;
class CPhotoPropertyCommands;
class CSiteMapCommands;
class CTrackCommands;
class FrameView;
class ReportRunGate;

// What a command works with, given to it in place of the whole window: the project's document, the view as
// the commands reach it, the window its dialogs and prompts open over, the frame's command parts and panes
// it hands work to, and the busy state around a long run. The main frame is the one context of the program;
// a command installer also registers its handlers through it.
class CommandContext
{
public:
    virtual CTavrelDoc& Document() const = 0;
    virtual FrameView& ViewPort() const = 0;
    // The parent of the dialogs and prompts a command opens, and where the view lies on the screen (the
    // centre of the window).
    virtual QWidget* DialogOwner() = 0;
    virtual QRect ViewArea() const = 0;
    // What a command that moved or placed many photos did, in the status bar's message field, until the
    // next such text or another project.
    virtual void ShowStatusText(const QString& text) = 0;
    // Every output passes it each time it asks whether it was cancelled.
    virtual ReportRunGate& ReportGate() const = 0;

    // The command's handler, the handler of a part's message, and the action a command id names.
    virtual void SetCommandHandler(int command, std::function<void()> handler) = 0;
    virtual void SetMessageHandler(int message, AppMessageHandler handler) = 0;
    virtual QAction* Action(int command) const = 0;

    // The state the rules read, and whether a long operation holds the window.
    virtual UiState CurrentState() const = 0;
    virtual bool IsBusy() const = 0;
    virtual void LockUI(bool busy) = 0;
    // Runs `handler` as one command of the document (refused while busy: 0).
    virtual qintptr RunAsCommand(const std::function<qintptr()>& handler) = 0;
    // Before a modal run the modeless dialogs go out of the way; the ledger's pending edits go into the
    // project before the maps are reordered or switched.
    virtual void HideModelessDialogs() = 0;
    virtual void CommitLedgerGrid() = 0;

    // The frame's command parts and panes.
    virtual CLedgerCommands& Ledger() = 0;
    virtual CTrackCommands& Tracks() = 0;
    virtual COutputCommands& Outputs() = 0;
    virtual CSiteMapCommands& SiteMaps() = 0;
    virtual CPhotoPropertyCommands& PhotoProperties() = 0;
    virtual CPanePhotoDlg& PhotoListPane() const = 0;
    virtual CPaneVariousDlg& MapListPane() const = 0;

protected:
    ~CommandContext() = default;
};

}  // namespace app
