#pragma once

#include "app/frame/CommandContext.h"
#include <QPoint>
#include <QtGlobal>
#include <memory>

#include "app/frame/ModelessSlot.h"


namespace app {

class CPropertyPhotoDlg;
class PhotoPropertyHost;

// The frame's one photo properties dialog (modeless): opened on a photo after the ledger closed, hidden
// for a negative index, deleted when its close box is pressed with its place kept for the next opening,
// hidden before modal commands and closed with the other modeless dialogs (while shown, it follows the
// selection from the document's notices). The frame builds it with itself.
class CPhotoPropertyCommands
{
public:
    explicit CPhotoPropertyCommands(CommandContext& context);
    ~CPhotoPropertyCommands();
    CPhotoPropertyCommands(const CPhotoPropertyCommands&) = delete;
    CPhotoPropertyCommands& operator=(const CPhotoPropertyCommands&) = delete;

    // The dialog, null when there is none.
    CPropertyPhotoDlg* Dialog() const;
    // Shows the dialog on photo `index` (a negative index hides it).
    qintptr Open(qintptr index);
    void Close();
    void Hide();
    // The dialog's edits stored into the project.
    void Commit();

private:
    // Where a dialog opened for the first time goes: clear of the photo list's buttons and of the mark of
    // photo `index`.
    QPoint FirstPlacement(int index) const;

    CommandContext& m_context;
    std::unique_ptr<PhotoPropertyHost> m_host;
    ModelessSlot<CPropertyPhotoDlg> m_dialog;
};

}  // namespace app
