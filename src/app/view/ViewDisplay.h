#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "view/DisplayMode.h"
#include "view/MarkNumbering.h"

// What the main view shows: its mode, the map it shows, the display switches of the 表示 menu and the kind
// of number its marks carry. The view holds the one copy and changes it only through its own methods, each
// of which asks for its render; the frame reads it (the menu's checked states, the status bar's coordinate
// system, the photo pane's columns).
struct ViewDisplay
{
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

    bool Shows(Switch which) const { return on[std::size_t(which)]; }
    // The same mode and map: the status bar, the photo pane's columns and the track dialog that follow the
    // map shown have nothing new to follow.
    bool ShowsSameMapAs(const ViewDisplay& other) const
    {
        return mode == other.mode && mapId == other.mapId && siteMap == other.siteMap;
    }
};
