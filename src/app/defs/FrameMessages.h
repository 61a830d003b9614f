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
    kMsgNewProject = 0x8065,
    kMsgOpenSiteMapDlg = 0x8066,
    kMsgFlowStageLocmap = 0x80C8,
    kMsgAddLocationMap = 0x80C9,
    kMsgFlowStageArrange = 0x812C,
    kMsgReservoirSurvey = 0x812D,
    kMsgFlowStageOutput = 0x8190,
    kMsgOutputReport = 0x8191,
    kMsgLocationMapInfo = 0x8192,
    kMsgOpenLedgerDlg = 0x8193,
    kMsgOutputCad = 0x8196,
    kMsgOutputShapefile = 0x8197,
    kMsgOutputSiteMap = 0x8199,
    kMsgOutputPhotoPositions = 0x819A,
    kMsgOpenPhotoPropertyDlg = 0x81F5,  // wParam photo index, negative: hide
    kMsgClosePhotoPropertyDlg = 0x81F6,
    kMsgOpenIchimillDlg = 0x81F9,
    kMsgCloseIchimillDlg = 0x81FA,
    kMsgMovePhotosUp = 0x8322,    // wParam, lParam: first and last index of the block
    kMsgMovePhotosDown = 0x8323,  // wParam, lParam: first and last index of the block
    kMsgPhotoSelectionChanged = 0x8324,
    kMsgSelectPhoto = 0x8333,  // wParam photo id or -1
    kMsgSortLatDesc = 0x833E,
    kMsgSortLatAsc = 0x833F,
    kMsgSortLonAsc = 0x8340,
    kMsgSortLonDesc = 0x8341,
};

// A handler of a message that another part of the program carries out (a dialog, an output).
using AppMessageHandler = std::function<qintptr(qintptr wParam, qintptr lParam)>;

// Who answers a message: the frame itself (what the view shows through its view port); a part the frame
// builds with itself (its dialogs and outputs), which registers a handler while the frame is built; a
// command of the menus, run under its rule; or nobody (a number between the messages that names none,
// answered 0). A frame missing a handler of a part or a command stops the program at its start.
enum class MessageOwner
{
    Frame,
    Part,
    Command,
    Nobody,
};

constexpr MessageOwner OwnerOf(int message)
{
    // Every message of the enumeration is listed: a new one without an owner is a compiler warning.
    switch (static_cast<AppMessage>(message)) {
        case kMsgFlowStageCommon:
        case kMsgNewProject:
        case kMsgFlowStageLocmap:
        case kMsgFlowStageArrange:
        case kMsgFlowStageOutput:
        case kMsgMovePhotosUp:
        case kMsgMovePhotosDown:
        case kMsgPhotoSelectionChanged:
        case kMsgSelectPhoto:
        case kMsgSortLatDesc:
        case kMsgSortLatAsc:
        case kMsgSortLonAsc:
        case kMsgSortLonDesc:
            return MessageOwner::Frame;
        case kMsgOpenSiteMapDlg:
        case kMsgReservoirSurvey:
        case kMsgLocationMapInfo:
        case kMsgOpenLedgerDlg:
        case kMsgOutputCad:
        case kMsgOutputShapefile:
        case kMsgOutputSiteMap:
        case kMsgOutputPhotoPositions:
        case kMsgOutputReport:
        case kMsgOpenPhotoPropertyDlg:
        case kMsgClosePhotoPropertyDlg:
        case kMsgCloseIchimillDlg:
            return MessageOwner::Part;
        case kMsgAddLocationMap:
        case kMsgOpenIchimillDlg:
            return MessageOwner::Command;
    }
    return MessageOwner::Nobody;
}

// The span of the message numbers, for going through all of them.
inline constexpr int kFirstAppMessage = kMsgFlowStageCommon;
inline constexpr int kLastAppMessage = kMsgSortLonDesc;

}  // namespace app
