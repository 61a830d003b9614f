#pragma once

#include <QtGlobal>
#include <functional>

namespace app {

// The private messages the panes, the dialogs and the view send to the main frame. Each one is a direct,
// synchronous call of CMainFrame::SendAppMessage; the numbers are the program's own so that traces can
// be followed (flow steps from 0x8064, modeless dialogs from 0x81F5, notifications from 0x8322).
enum AppMessage : int
{
    kMsgFlowStageCommon = 0x8064,
    kMsgOpenSiteMapDlg = 0x8066,
    kMsgFlowStageLocmap = 0x80C8,
    kMsgFlowStageArrange = 0x812C,
    kMsgReservoirSurvey = 0x812D,
    kMsgFlowStageOutput = 0x8190,
    kMsgLocationMapInfo = 0x8192,
    kMsgOpenLedgerDlg = 0x8193,
    kMsgOpenPhotoPropertyDlg = 0x81F5,  // wParam photo index, negative: hide
    kMsgSelectPhoto = 0x8333,           // wParam photo id or -1
};

// A handler of a message that another part of the program carries out (a dialog, an output).
using AppMessageHandler = std::function<qintptr(qintptr wParam, qintptr lParam)>;

// Who answers a message: the frame itself (what the view shows through its view port); a part the frame
// builds with itself (its dialogs), which registers a handler while the frame is built; or nobody (a number
// between the messages that names none, answered 0). A frame missing a handler of a part stops the program
// at its start. What a menu command does is never a message: a pane runs the command, under its rule.
enum class MessageOwner
{
    Frame,
    Part,
    Nobody,
};

constexpr MessageOwner OwnerOf(int message)
{
    // Every message of the enumeration is listed: a new one without an owner is a compiler warning.
    switch (static_cast<AppMessage>(message)) {
        case kMsgFlowStageCommon:
        case kMsgFlowStageLocmap:
        case kMsgFlowStageArrange:
        case kMsgFlowStageOutput:
        case kMsgSelectPhoto:
            return MessageOwner::Frame;
        case kMsgOpenSiteMapDlg:
        case kMsgReservoirSurvey:
        case kMsgLocationMapInfo:
        case kMsgOpenLedgerDlg:
        case kMsgOpenPhotoPropertyDlg:
            return MessageOwner::Part;
    }
    return MessageOwner::Nobody;
}

// The span of the message numbers, for going through all of them.
inline constexpr int kFirstAppMessage = kMsgFlowStageCommon;
inline constexpr int kLastAppMessage = kMsgSelectPhoto;

}  // namespace app
