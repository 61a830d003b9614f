// Which map the main view shows and at which scale: selecting and fitting maps, zoom by keys and wheel,
// middle-button panning, the status-bar coordinates and the pixel <-> latitude/longitude conversions.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "app/doc/TavrelDoc.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewHost.h"
#include "fe/geo/PhotoFit.h"
#include "model/AppSettings.h"
#include "view/MouseEditing.h"

namespace {

// The wheel steps tile zoom up to this level and no further; a map that already sits above it is
// pulled back to it by the next wheel-in (ZoomByWheel).
constexpr int kMaxZoom = 20;
constexpr double kWheelFactor = 1.1;
// Picture maps scale by 1.1 per wheel notch inward and by 0.90909… outward, which is 1/1.1, so one
// notch in and one notch out bring the picture back to the same scale.
constexpr double kWheelFactorOut = 0.9090909090909091;

// The longitude/latitude box of points; all four unset for none.
Rect2 BoundsOfGeoPoints(const std::vector<fe::geo::GeoPoint>& points)
{
    // Each point becomes a plain (x = longitude, y = latitude) pair so the generic box helper
    // applies; points at (135.1, 34.6) and (135.3, 34.7) give x 135.1..135.3 and y 34.6..34.7.
    std::vector<Point2> plain;
    plain.reserve(points.size());
    for (const fe::geo::GeoPoint& p : points)
        plain.emplace_back(p.longitude, p.latitude);
    return BoundingBoxOfPoints(plain);
}

}  // namespace

// Returns the address of the project's map at the index CurrentMapIndex finds, or null when no map
// is shown or its id is no longer in the list.
const LocationMap* CTavrelView::CurrentMap() const
{
    const int index = CurrentMapIndex();
    return index < 0 ? nullptr : &m_document.GetProject().maps.maps[size_t(index)];
}

// The view remembers its map by id, not by position, so inserting or removing other maps does not
// change which map it shows; a linear search turns the id into an index. With ids 4, 7, 9 and
// mapId 7 the result is 1; a negative mapId or an id not found gives -1.
int CTavrelView::CurrentMapIndex() const
{
    if (m_display.mapId < 0)
        return -1;
    const LocationMapList& maps = m_document.GetProject().maps;
    for (int k = 0; k < maps.Count(); ++k)
        if (maps.maps[size_t(k)].id == m_display.mapId)
            return k;
    return -1;
}

// The siteMap flag only says that a site map is shown; the map returned is always the first one in
// siteMaps, and null when that list is empty.
const LocationMap* CTavrelView::CurrentSiteMap() const
{
    if (!m_display.siteMap)
        return nullptr;
    const LocationMapList& siteMaps = m_document.GetProject().siteMaps;
    return siteMaps.Count() > 0 ? &siteMaps.maps.front() : nullptr;
}

void CTavrelView::ClearCurrentMaps()
{
    m_display.mapId = -1;
    m_display.siteMap = false;
    m_background.Release();
    // The drawer never keeps pointing at the transform of a map that is no longer shown.
    m_picture.transform = nullptr;
}

void CTavrelView::SetMode(DisplayMode mode)
{
    m_display.mode = mode;
}

// Index -1 goes back to the overview, an index past the end clears the selection and returns
// false, and any other index shows that map in the mode its kind calls for. Leaving a plane or
// tile map for the overview centres the overview on the outline of the map being left.
bool CTavrelView::SelectLocationMap(int index)
{
    Rect2 returnBox;
    // returnBox stays unset unless the call goes back to the overview from a PlaneMap or TileMap,
    // and it is read only after ClearCurrentMaps has dropped the map.
    returnBox.Unset();
    const LocationMap* leaving = CurrentMap();
    if (leaving && index < 0 &&
        (m_display.mode == DisplayMode::PlaneMap || m_display.mode == DisplayMode::TileMap))
        returnBox = BoundsOfGeoPoints(leaving->outline);
    // The mode from before the change decides below whether the overlap candidates are cleared.
    const DisplayMode oldMode = m_display.mode;
    ClearCurrentMaps();
    // An out-of-range index leaves nothing selected; the host is still told about the display
    // before false is returned.
    if (index >= m_document.GetProject().maps.Count()) {
        AnnounceDisplay();
        return false;
    }
    // A map whose kind matches none of the three branches keeps the mode that was already in
    // force.
    DisplayMode mode = m_display.mode;
    if (index < 0) {
        mode = DisplayMode::Overview;
    } else {
        const LocationMap& map = m_document.GetProject().maps.maps[size_t(index)];
        m_display.mapId = map.id;
        if (map.kind == LocationMap::kPicture)
            mode = DisplayMode::PictureMap;
        else if (map.kind == LocationMap::kRegisteredPicture)
            mode = DisplayMode::PlaneMap;
        else if (map.IsWebMap())
            mode = DisplayMode::TileMap;
        // The mode is stored before FitCurrentMap, because that method chooses between tile and
        // picture fitting from m_display.mode.
        m_display.mode = mode;
        if (mode == DisplayMode::TileMap)
            FitCurrentMap();
        // The drawer gets the transform only when the image loads and the fit succeeds; otherwise
        // m_picture.transform stays null from ClearCurrentMaps, and picture drawing, panning and
        // editing, which all check it, do nothing.
        if (map.IsPictureMap() && m_document.GetProject().LoadMapImage(m_background, index) &&
            FitPictureMap(map)) {
            m_picture.transform = &m_transform;
            m_picture.mapKind = map.kind;
        }
    }
    SetMode(mode);
    // Overlap candidates are cleared on every change except one that stays in the overview.
    if (mode != DisplayMode::Overview || oldMode != DisplayMode::Overview)
        m_host.ShowOverlapCandidates({});
    // ZoomToShowBox chooses the centre and zoom that fit the outline of the map being left into
    // the client area; the tile flag is raised after the centre and again after the zoom.
    if (mode == DisplayMode::Overview && !returnBox.IsUnset()) {
        fe::geo::GeoPoint centre;
        const int zoom = locmap::ZoomToShowBox(returnBox, m_client, centre);
        m_map.SetCenter(centre);
        RaiseTileFlag();
        m_map.SetZoom(zoom);
        RaiseTileFlag();
    }
    RequestRender();
    AnnounceDisplay();
    return true;
}

// Works only while the site-map dialog is open. Any valid row shows the first site map as a tile
// map fitted to its box; a negative row, or an empty list, returns to the overview.
bool CTavrelView::SelectSiteMap(int index)
{
    if (!m_display.dialogs.siteMap)
        return false;
    ClearCurrentMaps();
    if (index >= m_document.GetProject().siteMaps.Count()) {
        AnnounceDisplay();
        return false;
    }
    if (index >= 0 && m_document.GetProject().siteMaps.Count() > 0) {
        // The site-map dialog always shows the first site map, whichever row was asked for.
        m_display.siteMap = true;
        SetMode(DisplayMode::TileMap);
        FitCurrentMap();
    } else {
        SetMode(DisplayMode::Overview);
    }
    RequestRender();
    AnnounceDisplay();
    return true;
}

// In picture modes the transform is fitted again. In tile modes the view is centred on the map's
// box at its stored tileZoom, and the site map is used when no location map is shown.
void CTavrelView::FitCurrentMap()
{
    if (m_display.mode == DisplayMode::Overview)
        return;
    if (m_display.mode == DisplayMode::PictureMap || m_display.mode == DisplayMode::PlaneMap) {
        const LocationMap* map = CurrentMap();
        if (map && m_picture.transform && FitPictureMap(*map))
            RequestRender();
        return;
    }
    const LocationMap* map = CurrentMap();
    if (!map)
        map = CurrentSiteMap();
    if (!map)
        return;
    // A map that is not a web map borrows the tile site of kWebPhoto, while SetMapKind still
    // receives the map's own kind.
    const int kind = map->IsWebMap() ? map->kind : LocationMap::kWebPhoto;
    if (const fe::geo::TileSite* site = m_document.appSettings.TileSiteOfKind(kind))
        SetMapKind(map->kind, *site);
    m_map.SetCenter(fe::geo::MercatorCentre(map->box));
    RaiseTileFlag();
    m_map.SetZoom(map->tileZoom);
    // A frame that would reach under the zoom gauge but fits left of it is centred in that room instead,
    // so that the gauge covers none of its marks.
    const int room = m_map.ZoomGaugeBox(ClientWidth()).left() - 8;
    const double frameWidth = fe::geo::MercatorPixelSize(map->box, m_map.Zoom()).x;
    // With a 1000 px window and the gauge at 908, room is 900. A frame 850 px wide reaches (1000 +
    // 850) / 2 = 925 > 900 but fits in 900, so shift = 50; the view centre moves 50 px right, the
    // frame then spans 25..875 and is centred in 0..900.
    if ((ClientWidth() + frameWidth) / 2 > room && frameWidth <= room) {
        const double shift = (ClientWidth() - room) / 2.0;
        m_map.SetCenter(PixelToLatLong(m_map.Zoom(), ClientWidth() / 2.0 + shift, ClientHeight() / 2.0));
    }
    // Raised again, because the centre may have moved after the zoom was set.
    RaiseTileFlag();
}

// SelectLocationMap and FitCurrentMap use the result as the sign that the transform can be drawn
// with.
bool CTavrelView::FitPictureMap(const LocationMap& map)
{
    // The window's own size (the back buffer follows it only at the next render), with room along the
    // edges for the map's name, which stands outside the frame.
    return locmap::FitTransformToView(map, m_transform, ClientWidth(), ClientHeight(),
                                      m_picture.NameBandDepth() + 2);
}

// Only in the overview: the zoom and centre are fitted to the photo positions from index first to
// the last one. With 5 positions and first = 2, photos 2..4 are fitted; a first past the end, or a
// fit that fails, leaves the view unchanged.
void CTavrelView::FitToPhotos(int first)
{
    if (m_display.mode != DisplayMode::Overview || first < 0)
        return;
    const std::vector<fe::geo::GeoPoint> positions = m_document.GetProject().photos.Positions();
    if (size_t(first) >= positions.size())
        return;
    fe::geo::GeoPoint centre = m_map.Center();
    int zoom = m_map.Zoom();
    if (!fe::geo::FitZoomToPhotos(positions, centre, zoom, ClientWidth(), ClientHeight(), unsigned(first),
                                  unsigned(positions.size() - 1)))
        return;
    ShowOverviewAt(centre, zoom);
}

// Ignored outside the overview, so a late call cannot move a tile or picture map.
void CTavrelView::ShowOverviewAt(const fe::geo::GeoPoint& centre, int zoom)
{
    if (m_display.mode != DisplayMode::Overview)
        return;
    m_map.SetCenter(centre);
    RaiseTileFlag();
    m_map.SetZoom(zoom);
    RaiseTileFlag();
    RequestRender();
}

// False while m_startPending is set. The kind comes from the document's overviewKind, and the box
// is the latitude/longitude extent visible at the current zoom for the given aspect.
bool CTavrelView::GetVisibleLatLongBox(Rect2& box, int& kind, int& zoom, double aspect) const
{
    if (m_startPending)
        return false;
    kind = m_document.overviewKind;
    zoom = m_map.Zoom();
    return Geometry(zoom).VisibleLatLongBox(aspect, box);
}

// The zoom is a parameter rather than the map's current one, so a caller can convert for a zoom it
// is about to set.
fe::geo::GeoPoint CTavrelView::PixelToLatLong(int zoom, double x, double y) const
{
    return Geometry(zoom).PixelToLatLong(x, y);
}

Point2 CTavrelView::LatLongToPixel(const fe::geo::GeoPoint& point, int zoom) const
{
    return Geometry(zoom).LatLongToPixel(point);
}

// The menu key or Shift+F10 opens the same menu the right button gives; Up and Down step the zoom
// by one level, and every other key goes on to QWidget.
void CTavrelView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        ShowViewContextMenu();
        event->accept();
        return;
    }
    const int step = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    int zoom = m_map.Zoom();
    // The helper may clamp the zoom; SetZoom is called only when the value differs, and a redraw
    // happens only when the helper reports a change.
    const bool changed = locmap::StepZoomByKey(zoom, step);
    if (zoom != m_map.Zoom())
        m_map.SetZoom(zoom);
    if (changed) {
        RaiseTileFlag();
        RenderAndUpdate();
    }
    event->accept();
}

void CTavrelView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // Fine-grained wheels and touchpads send small steps: they are gathered into whole notches.
    m_wheelRest += event->angleDelta().y();
    // Qt counts 120 per standard notch. A touchpad sending 40, 40, 50 builds the rest to 40, 80
    // and 130, which gives one notch and leaves 10; -130 gives -1 notch by truncation toward zero
    // and leaves -10.
    const int notches = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    if (notches == 0)
        return;
    m_wheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
    QPoint pointer = event->position().toPoint();
    // A pointer outside the widget zooms about the centre of the view.
    if (!rect().contains(pointer))
        pointer = rect().center();
    ZoomByWheel(notches, pointer);
}

// Only the sign of delta counts: a picture map scales once about the pointer, and a tile map moves
// one zoom level, however many notches were gathered.
void CTavrelView::ZoomByWheel(int delta, QPoint pointer)
{
    if (delta == 0)
        return;
    if (m_display.mode == DisplayMode::PictureMap || m_display.mode == DisplayMode::PlaneMap) {
        if (!CurrentMap() || !m_picture.transform)
            return;
        m_transform.mapping.ZoomAbout(delta > 0 ? kWheelFactor : kWheelFactorOut,
                                      Point2(pointer.x(), pointer.y()));
    } else {
        const int zoom = m_map.Zoom();
        if (delta > 0 && zoom >= kMaxZoom) {
            if (zoom > kMaxZoom)
                m_map.SetZoom(kMaxZoom);
            return;
        }
        if (delta < 0 && zoom <= 0)
            return;
        const int newZoom = zoom + (delta > 0 ? 1 : -1);
        // The new centre keeps the point under the pointer at the same place on screen across the
        // change of zoom.
        const fe::geo::GeoPoint centre =
            locmap::CentreKeepingPointer(m_map.Center(), zoom, newZoom, m_client, pointer);
        m_map.SetZoom(newZoom);
        m_map.SetCenter(centre);
        RaiseTileFlag();
    }
    RenderAndUpdate();
}

// Buttons are tracked by index in m_mouse: 0 left, 1 middle, 2 right. A left press clears m_edit
// before hit testing, so no state from the last drag carries into the new one.
void CTavrelView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        m_mouse.Press(2, p.x(), p.y());
    if (event->button() == Qt::LeftButton) {
        m_mouse.Press(0, p.x(), p.y());
        m_edit = EditState();
        m_picture.smooth =
            (m_display.mode == DisplayMode::PictureMap || m_display.mode == DisplayMode::PlaneMap) ? 0 : 1;
        if (HitTestOnButtonDown(p, event->modifiers()))
            RequestRender();
    }
    if (event->button() == Qt::MiddleButton) {
        m_mouse.Press(1, p.x(), p.y());
        // Fast stretching while a picture moves.
        m_picture.smooth =
            (m_display.mode == DisplayMode::PictureMap || m_display.mode == DisplayMode::PlaneMap) ? 0 : 1;
    }
    event->accept();
}

// A left release ends a drag only when the press was tracked; a middle release ends panning,
// brings back smooth stretching and either redraws the picture or stores the overview extent in
// the document.
void CTavrelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_mouse.IsDown(0)) {
        FinishLeftDrag(event->position().toPoint(), event->modifiers());
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // One click, one menu: opened at the release, as the press never opens one here.
        m_mouse.Release(2);
        event->accept();
        ShowViewContextMenu();
        return;
    }
    if (event->button() == Qt::MiddleButton && m_mouse.IsDown(1)) {
        m_mouse.Release(1);
        m_picture.smooth = 1;
        if (m_display.mode == DisplayMode::PictureMap || m_display.mode == DisplayMode::PlaneMap) {
            RenderAndUpdate();
        } else if (m_display.mode == DisplayMode::Overview) {
            Rect2 box;
            if (Geometry(m_map.Zoom()).OverviewExtent(box))
                m_document.overviewBox = box;
        }
    }
    event->accept();
}

// A left drag with an edit kind updates the draft; hover is tested only while no button is down. A
// middle drag pans by the pointer's move since the last event, the tile map through DragBy and a
// picture through its mapping.
void CTavrelView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_mouse.Move(p.x(), p.y());
    if (m_mouse.IsDown(0) && m_edit.kind != locmap::kDragNone) {
        // The draft moved: the moves of one turn of the event loop are drawn once.
        UpdateDrag(p, m_mouse.At(0).previous, event->modifiers() & Qt::ShiftModifier);
        RequestRender();
    } else if (!m_mouse.IsDown(0) && !m_mouse.IsDown(1) && !m_mouse.IsDown(2))
        UpdateHover(p, event->modifiers());
    if (m_mouse.IsDown(1) && !m_mouse.IsDown(0)) {
        const QPoint delta = m_mouse.Delta(1);
        if (m_display.mode == DisplayMode::Overview || m_display.mode == DisplayMode::TileMap) {
            m_map.DragBy(Point2(delta.x(), delta.y()));
            RenderAndUpdate();
        } else if (CurrentMap() && m_picture.transform) {
            m_transform.mapping.X().Move(delta.x());
            m_transform.mapping.Y().Move(delta.y());
            RenderAndUpdate();
        }
    }
    ShowPointerCoordinates(p);
    event->accept();
}

void CTavrelView::leaveEvent(QEvent* event)
{
    // A drag that leaves the window ends as a release at the last point it reached, so nothing dragged
    // is lost and the records are committed whole.
    if (m_mouse.IsDown(0))
        FinishLeftDrag(m_mouse.At(0).current, Qt::NoModifier);
    // Every button is marked up on leaving, since a release outside the window would not reach
    // this view.
    m_mouse.ReleaseAll();
    QWidget::leaveEvent(event);
}

// The status bar shows latitude/longitude in the overview and on tile maps, the truncated picture
// pixel on picture maps, and plane coordinates with the zone on plane maps.
void CTavrelView::ShowPointerCoordinates(QPoint pointer)
{
    if (m_display.mode == DisplayMode::Overview || m_display.mode == DisplayMode::TileMap) {
        const fe::geo::GeoPoint at = PixelToLatLong(m_map.Zoom(), pointer.x(), pointer.y());
        // The map shown keeps its plane zone in the coordinate-system text, as on a change of mode.
        const LocationMap* map = CurrentMap();
        m_host.SetStatusLatLong(at.latitude, at.longitude, map ? map->zone : 0);
        return;
    }
    const LocationMap* map = CurrentMap();
    if (!map || !m_picture.transform)
        return;
    const Point2 picture = m_transform.mapping.RmapXY(pointer.x(), pointer.y());
    if (m_display.mode == DisplayMode::PictureMap) {
        m_host.SetStatusPixel(fe::geo::TruncToInt(picture.x), fe::geo::TruncToInt(picture.y));
        return;
    }
    const Point2 plane = m_transform.forward.Map(picture);
    m_host.SetStatusPlaneXY(map->zone, plane.y, plane.x);
}
