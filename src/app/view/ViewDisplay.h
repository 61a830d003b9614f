#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

    // 0 the site overview on web tiles, 1 a location map over its picture, 2 a location map over its
    // picture in a plane zone, 3 a web location map or the site location map over tiles.
    int mode = 0;
    std::int32_t mapId = -1;  // the location map shown, by id; -1 for none
    bool siteMap = false;     // the first site map is shown (mode 3, while its dialog shows)
    std::array<bool, kSwitchCount> on{true, true, true, true, true, true};
    int numberKind = 1;  // 0 the photo's place in the photo list, 1 the placed number text

    bool Shows(Switch which) const { return on[std::size_t(which)]; }
    // The same mode and map: the status bar, the photo pane's columns and the track dialog that follow the
    // map shown have nothing new to follow.
    bool ShowsSameMapAs(const ViewDisplay& other) const
    {
        return mode == other.mode && mapId == other.mapId && siteMap == other.siteMap;
    }
};
