#include "app/frame/PhotoPropertyCommands.h"

#include "app/frame/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PhotoPane.h"
#include "app/photos/PropertyPhotoDlg.h"

namespace app {

// The dialog is a child of the frame, which deletes it.
CPhotoPropertyCommands::~CPhotoPropertyCommands() = default;

qintptr CPhotoPropertyCommands::Open(qintptr index)
{
    if (index < 0) {
        Hide();
        return 1;
    }
    if (!m_frame.Document())
        return 0;
    (void)m_frame.SendAppMessage(kMsgCloseLedgerDlg, 1);
    if (!m_dialog) {
        m_dialog = new CPropertyPhotoDlg(m_frame);
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        if (m_placement.width() > 10 && m_placement.height() > 10)
            m_dialog->setGeometry(m_placement);
    }
    m_dialog->SetPhotoIndex(int(index));
    m_dialog->show();
    m_dialog->raise();
    return 1;
}

void CPhotoPropertyCommands::Close()
{
    if (!m_dialog)
        return;
    m_placement = m_dialog->geometry();
    m_dialog->hide();
    m_dialog->deleteLater();
    m_dialog = nullptr;
}

void CPhotoPropertyCommands::Hide()
{
    if (!m_dialog || !m_dialog->isVisible())
        return;
    // A value typed and not yet left goes into the photo before the dialog goes out of reach.
    m_dialog->StorePhotoFields(false);
    m_dialog->hide();
}

void CPhotoPropertyCommands::Reload()
{
    if (m_dialog)
        m_dialog->LoadPhotoFields();
}

void CPhotoPropertyCommands::Commit()
{
    if (m_dialog)
        m_dialog->StorePhotoFields(false);
}

void CPhotoPropertyCommands::FollowSelection()
{
    if (!m_dialog || !m_dialog->isVisible())
        return;
    const std::vector<int> rows = m_frame.PhotoListPane().GetSelectedRows();
    m_dialog->SetPhotoIndex(rows.empty() ? -1 : rows.front() - 1);
}

}  // namespace app
