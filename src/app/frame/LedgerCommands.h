#pragma once

#include "app/frame/CommandContext.h"
#include <QObject>

#include <memory>

#include "app/frame/ModelessSlot.h"
#include "app/ledger/LedgerHost.h"


namespace app {

class CReportLocPhotoDlg;

// The frame's side of the photo ledger: "写真台帳" (kMsgOpenLedgerDlg) makes the one modeless dialog for
// the current map (the first map when none is current) or commits and rebinds the one there is; its
// "閉じる" and Close(true) commit it and delete it, keeping its window rectangle for the next
// opening; its current row becomes the photo selection. It follows the document's notices: the dialog
// its photos, its placing and the selection, this object a change of the maps or of the current map,
// which binds it to the map then current (its pending edits committed first); every project switch and
// close commits it. An opened, created or reset project deletes it. The dialog gets
// the comment category picker, the renumbering dialog, the sort along the map's drawn line (also the
// view's ソート実行) and the contact width dialog. One object per frame, which builds and holds it.
class CLedgerCommands : public QObject
{
    Q_OBJECT

public:
    explicit CLedgerCommands(CommandContext& context);
    ~CLedgerCommands() override;

    CReportLocPhotoDlg* Dialog() const;
    bool DialogVisible() const;

    qintptr Open();
    qintptr Close(bool commit);
    // Steps aside for a modal run: pending edits go into the project, its renumbering window closes, the
    // window rectangle is kept and the dialog is hidden; "写真台帳" shows it again.
    void Hide();
    // The ledger's current photo becomes the only selected photo (none without one).
    qintptr TakeSelectionFromLedger();
    // Pending edits of the grid go into the project.
    void Commit();
    // The dialog was shown, hidden or closed, its line switch turned or its numbering dialog opened or
    // closed: the view's sort line follows (FrameView::SetSortLine).
    void ShownChanged();
    // ソート実行: the ledger sorts its map's photos along the line drawn on it.
    void SortAlongLine();

private:
    // The grid shows the project again, bound to the current map, its pending edits committed first.
    void BindToCurrentMap();
    void Destroy();

    CommandContext& m_context;
    // What the dialog asks of the frame; the dialog goes with this object, before it.
    std::unique_ptr<LedgerHost> m_host;
    // Its kept rectangle is the one inside its window frame, the size resize takes: kept from the frame's
    // rectangle, the dialog would grow by its frame at every opening.
    ModelessSlot<CReportLocPhotoDlg> m_dialog;
};

// 設定 → 定型項目名編集...: the preset names of the live settings; after OK setting.bin is written.
void EditFixedItemNames(CommandContext& context);

// Sets the message handlers of the frame's ledger, the frame's links to it and the state it supplies, and
// the handler of 定型項目名編集.
void InstallLedgerCommands(CommandContext& context);

}  // namespace app
