#pragma once

struct Rect2;

namespace app {

// What the site location map dialog needs of the window around it, given to the dialog by reference when
// it is built: the frame's site-map commands answer every call (CSiteMapCommands); nothing has a default.
class SiteMapDialogHost
{
public:
    virtual ~SiteMapDialogHost() = default;

    // The photo switch or the grid's active row may have changed: what the main view draws for the dialog
    // follows them (ViewDisplay::Dialogs).
    virtual void SwitchesChanged() = 0;
    // The main view fits the site map it shows.
    virtual void FitView() = 0;
    // What a site map set up "from the view" takes of the main view: the box it shows in latitude and
    // longitude at `aspect`, the overview's base-map kind and the tile zoom; false when there is no view or
    // it has not started yet.
    virtual bool VisibleLatLongBox(Rect2& box, int& kind, int& zoom, double aspect) const = 0;
    // The site maps or their shown maps changed: the view shows the first site map, or the overview over
    // the pane's base map when there is none.
    virtual void SiteMapsChanged() = 0;
    // "閉じる" (or the title bar's close): the project is saved and the dialog ends.
    virtual void CloseRequested() = 0;
};

}  // namespace app
