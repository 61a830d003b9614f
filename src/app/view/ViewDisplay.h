#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/sitemap/SiteMapActiveRow.h"
#include "view/DisplayMode.h"
#include "view/MarkNumbering.h"

// What the main view shows: its mode, the map it shows, the display switches of the 表示 menu, the kind
// of number its marks carry, and what the modeless dialogs beside it make it draw. The view holds the one
// copy and changes it only through its own methods, each of which asks for its render and says the change
// (CTavrelView::DisplayChanged); the dialogs' owners set their part through the frame's view port. The
// frame, the photo pane and the track dialog follow the change (the menu's checked states, the status
// bar's coordinate system, the pane's columns, the dialog's placing button).
struct ViewDisplay
{
    // What the modeless dialogs make the view draw and how its clicks go while they show, set by the
    // dialogs' owners: the site-map dialog shown (its site map stays shown, the photos' marks are neither
    // picked nor dragged), its "写真位置確認" switch (the photos over the site map) and its grid's active row
    // (1-based, app::kNoSiteMapRow for none; that map's area and callout are highlighted); the ledger's sort
    // line (the ledger shown with its line switch on and no numbering dialog: the line is drawn and
    // clicked); the track dialog shown (a click near a track's current point picks it).
    struct Dialogs
    {
        bool siteMap = false;
        bool siteMapPhotos = true;
        int siteMapRow = app::kNoSiteMapRow;
        bool sortLine = false;
        bool tracks = false;
        bool operator==(const Dialogs&) const = default;
    };

    enum Switch
    {
        kShotPhotos,      // the photos' marks on the overview
        kOverviewFrames,  // the location maps' frames on the overview
        kMapPhotos,       // the marks placed on a location map
        kMapFrames,       // the output frame on a location map
        kGreyMarks,       // the photos not placed, greyed, on a location map
        kTracks,          // the tracks read, over tiles and over a background picture in a plane zone
        kSwitchCount
    };

    DisplayMode mode = DisplayMode::Overview;
    std::int32_t mapId = -1;  // the location map shown, by id; -1 for none
    bool siteMap = false;     // the first site map is shown (DisplayMode::TileMap, while its dialog shows)
    std::array<bool, kSwitchCount> on{true, true, true, true, true, true};
    int numberKind = locmap::kNumberByPlacedText;  // locmap::MarkNumbering
    Dialogs dialogs;

    bool Shows(Switch which) const { return on[std::size_t(which)]; }
    // The photos' marks on the overview: switched on, and not switched off by the site-map dialog.
    bool ShowsOverviewPhotos() const
    {
        return Shows(kShotPhotos) && (!dialogs.siteMap || dialogs.siteMapPhotos);
    }
    // The site map's row highlighted, 0-based; −1 for none (no dialog, or no row).
    int HighlightedSiteMapRow() const
    {
        return dialogs.siteMap && dialogs.siteMapRow != app::kNoSiteMapRow ? dialogs.siteMapRow - 1 : -1;
    }
    bool operator==(const ViewDisplay&) const = default;
};
