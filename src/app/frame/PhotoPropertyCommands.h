#pragma once

#include <QPointer>
#include <QRect>
#include <QtGlobal>
#include <memory>

class CMainFrame;

namespace app {

class CPropertyPhotoDlg;
class PhotoPropertyHost;

// The frame's one photo properties dialog (modeless): opened on a photo after the ledger closed, hidden
// for a negative index, deleted when its close box is pressed with its place kept for the next opening,
// following the photo selection while shown, hidden before modal commands and closed with the other
// modeless dialogs. The frame builds it with itself.
class CPhotoPropertyCommands
{
public:
    explicit CPhotoPropertyCommands(CMainFrame& frame);
    ~CPhotoPropertyCommands();
    CPhotoPropertyCommands(const CPhotoPropertyCommands&) = delete;
    CPhotoPropertyCommands& operator=(const CPhotoPropertyCommands&) = delete;

    // Shows the dialog on photo `index` (a negative index hides it).
    qintptr Open(qintptr index);
    void Close();
    void Hide();
    // The dialog's edits stored into the project.
    void Commit();
    // A shown dialog moves to the first selected photo of the photo pane.
    void FollowSelection();

private:
    // Where a dialog opened for the first time goes: clear of the photo list's buttons and of the mark of
    // photo `index`.
    QPoint FirstPlacement(int index) const;

    CMainFrame& m_frame;
    std::unique_ptr<PhotoPropertyHost> m_host;
    QPointer<CPropertyPhotoDlg> m_dialog;
    QRect m_placement;
};

}  // namespace app
