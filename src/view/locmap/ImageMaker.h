#pragma once

#include <QPen>
#include <functional>

#include "fe/geo/MapServer.h"
#include "fe/geo/ProxySettings.h"
#include "fe/geo/TileSite.h"
#include "model/AppSettings.h"
#include "model/MarkSetting.h"
#include "view/ViewGsi.h"
#include "view/ViewMap.h"

class Project;

namespace fe::img {
class Image;
}

namespace locmap {

// The palette of output pictures: red marks and numbers, white bases, pale yellow labels.
void UseOutputPalette(DrawLoc& drawer);

// How much smaller the furniture of a web map is drawn when its tile zoom lies one or two levels beyond the
// deepest zoom of its site (where the deepest tiles are enlarged): 2 × the levels, else 1.
int OverzoomFurnitureDivisor(int tileZoom, const fe::geo::TileSite& site);

// The work picture reduced smoothly into the target, fitted keeping its aspect and centred on white. A long
// reduction looks at `stop` between its bands and gives false once it stopped (the target then half drawn).
bool ReduceOntoWhite(fe::img::Image& target, const fe::img::Image& work, const std::function<bool()>& stop = {});

// Renders one location map of a project into a picture without a window: the background picture or the web
// tiles, the photo marks, the north arrow and the scale bar, cut to the map's output frame, turned upright
// when the frame is turned, and fitted into the target with white margins. The caller makes the target at
// the size it wants filled; a successful render fills all of it.
//
// Its map server asks the program's tile service for the tiles missing from the disk cache on the bulk
// queue, behind the view's, and - given a wait - waits for them with the window alive (TileWait) before it
// draws: the view's downloads go on meanwhile. Without a wait the missing tiles are asked for in the
// background and drawn as placeholders.
//
// A render works on a copy of the map, so the project's maps (transforms, orientation, label boxes of the
// view's hit tests) are never changed by it.
class ImageMaker
{
public:
    ImageMaker();
    ImageMaker(const ImageMaker&) = delete;
    ImageMaker& operator=(const ImageMaker&) = delete;
    virtual ~ImageMaker();

    // Keeps the template and puts it into both drawers at the factor 2.
    void SetMarkStyle(const MarkStyle& style);
    // Puts the kept template's Excel sizes into both drawers at the factor f = a × b (ApplyMarkTemplate),
    // with the size factor f / 1.5.
    void ApplyMarkStyleScaled(double a, double b);

    // A map of kind 0 or 1 over its background picture. False for another kind, an index outside the map
    // list, an output frame without width or height (the target untouched), a background picture that
    // cannot be read, or a working picture that cannot be made.
    bool RenderImageMap(fe::img::Image& target, const Project& project, int mapIndex, double scale);
    // A map of kind 2 to 4 over the tiles of site 0 to 2 of the maker's list. False for another kind, an
    // index outside the map list, a tile server that cannot be opened, or a box whose picture has no pixels
    // or more than a picture may hold.
    // A wait that is cancelled, during the wait for tiles or between the steps of the drawing, gives false too.
    bool RenderTileMap(fe::img::Image& target, const Project& project, int mapIndex, double scale,
                       fe::geo::TileWait* wait = nullptr);
    // Makes `tiles` at the Mercator pixel size of the {west, east, south, north} box at the zoom and draws
    // the site's tiles into it through the maker's map server. False for a box whose picture has no pixels
    // or more than a picture may hold (nothing allocated), a tile server that cannot be opened, or a wait
    // for the missing tiles that was cancelled. With a wait, the missing tiles are fetched first (a tile
    // still missing at the wait's time limit shows its placeholder); without one they are asked for in the
    // background and their places are grey RGB(192,192,192) or a placeholder. With a turn (radians) the
    // picture is made large enough to hold the box turned by it about its centre, which a turned output
    // frame shows, and is drawn about the same centre.
    bool DrawBoxTiles(fe::img::Image& tiles, const Rect2& box, int zoom, const fe::geo::TileSite& site,
                      fe::geo::TileWait* wait = nullptr, double turn = 0.0);
    // After DrawBoxTiles without a wait: true when tiles it lacked are on their way (asked for in the
    // background), so that a drawing made again once they arrive shows more.
    bool tilesComing = false;

    fe::gdi::Draw draw;  // a plain drawing context for users
    ViewMap viewMap;
    ViewGsi viewGsi;
    fe::img::Image background;  // the map's background picture during a picture render
    fe::geo::MapServer mapServer;
    // Defaults only (setting.bin is not read): the tile sites of TileSiteList.txt and the default tile cache
    // folder.
    AppSettings settings;
    fe::geo::TileSiteVector builtInSites;
    QPen whitePen{QColor(255, 255, 255), 7};
    QPen redPen{QColor(204, 0, 0), 3};
    fe::geo::ProxySettings proxy;  // no proxy until the caller reads the stored settings into it
    MarkStyle markStyle;
};

}  // namespace locmap
