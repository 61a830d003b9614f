#include "app/frame/PhotoPropertyCommands.h"

#include <QDockWidget>
#include <QScreen>

#include "app/controls/ClearPlacement.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/photos/PhotoPropertyHost.h"
#include "app/photos/PropertyPhotoDlg.h"

namespace app {

namespace {

// The frame as the dialog's host: the photo list's overlap strip and the frame's own dialog slot.
class FramePhotoPropertyHost final : public PhotoPropertyHost
{
public:
    FramePhotoPropertyHost(CommandContext& context, CPhotoPropertyCommands& commands)
        : m_context(context), m_commands(commands)
    {
    }

    void ClearOverlapStrip() override { m_context.PhotoListPane().SetOverlapPhotos({}); }
    void CloseDialog() override { m_commands.Close(); }

private:
    CommandContext& m_context;
    CPhotoPropertyCommands& m_commands;
};

}  // namespace

CPhotoPropertyCommands::CPhotoPropertyCommands(CommandContext& context)
    : m_context(context), m_host(std::make_unique<FramePhotoPropertyHost>(context, *this))
{
}

CPhotoPropertyCommands::~CPhotoPropertyCommands() = default;

qintptr CPhotoPropertyCommands::Open(qintptr index)
{
    if (index < 0) {
        Hide();
        return 1;
    }
    (void)m_context.Ledger().Close(true);
    if (!m_dialog) {
        m_dialog.Hold(new CPropertyPhotoDlg(m_context.Document(), *m_host, m_context.DialogOwner()));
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
    const QWidget* owner = m_context.DialogOwner();
    const QRect view = m_context.ViewArea();
    const QRect window = owner->frameGeometry();

    std::vector<QRect> keepClear;
    const CPanePhotoDlg& pane = m_context.PhotoListPane();
    if (pane.isVisible())
        keepClear.emplace_back(pane.mapToGlobal(QPoint(0, 0)), QSize(pane.width(), pane.ButtonRowBottom()));
    std::vector<int> lefts{view.right() + 1 - size.width(), window.left(), view.left()};
    std::vector<int> tops{view.top(), view.bottom() + 1 - size.height()};
    const Project& project = m_context.Document().GetProject();
    if (index >= 0 && index < int(project.photos.photos.size()))
        if (const std::optional<QPoint> mark =
                m_context.ViewPort().MarkOnScreen(project.photos.photos[size_t(index)].id)) {
            constexpr int kMarkReach = 24;  // the mark with its arrow
            const QPoint at = *mark;
            keepClear.emplace_back(at - QPoint(kMarkReach, kMarkReach), QSize(2 * kMarkReach, 2 * kMarkReach));
            lefts.insert(lefts.end(), {at.x() - kMarkReach - size.width(), at.x() + kMarkReach});
            tops.insert(tops.end(), {at.y() - kMarkReach - size.height(), at.y() + kMarkReach});
        }
    std::vector<QPoint> candidates;
    for (int left : lefts)
        for (int top : tops)
            candidates.emplace_back(left, top);
    // The screen, and the frame where it reaches beyond it.
    const QScreen* screen = owner->screen();
    const QRect bounds = screen ? screen->availableGeometry().united(window) : window;
    return ClearPlacement(size, candidates, keepClear, 1, bounds);
}

CPropertyPhotoDlg* CPhotoPropertyCommands::Dialog() const
{
    return m_dialog.get();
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
