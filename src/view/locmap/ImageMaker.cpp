#include "view/locmap/ImageMaker.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

#include "fe/geo/PhotoFit.h"
#include "fe/img/Image.h"
#include "fe/img/Rotate.h"
#include "model/LocationMap.h"
#include "model/Project.h"
#include "view/MarkTemplate.h"

namespace locmap {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
// The value a target is prefilled with before a picture render, so that the margins the fitted picture
// leaves can be told from its own pixels and turned white.
constexpr std::uint32_t kBlankMarker = 0x000001;
// The tile picture of a web map is drawn at the map's tile zoom before it is reduced; a box too large for
// that (a damaged project, or a huge box at zoom 18) is refused rather than downloading thousands of tiles
// into gigabytes of memory.
constexpr qint64 kMaxTilePicturePixels = 64'000'000;

// The integer size of a picture of `size` fitted into `box`, keeping its aspect.
QSize FittedSize(double width, double height, const QSize& box)
{
    const Point2 fitted = Point2(width, height).FitInto(Point2(box.width(), box.height()));
    return QSize(int(fitted.x), int(fitted.y));
}

// The rows of a picture drawn between two looks at a stop: a band of a large map picture takes a small part
// of a second even in a slow build, so that a cancel ends the drawing soon.
constexpr int kBandRows = 64;

// Reduces the part `source` of the work picture smoothly into the rectangle of the target. A reduction to
// half the height goes band by band, each band from its own rows of the work picture (so the pixels are the
// same as in one piece), looking at `stop` before each; false when it stopped.
bool StretchInto(fe::img::Image& target, const QRect& into, const QImage& work, const QRect& source,
                 const std::function<bool()>& stop = {})
{
    QPainter painter(&target.Picture());
    const bool halving = source.height() == 2 * into.height();
    const int band = halving ? kBandRows : into.height();
    for (int y = 0; y < into.height(); y += band) {
        if (stop && stop())
            return false;
        const int rows = std::min(band, into.height() - y);
        const QRect from = halving ? QRect(source.x(), source.y() + 2 * y, source.width(), 2 * rows) : source;
        painter.drawImage(into.topLeft() + QPoint(0, y),
                          work.copy(from).scaled(QSize(into.width(), rows), Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation));
    }
    return true;
}

// Stretches the whole source smoothly over the whole target band by band (each band clipped out of the same
// drawing, so the pixels are the same as in one piece), looking at `stop` before each; false when it stopped.
bool StretchInBands(fe::img::Image& source, fe::img::Image& target, const std::function<bool()>& stop)
{
    source.ReleaseDC();
    target.ReleaseDC();
    QPainter painter;
    if (source.Picture().isNull() || !painter.begin(&target.Picture()))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect whole = target.Picture().rect();
    for (int y = 0; y < whole.height(); y += 2 * kBandRows) {
        if (stop())
            return false;
        painter.setClipRect(QRect(0, y, whole.width(), std::min(2 * kBandRows, whole.height() - y)));
        painter.drawImage(whole, source.Picture());
    }
    return true;
}

const LocationMap* MapAt(const Project& project, int mapIndex)
{
    if (!project.maps.IsValidIndex(mapIndex))
        return nullptr;
    return &project.maps.maps[size_t(mapIndex)];
}

}  // namespace

void UseOutputPalette(DrawLoc& drawer)
{
    LocPalette& p = drawer.palette;
    p.light = 0xFFFFFF;
    p.mark = 0x0000FF;
    p.selectedMark = 0x0000FF;
    p.labelFill = 0xD9FDFF;
    p.selectedLabelFill = 0xFFFFFF;
    p.labelFrame = 0xAAAAAA;
    p.reserved1 = 0x777777;
    p.reserved2 = 0xF0B000;
    p.base = 0xFFFFFF;
    p.numberText = 0x0000FF;
    drawer.calloutColor = 204;
}

int OverzoomFurnitureDivisor(int tileZoom, const fe::geo::TileSite& site)
{
    const int levels = tileZoom - site.ZoomHigh();
    return levels == 1 || levels == 2 ? 2 * levels : 1;
}

ImageMaker::ImageMaker() : settings(AppSettings::Defaults())
{
    fe::geo::BuildBuiltInTileSites(builtInSites);
}

ImageMaker::~ImageMaker()
{
    background.Release();
    mapServer.Close();
}

void ImageMaker::SetMarkStyle(const MarkStyle& style)
{
    markStyle = style;
    ApplyMarkStyleScaled(2.0, 1.0);
}

void ImageMaker::ApplyMarkStyleScaled(double a, double b)
{
    // Output pictures scale the marks' size factor with the drawing: f / 1.5 at f = a × b.
    const double sizeFactor = a * b / 1.5;
    ApplyMarkTemplate(viewMap, markStyle, markStyle.excel, a, b, sizeFactor);
    ApplyMarkTemplate(viewGsi, markStyle, markStyle.excel, a, b, sizeFactor);
}

bool ImageMaker::RenderImageMap(fe::img::Image& target, const Project& project, int mapIndex, double scale)
{
    const LocationMap* stored = MapAt(project, mapIndex);
    if (stored == nullptr || target.IsNull())
        return false;
    const Rect2& frameRect = stored->frame.rectA;
    const double frameWidth = std::abs(frameRect.x1 - frameRect.x0);
    const double frameHeight = std::abs(frameRect.y1 - frameRect.y0);
    if (frameWidth == 0.0 || frameHeight == 0.0)
        return false;
    if (stored->kind != LocationMap::kPicture && stored->kind != LocationMap::kRegisteredPicture)
        return false;
    const QSize fitted = FittedSize(frameWidth, frameHeight, target.Picture().size());
    if (!project.LoadMapImage(background, mapIndex)) {
        background.Release();
        return false;
    }
    fe::img::Image work;
    if (!work.Create(2 * fitted.width(), 2 * fitted.height())) {
        background.Release();
        return false;
    }

    // The copy turns with its frame and gets a transform fitted to the work picture.
    LocationMap map(*stored);
    map.UseFrameOrientation();
    if (map.kind == LocationMap::kPicture) {
        map.transform.Reset(LocationMapTransform::kNone);
    } else {
        map.transform.Reset(LocationMapTransform::kPlane);
        map.MakeHelmertPair(map.transform.forward, map.transform.inverse);
        map.transform.value = map.NorthAngle();
    }
    const Rect2 frame(std::min(frameRect.x0, frameRect.x1), std::min(frameRect.y0, frameRect.y1),
                      std::max(frameRect.x0, frameRect.x1), std::max(frameRect.y0, frameRect.y1));
    map.transform.mapping.FitRect(frame, Rect2(0, 0, work.Width(), work.Height()));

    viewMap.transform = &map.transform;
    viewMap.style.SetScaled(2 * scale);
    UseOutputPalette(viewMap);
    ApplyMarkStyleScaled(2.0, scale);
    viewMap.SetupResources();
    if (map.frame.angle != 0.0)
        viewMap.SetRotatedTarget(map.frame.angle, &work, map.kind);
    else
        viewMap.ClearRotatedTarget();
    const bool began = viewMap.Begin(work.GetDC());
    if (began) {
        viewMap.DrawBackground(map, background.Picture());
        viewMap.DrawMapPhotos(map, project.photos);
        viewMap.DrawNorthArrow(2.0, map);
        viewMap.DrawScaleBar(2.0, map);
        viewMap.End();
    }
    viewMap.ClearRotatedTarget();
    viewMap.transform = nullptr;
    work.ReleaseDC();
    background.Release();
    if (!began)
        return false;

    // The work picture reduced into the target; the margins it leaves become white.
    target.ReleaseDC();
    target.Fill(kBlankMarker);
    const QSize t = target.Picture().size();
    const QSize g = FittedSize(work.Width(), work.Height(), t);
    if (g.width() == t.width()) {
        StretchInto(target, QRect(0, (t.height() - g.height()) / 2, t.width(), g.height()), work.Picture(),
                    QRect(0, 0, work.Width() - 1, work.Height()));
        FillBlankFromTop(target.Picture(), kWhite);
        FillBlankFromBottom(target.Picture(), kWhite);
    } else {
        StretchInto(target, QRect((t.width() - g.width()) / 2, 0, g.width(), t.height()), work.Picture(),
                    work.Picture().rect());
        FillBlankFromLeft(target.Picture(), kWhite);
        FillBlankFromRight(target.Picture(), kWhite);
    }
    return true;
}

bool ImageMaker::RenderTileMap(fe::img::Image& target, const Project& project, int mapIndex, double scale,
                               fe::geo::TileWait* wait)
{
    const LocationMap* stored = MapAt(project, mapIndex);
    if (stored == nullptr || target.IsNull() || !stored->IsWebMap())
        return false;
    const fe::geo::TileSite* tileSite = settings.TileSiteOfKind(stored->kind);
    if (!tileSite)
        return false;
    const fe::geo::TileSite& site = *tileSite;
    LocationMap map(*stored);
    const int zoom = map.tileZoom;

    fe::img::Image tiles;
    // A cancel is seen between the long steps of the drawing as well as during the wait for tiles.
    const auto cancelled = [wait] { return wait && wait->Cancelled(); };
    // A turned frame shows the map turned: the tiles cover all the frame reaches, so that the picture's
    // corners are map as well.
    const double turn = map.frame.angle;
    if (!DrawBoxTiles(tiles, map.box, zoom, site, wait, turn) || cancelled())
        return false;
    const Point2 framePixels = fe::geo::MercatorPixelSize(map.box, zoom);
    const QSizeF area(int(framePixels.x), int(framePixels.y));
    const QSize fitted = FittedSize(area.width(), area.height(), target.Picture().size());
    fe::img::Image work;
    if (!work.Create(2 * fitted.width(), 2 * fitted.height()))
        return false;
    const fe::geo::GeoPoint centre = fe::geo::MercatorCentre(map.box);

    const double m = double(work.Width()) / area.width();
    const int k = OverzoomFurnitureDivisor(zoom, site);
    // The north arrow points up the map; the turned drawer turns it with the tiles.
    map.UseMapOrientation();
    if (turn != 0.0) {
        RotateImageInto(tiles, turn, work, area);
        viewGsi.SetRotatedTarget(turn, &work);
    } else {
        viewGsi.ClearRotatedTarget();
        if (!StretchInBands(tiles, work, cancelled))
            return false;
    }
    tiles.Release();
    if (cancelled())
        return false;

    // Marks at twice the output sizes, then the north arrow and the scale bar, smaller over enlarged tiles.
    const auto pass = [&](double factor, auto&& drawing) {
        viewGsi.style.SetScaled(factor * scale);
        UseOutputPalette(viewGsi);
        ApplyMarkStyleScaled(factor, scale);
        viewGsi.SetupResources();
        if (!viewGsi.BeginAtZoom(work.GetDC(), zoom))
            return false;
        viewGsi.viewport.Set(zoom, centre, work.Width() / 2, work.Height() / 2);
        drawing();
        viewGsi.End();
        work.ReleaseDC();
        return true;
    };
    const bool drawn =
        pass(2.0, [&] { viewGsi.DrawRenderedMarks(m, map, project.photos); }) && pass(2.0 / k, [&] {
            viewGsi.DrawNorthArrow(m, map);
            viewGsi.DrawScaleBar(m, map, zoom);
        });
    viewGsi.ClearRotatedTarget();
    work.ReleaseDC();
    if (!drawn || cancelled())
        return false;

    return ReduceOntoWhite(target, work, cancelled);
}

bool ImageMaker::DrawBoxTiles(fe::img::Image& tiles, const Rect2& box, int zoom,
                              const fe::geo::TileSite& site, fe::geo::TileWait* wait, double turn)
{
    tilesComing = false;
    Point2 p = fe::geo::MercatorPixelSize(box, zoom);
    if (!(p.x >= 1.0 && p.y >= 1.0))
        return false;
    if (turn != 0.0 && std::isfinite(turn)) {
        // The box's rectangle turned about its centre lies inside this one; a pixel more on each side
        // keeps the nearest-pixel sampling of the turned corners inside the picture.
        const double c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
        const Point2 frame(int(p.x), int(p.y));
        p = Point2(std::ceil(frame.x * c + frame.y * s) + 2, std::ceil(frame.x * s + frame.y * c) + 2);
    }
    if (p.x * p.y > double(kMaxTilePicturePixels))
        return false;
    if (!tiles.Create(int(p.x), int(p.y)))
        return false;
    if (!wait)
        tiles.Fill(0xC0C0C0);
    fe::geo::TileServer& server = mapServer.Server();
    if (!server.Open(settings.tileCacheFolder, site, proxy))
        return false;
    server.SetMissingTiles(wait ? fe::geo::MissingTiles::Bulk : fe::geo::MissingTiles::Background);
    mapServer.SetCenter(fe::geo::MercatorCentre(box));
    mapServer.SetZoom(zoom);
    // The first drawing asks for what the disk cache lacks; with a wait, the picture is drawn again once
    // those tiles have come.
    (void)server.TakeAskedCount();
    mapServer.DrawTilesToImage(tiles);
    tilesComing = !wait && server.TakeAskedCount() > 0;
    bool drawn = true;
    if (wait && server.QueueSize() > 0) {
        drawn = server.FetchTiles({}, *wait) != fe::geo::TileWaitEnd::Cancelled;
        if (drawn)
            mapServer.DrawTilesToImage(tiles);
    }
    mapServer.Close();
    tiles.ReleaseDC();
    return drawn;
}

bool ReduceOntoWhite(fe::img::Image& target, const fe::img::Image& work, const std::function<bool()>& stop)
{
    target.ReleaseDC();
    target.Fill(kWhite);
    const QSize t = target.Picture().size();
    const QSize g = FittedSize(work.Width(), work.Height(), t);
    if (g.isEmpty())
        return true;
    const QRect into = g.width() == t.width() ? QRect(0, (t.height() - g.height()) / 2, t.width(), g.height())
                                              : QRect((t.width() - g.width()) / 2, 0, g.width(), t.height());
    return StretchInto(target, into, work.Picture(), work.Picture().rect(), stop);
}

}  // namespace locmap
