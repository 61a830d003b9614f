// The main frame's private messages: one synchronous dispatch, the handlers the frame carries out itself
// (flow stages, a new project, photo selection), the photo sorts run as commands, and the hand-over of the
// others to the handlers their owners set.
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cstdint>

#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PhotoOrdering.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PanePhotoDlg.h"

void CMainFrame::SetMessageHandler(int message, app::AppMessageHandler handler)
{
    const app::MessageOwner owner = app::OwnerOf(message);
    if (owner != app::MessageOwner::Part)
        qFatal("CMainFrame: message 0x%x is not answered by a handler; the one given would never run",
               message);
    m_messageHandlers.insert(message, std::move(handler));
}

std::vector<int> CMainFrame::MessagesWithoutHandler(app::MessageOwner owner) const
{
    std::vector<int> missing;
    if (owner == app::MessageOwner::Frame || owner == app::MessageOwner::Nobody)
        return missing;  // answered without any handler
    for (int message = app::kFirstAppMessage; message <= app::kLastAppMessage; ++message) {
        if (app::OwnerOf(message) != owner)
            continue;
        if (!m_messageHandlers.contains(message))
            missing.push_back(message);
    }
    return missing;
}

void CMainFrame::RequireMessageHandlers(app::MessageOwner owner) const
{
    const std::vector<int> missing = MessagesWithoutHandler(owner);
    if (missing.empty())
        return;
    QStringList names;
    for (const int message : missing)
        names << QStringLiteral("0x%1").arg(message, 0, 16);
    qFatal("CMainFrame: no handler answers the messages %s", qPrintable(names.join(QStringLiteral(", "))));
}

qintptr CMainFrame::SendAppMessage(int message, qintptr wParam, qintptr lParam)
{
    // Whatever the message changed (a dialog it opened, the map the view shows), the window answers the next
    // key or click by the states it left.
    const qintptr result = AnswerAppMessage(message, wParam, lParam);
    SettleCommandStates();
    return result;
}

qintptr CMainFrame::AnswerAppMessage(int message, qintptr wParam, qintptr lParam)
{
    switch (message) {
        case app::kMsgFlowStageCommon:
            SelectFlowStage(0);
            return 0;
        case app::kMsgFlowStageLocmap:
            SelectFlowStage(1);
            return 0;
        case app::kMsgFlowStageOutput:
            SelectFlowStage(2);
            return 0;
        case app::kMsgFlowStageArrange:
            SelectFlowStage(3);
            return 0;
        default:
            break;
    }
    switch (message) {
        case app::kMsgSelectPhoto:
            return OnSelectPhoto(wParam);
        default:
            break;
    }
    const auto handler = m_messageHandlers.constFind(message);
    if (handler != m_messageHandlers.cend())
        return handler.value()(wParam, lParam);
    return 0;
}

void CMainFrame::ResetFlowStage()
{
    FlowStagePane().SelectStage(0);
}

qintptr CMainFrame::RunAsCommand(const std::function<qintptr()>& handler)
{
    // A message that changes the project is refused while a command runs: a long command lets events
    // through, and a pane button pressed then must not start a second change of the project.
    if (IsBusy())
        return 0;
    qintptr result = 0;
    if (!m_document.RunCommand([&] { result = handler(); }))
        return 0;
    SettleCommandStates();
    return result;
}

void CMainFrame::SelectFlowStage(int stage)
{
    const app::UiState state = CurrentState();
    if (state.siteMapDialogVisible || state.ledgerDialogVisible)
        return;
    FlowStagePane().SelectStage(stage);
}

int CMainFrame::FlowStage() const
{
    return FlowStagePane().CurrentStage();
}

qintptr CMainFrame::OnSelectPhoto(qintptr photoId)
{
    const PhotoList& photos = m_document.GetProject().photos;
    if (photos.photos.empty())
        return 0;
    const int index = photoId < 0 || photoId > INT32_MAX ? -1 : photos.IndexOfId(std::int32_t(photoId));
    // The photo alone; none for no photo.
    (void)m_document.SelectPhotos(index >= 0 ? std::vector<int>{int(photoId)} : std::vector<int>());
    return 1;
}

void CMainFrame::SortPhotos(app::PhotoSortOrder order)
{
    // Without photos there is nothing to sort, and nothing to save.
    if (m_document.GetProject().photos.photos.empty())
        return;
    // The new order is saved like every other change, so that it survives the end of the program.
    // The selection moves with its photos: the list shows it again from the notice.
    (void)m_document.Change(ProjectChange::Photos, [order](Project& project) {
        app::SortPhotos(project.photos.photos, order);
        return true;
    });
}
