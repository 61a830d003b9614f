/*
 * Draws the vector layers over web map tiles, placing each geographic point through the shared
 * tile viewport. Overview passes and on-screen mark passes convert positions through per-pass
 * world-pixel caches keyed by the photo's or entry's index, and the cache is reset at the start of
 * each pass. Off-screen passes go through RenderedPoint at the render scale and turn with the
 * target instead. Mark items are gathered first and then handed to DrawLoc's layered drawing.
 * BeginAtZoom or Begin must set the painter first, because each draw method returns early without
 * one.
 */
#include "view/ViewGsi.h"

#include <QPainter>

#include "fe/img/Image.h"
#include "model/LocationMap.h"
#include "model/LocationMapList.h"
#include "model/PhotoRecord.h"
#include "view/PlacedMarks.h"

namespace locmap {

ViewGsi::ViewGsi()
{
    Reset();
}

void ViewGsi::Reset()
{
    DrawLoc::Reset();
    // The viewport is reset to 1 × 1 at zoom 1, centred on (0, 0), until its owner sets a real
    // one.
    zoomLevel = 10;
    viewport = fe::geo::TileViewport();
    viewport.zoom = 1;
    viewport.centre = fe::geo::GeoPoint(0, 0);
    viewport.width = 1;
    viewport.height = 1;
}

bool ViewGsi::BeginAtZoom(QPainter* dc, int zoom)
{
    zoomLevel = zoom;
    return Begin(dc);
}

QPoint ViewGsi::ScreenPoint(const fe::geo::GeoPoint& point) const
{
    return viewport.ToScreen(point, 1, 1.0);
}

QPoint ViewGsi::RenderedPoint(const fe::geo::GeoPoint& point, double scale) const
{
    return TurnedPoint(viewport.ToScreen(point, 2, scale));
}

int ViewGsi::ArrowLevelOfZoom(int zoom)
{
    // Zooms up to 12 give level 0, 13 and 14 give level 1, and 15 on gives level 2.
    return zoom <= 12 ? 0 : zoom <= 14 ? 1 : 2;
}

void ViewGsi::DrawOverview(const PhotoList& photos, const LocationMapList& maps, int zoom, bool showPhotos,
                           bool showMaps)
{
    if (m_dc == nullptr)
        return;
    // All halos are drawn before any outline line, so no halo covers a neighbouring map's line.
    if (showMaps) {
        for (const LocationMap& map : maps.maps)
            DrawMapOutlineHalo(map);
    }
    // The outlines are handed to the layer drawer as a callback, so it decides where they fall
    // among the mark layers. Without photos they are drawn at once.
    const auto outlines = [&] {
        if (showMaps) {
            for (const LocationMap& map : maps.maps)
                DrawMapOutline(map, zoom);
        }
    };
    if (!showPhotos) {
        outlines();
        return;
    }
    DrawOverviewMarkLayers(OverviewItems(photos), ArrowLevelOfZoom(zoom), outlines);
}

const std::vector<MarkItem>& ViewGsi::OverviewItems(const PhotoList& photos)
{
    // The photos taking part, numbered by their place in the list; their screen points kept from pass to
    // pass while the zoom stays. The list is the drawer's own, so that a pass over thousands of marks does
    // not take its memory afresh.
    std::vector<MarkItem>& items = m_overviewItems;
    items.clear();
    items.reserve(photos.photos.size());
    // The cache is keyed by list place k, so a reordered or resized list must reset it, which
    // Begin does with the new size.
    m_overviewPixels.Begin(photos.photos.size());
    for (size_t k = 0; k < photos.photos.size(); ++k) {
        const PhotoRecord& photo = photos.photos[k];
        if (!photo.HasPosition() || !IsDisplayed(photo))
            continue;
        MarkItem item;
        item.at = viewport.WorldPixelToScreen(m_overviewPixels.At(k, photo.position, viewport.zoom), 1, 1.0);
        item.arrowDirection = item.labelDirection = photo.direction;
        item.selected = SelectionOf(photo);
        // k + 1 makes the numbers 1-based; the first shown photo may still be numbered above 1
        // when earlier photos are skipped.
        item.number = PlaceText(k + 1);
        item.photoId = photo.id;
        items.push_back(std::move(item));
    }
    return items;
}

const QString& ViewGsi::PlaceText(size_t place)
{
    // Made once per place and shared by every pass after.
    while (m_placeTexts.size() <= place)
        m_placeTexts.push_back(QString::number(m_placeTexts.size()));
    return m_placeTexts[place];
}

std::vector<QPoint> ViewGsi::OutlinePoints(const LocationMap& map) const
{
    std::vector<QPoint> points;
    // Only the first four outline points are used; any further points are ignored.
    if (!map.HasCoordinates() || map.outline.size() < 4)
        return points;
    for (size_t k = 0; k < 4; ++k)
        points.push_back(ScreenPoint(map.outline[k]));
    return points;
}

void ViewGsi::DrawMapOutlineHalo(const LocationMap& map)
{
    const std::vector<QPoint> points = OutlinePoints(map);
    if (m_dc == nullptr || points.empty())
        return;
    SelectNullBrush();
    UseOverlayPen(0);
    DrawOutline(points);
}

void ViewGsi::DrawMapOutline(const LocationMap& map, int zoom)
{
    const std::vector<QPoint> points = OutlinePoints(map);
    if (m_dc == nullptr || points.empty())
        return;
    SelectNullBrush();
    UseOverlayPen(1);
    DrawOutline(points);
    // The name band appears only from zoom 14 on, and only for a named map.
    if (zoom <= 13 || map.name.isEmpty())
        return;
    // A registered picture's band runs along the edge from point 3 to point 0, with a trailing
    // space and argument 4. Other maps use the edge from point 1 to point 0 with argument 8.
    if (map.kind == LocationMap::kRegisteredPicture)
        DrawNameBand(points[3], points[0], map.name + QStringLiteral(" "), 4);
    else
        DrawNameBand(points[1], points[0], map.name, 8);
    // The pen and brush are reselected after the band, so later drawing starts from the outline
    // state.
    UseOverlayPen(1);
    SelectNullBrush();
}

std::vector<MarkItem> ViewGsi::CollectMarks(const LocationMap& map, const PhotoList& photos, bool rendered,
                                            double scale)
{
    const PlacedPhotoList& list = map.photos;
    std::vector<MarkItem> items;
    items.reserve(list.entries.size());
    // Only the screen pass resets and fills the placed-pixel cache; rendered passes bypass it.
    if (!rendered)
        m_placedPixels.Begin(list.entries.size());
    for (int k = 0; k < list.Count(); ++k) {
        const PlacedPhoto& entry = list.entries[size_t(k)];
        const PhotoRecord* photo = photos.Find(entry.photoId);
        // The entry's x and y are taken as longitude and latitude.
        const fe::geo::GeoPoint position(entry.x, entry.y);
        MarkItem item = PlacedMark(list, k, photo != nullptr, style.numberKind, photos);
        item.at = rendered ? RenderedPoint(position, scale)
                           : viewport.WorldPixelToScreen(
                                 m_placedPixels.At(size_t(k), position, viewport.zoom), 1, 1.0);
        // A placed photo without a position has no place on the map: it is neither marked nor led to.
        item.inMarks = item.hasRecord && position.HasPosition();
        item.selected = item.hasRecord ? SelectionOf(*photo) : 0;
        // A leader is drawn for an entry without its record too, as long as it has a position. A
        // hidden photo loses its leader.
        item.inLeaders = position.HasPosition() && (!item.hasRecord || IsDisplayed(*photo));
        // On web maps the photo's own direction counts; a placed photo without its record keeps its own.
        item.arrowDirection = item.labelDirection = item.hasRecord ? photo->direction : entry.direction;
        items.push_back(item);
    }
    return items;
}

void ViewGsi::DrawMapPhotos(const LocationMap& map, const PhotoList& photos)
{
    if (!showMarks || m_dc == nullptr)
        return;
    std::vector<MarkItem> items = CollectMarks(map, photos, false, 1.0);
    DrawMarkLayers(items, MarkPass());
}

void ViewGsi::DrawRenderedMarks(double scale, const LocationMap& map, const PhotoList& photos)
{
    if (!showMarks || m_dc == nullptr)
        return;
    std::vector<MarkItem> items = CollectMarks(map, photos, true, scale);
    MarkPass pass;
    // While the target is turned, arrows and labels are counter-turned by its angle.
    pass.arrowRotation = pass.labelRotation = rotated ? -targetAngle : 0.0;
    pass.selectedDiscBrush = kMarkSelected;
    DrawMarkLayers(items, pass);
}

void ViewGsi::DrawShotPositions(const PhotoList& photos)
{
    if (m_dc == nullptr)
        return;
    std::vector<QPoint> points;
    points.reserve(photos.photos.size());
    // Photos without a position are skipped, but the cache still spans the whole list because it
    // is keyed by list place.
    m_shotPixels.Begin(photos.photos.size());
    for (size_t k = 0; k < photos.photos.size(); ++k) {
        const PhotoRecord& photo = photos.photos[k];
        if (photo.HasPosition())
            points.push_back(
                viewport.WorldPixelToScreen(m_shotPixels.At(k, photo.position, viewport.zoom), 1, 1.0));
    }
    DrawShotDots(points);
}

}  // namespace locmap
