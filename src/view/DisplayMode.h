#pragma once

// What the main view shows. The numbers are the ones the view's modes have always had; nothing stores them.
enum class DisplayMode : int
{
    Overview = 0,    // the site overview on web tiles
    PictureMap = 1,  // a location map over its picture
    PlaneMap = 2,    // a location map over its picture in a plane zone
    TileMap = 3,     // a web location map, or the site location map, over tiles
};

// Whether the value is one of the modes above (a number cast from elsewhere may be none).
constexpr bool IsDisplayMode(DisplayMode mode)
{
    return mode >= DisplayMode::Overview && mode <= DisplayMode::TileMap;
}
