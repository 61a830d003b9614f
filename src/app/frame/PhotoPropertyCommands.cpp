#include "app/frame/PhotoPropertyCommands.h"

#include <QDockWidget>
#include <QScreen>

#include "app/controls/ClearPlacement.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/photos/PhotoPropertyHost.h"
#include "app/photos/PropertyPhotoDlg.h"
#include "app/view/TavrelView.h"

namespace app {

namespace {

// The frame as the dialog's host: the photo list's overlap strip and the frame's own dialog slot.
class FramePhotoPropertyHost final : public PhotoPropertyHost
{
public:
    FramePhotoPropertyHost(CMainFrame& frame, CPhotoPropertyCommands& commands)
        : m_frame(frame), m_commands(commands)
    {
    }

    void ClearOverlapStrip() override { m_frame.PhotoListPane().SetOverlapPhotos({}); }
    void CloseDialog() override { m_commands.Close(); }

private:
    CMainFrame& m_frame;
    CPhotoPropertyCommands& m_commands;
};

}  // namespace

CPhotoPropertyCommands::CPhotoPropertyCommands(CMainFrame& frame)
    : m_frame(frame), m_host(std::make_unique<FramePhotoPropertyHost>(frame, *this))
{
}

CPhotoPropertyCommands::~CPhotoPropertyCommands() = default;

qintptr CPhotoPropertyCommands::Open(qintptr index)
{
    if (index < 0) {
        Hide();
        return 1;
    }
    (void)m_frame.Ledger().Close(true);
    if (!m_dialog) {
        m_dialog.Hold(new CPropertyPhotoDlg(m_frame.Document(), *m_host, &m_frame));
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        if (m_dialog.HasKeptRect())
            m_dialog->setGeometry(m_dialog.KeptRect());
        else
            m_dialog->move(FirstPlacement(int(index)));
    }
    m_dialog->SetPhotoIndex(int(index));
    m_dialog.Show(false);
    return 1;
}

QPoint CPhotoPropertyCommands::FirstPlacement(int index) const
{
    // Over the view and the flow pane, clear of the photo list's buttons and of the photo's mark: against
    // the view's right edge, the frame's left edge or the view's left edge, else beside the mark; at the
    // view's top or bottom, else above or below the mark.
    const QSize size = m_dialog->frameGeometry().size().expandedTo(m_dialog->size());
    const QWidget* centre = m_frame.centralWidget();
    const QRect view(centre->mapToGlobal(QPoint(0, 0)), centre->size());
    const QRect frame = m_frame.frameGeometry();

    std::vector<QRect> keepClear;
    const CPanePhotoDlg& pane = m_frame.PhotoListPane();
    if (pane.isVisible())
        keepClear.emplace_back(pane.mapToGlobal(QPoint(0, 0)), QSize(pane.width(), pane.ButtonRowBottom()));
    std::vector<int> lefts{view.right() + 1 - size.width(), frame.left(), view.left()};
    std::vector<int> tops{view.top(), view.bottom() + 1 - size.height()};
    const Project& project = m_frame.Document().GetProject();
    const CTavrelView* shown = m_frame.MainView();
    if (shown && index >= 0 && index < int(project.photos.photos.size()))
        if (const std::optional<QPoint> mark = shown->MarkClientPoint(project.photos.photos[size_t(index)].id);
            mark && shown->rect().contains(*mark)) {
            constexpr int kMarkReach = 24;  // the mark with its arrow
            const QPoint at = shown->mapToGlobal(*mark);
            keepClear.emplace_back(at - QPoint(kMarkReach, kMarkReach), QSize(2 * kMarkReach, 2 * kMarkReach));
            lefts.insert(lefts.end(), {at.x() - kMarkReach - size.width(), at.x() + kMarkReach});
            tops.insert(tops.end(), {at.y() - kMarkReach - size.height(), at.y() + kMarkReach});
        }
    std::vector<QPoint> candidates;
    for (int left : lefts)
        for (int top : tops)
            candidates.emplace_back(left, top);
    // The screen, and the frame where it reaches beyond it.
    const QScreen* screen = m_frame.screen();
    const QRect bounds = screen ? screen->availableGeometry().united(frame) : frame;
    return ClearPlacement(size, candidates, keepClear, 1, bounds);
}

void CPhotoPropertyCommands::Close()
{
    if (!m_dialog)
        return;
    m_dialog.KeepRect();
    (void)m_dialog.Destroy();
}

void CPhotoPropertyCommands::Hide()
{
    if (!m_dialog.Visible())
        return;
    // A value typed and not yet left goes into the photo before the dialog goes out of reach.
    m_dialog->StorePhotoFields(false);
    m_dialog.Hide(false);
}

void CPhotoPropertyCommands::Commit()
{
    if (m_dialog)
        m_dialog->StorePhotoFields(false);
}


}  // namespace app
