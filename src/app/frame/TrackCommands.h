#pragma once

#include <QObject>
#include <memory>

#include "app/frame/CommandContext.h"
#include "app/frame/ModelessSlot.h"
#include "app/view/ViewDisplay.h"

namespace app {

class CIchimillLocusDlg;
class TrackDialogHost;

// The frame's track commands: "軌跡(ichimill)..." opens the modeless track dialog (one at most, a child
// of the frame), the dialog's end destroys it and clears every track's current point, and
// "軌跡上に配置" (the dialog's placing button and the view's context command) gives the selected photos
// the selected track's position at their shot time. Opening, creating or resetting a project destroys
// the dialog. One object per frame, which builds and holds it.
class CTrackCommands : public QObject
{
    Q_OBJECT

public:
    explicit CTrackCommands(CommandContext& context);
    ~CTrackCommands() override;

    // The open dialog, null when none is open.
    CIchimillLocusDlg* Dialog() const;
    bool DialogVisible() const;

    // "軌跡(ichimill)...": the open and shown dialog comes to the front; otherwise the view is asked to
    // leave a current location map for the standard web map, and the dialog is made when needed and shown.
    void OpenDialog();
    // The dialog ended: it is deleted once its own event has been handled, and no track has a current
    // point any more.
    void CloseDialog();
    // Before a modal run the dialog is hidden; "軌跡(ichimill)..." shows it again as it was.
    void Hide();
    // Places the photos selected in the photo pane on the dialog's selected track, only while the dialog
    // is shown. Without a track or without a photo it says so; outside the site overview it does nothing.
    void PlaceSelectedPhotos();
    // The dialog goes, the tracks' points left as they are (another project replaced them).
    void DestroyDialog();
    // The view shows something else (CTavrelView::DisplayChanged): the dialog follows it.
    void FollowDisplay(const ViewDisplay& shown);

private:
    // The view learns whether the dialog shows (a click near a track's point picks it then).
    void TellView();

    CommandContext& m_context;
    // What the dialog asks of the frame and the view (a newly read track centres the overview through the
    // frame's view port); the dialog goes with this object, before it.
    std::unique_ptr<TrackDialogHost> m_host;
    ModelessSlot<CIchimillLocusDlg> m_dialog;
};

// Sets the track commands' handlers on the frame.
void InstallTrackCommands(CommandContext& context);

}  // namespace app
