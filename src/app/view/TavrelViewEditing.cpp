// Left-button editing in the main view on web tiles: selecting photos by their marks, moving a photo's
// position, turning its direction, moving a placed photo's label, and moving, resizing and turning a web
// location map's output frame or the site map's box. A drag changes the view's draft of the records as the
// pointer moves (TavrelViewDrag.cpp); the release commits it as one change of the document, saved once.
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "app/doc/TavrelDoc.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewHost.h"
#include "fe/geo/PhotoFit.h"
#include "model/LocationMap.h"
#include "view/FrameEditing.h"
#include "view/MouseEditing.h"

namespace {

// Tolerance passed to both frame hit tests; the web frame and the site box are built in client
// pixels (PrepareWebFrame, SiteBoxOnScreen), so it is in client pixels too.
constexpr double kHandleTolerance = 5.0;
// Passed with the tolerance to frame::HitTest for the rotation handle of a web map's frame, in the
// same client pixels.
constexpr double kRotationHandleDistance = 32.0;

// Pointer coordinates are integers, so the conversion to doubles is exact.
Point2 ToPoint2(QPoint p)
{
    return Point2(p.x(), p.y());
}

}  // namespace

// Hit radius for marks in client pixels, larger than the drawn mark: a mark radius of 10 gives 13,
// so a press just outside the drawn circle still counts.
double CTavrelView::MarkRadius() const
{
    return m_gsi.style.markRadius * 1.3;
}

// Used twice in HitMarkKinds: as the search radius for marks and as the reach of the direction
// handle. An arrow length of 40 gives 44.
double CTavrelView::DirectionReach() const
{
    return m_gsi.style.arrowLength * 1.1;
}

// Gives -1 both when nothing is selected and when several photos are; callers read any negative id
// as "no single photo" and then offer no mark drags.
int CTavrelView::SingleSelectedPhoto() const
{
    const std::vector<std::int32_t> ids = m_document.GetProject().photos.SelectedIds();
    return ids.size() == 1 ? ids.front() : -1;
}

// Reads the shown records, so during a drag it gives the draft's position. Overview uses the
// photo's own latitude/longitude; a tile map reads the entry's x/y as longitude/latitude; picture
// and plane maps pass the entry through the fitted transform. std::lround rounds halves away from
// zero: 12.5 becomes 13.
std::optional<QPoint> CTavrelView::MarkClientPoint(int photoId) const
{
    const auto client = [](Point2 p) {
        return std::optional<QPoint>(QPoint(int(std::lround(p.x)), int(std::lround(p.y))));
    };
    if (m_display.mode == DisplayMode::Overview) {
        const PhotoRecord* photo = ShownPhotos().Find(photoId);
        if (!photo || !photo->position.HasPosition())
            return std::nullopt;
        return client(LatLongToPixel(photo->position, m_map.Zoom()));
    }
    const LocationMap* map = ShownMap();
    const PlacedPhoto* entry = map ? map->photos.FindByPhotoId(photoId) : nullptr;
    if (!entry || IsUnset(entry->x) || IsUnset(entry->y))
        return std::nullopt;
    if (m_display.mode == DisplayMode::TileMap)
        return client(LatLongToPixel(fe::geo::GeoPoint(entry->x, entry->y), m_map.Zoom()));
    if (!m_picture.transform)
        return std::nullopt;
    return client(m_transform.mapping.Map(Point2(entry->x, entry->y)));
}

// Reads the document's records, not the draft, and always converts them as longitude/latitude, so
// it serves the overview and web maps only (MapMarksNear sends picture maps elsewhere). Marks come
// in list order, not by distance, so front() is the first listed mark within the radius, not the
// nearest; the radius test is inclusive.
std::vector<CTavrelView::MarkAt> CTavrelView::MarksNear(QPoint pointer, double radius) const
{
    std::vector<MarkAt> marks;
    const Point2 p = ToPoint2(pointer);
    // Points with no position are skipped before projection.
    const auto consider = [&](int id, double lon, double lat) {
        const fe::geo::GeoPoint at(lon, lat);
        if (!at.HasPosition())
            return;
        const Point2 client = LatLongToPixel(at, m_map.Zoom());
        if (std::hypot(client.x - p.x, client.y - p.y) <= radius)
            marks.push_back({id, client});
    };
    if (m_display.mode == DisplayMode::Overview) {
        for (const PhotoRecord& photo : m_document.GetProject().photos.photos)
            consider(photo.id, photo.position.longitude, photo.position.latitude);
    } else if (const LocationMap* map = CurrentMap()) {
        for (const PlacedPhoto& entry : map->photos.entries)
            consider(entry.photoId, entry.x, entry.y);
    }
    return marks;
}

// The offset is mark minus pointer: mark at (100,50) and pointer at (97,52) give (3,-2). A drag
// adds it back to the pointer (MapStepOf on picture maps, UpdateDrag in the overview), so the mark
// keeps its place relative to the pointer instead of jumping under it.
void CTavrelView::KeepMark(const MarkAt& mark, QPoint pointer)
{
    m_edit.photoId = mark.photoId;
    m_edit.markPoint = mark.client;
    m_edit.offset = Point2(mark.client.x - pointer.x(), mark.client.y - pointer.y());
}

// Holds the first candidate, then lets the selected photo override it. With ids [7,3,5] and 5
// selected, 5 is held; if 5 were the twelfth candidate, 7 would stay held. Returns true for any
// non-empty list.
bool CTavrelView::KeepPreferred(const std::vector<MarkAt>& candidates, int selected, QPoint pointer)
{
    // With several marks under the pointer the selected photo's wins, when it is among the first ten.
    if (candidates.empty())
        return false;
    KeepMark(candidates.front(), pointer);
    if (candidates.size() >= 2) {
        // Only indices 0 to 9 are scanned, however many marks overlap.
        const size_t count = std::min<size_t>(candidates.size(), 10);
        for (size_t k = 0; k < count; ++k)
            if (candidates[k].photoId == selected) {
                m_edit.photoId = selected;
                m_edit.markPoint = candidates[k].client;
                // The offset of the mark actually held, so that it does not jump at the first move.
                m_edit.offset =
                    Point2(candidates[k].client.x - pointer.x(), candidates[k].client.y - pointer.y());
            }
    }
    return true;
}

// Reads the document, not the draft. On a map the photo record's direction wins, and the entry's
// direction is used only when the record is missing; with no entry on the current map the result
// is kUnset.
double CTavrelView::KeptDirection() const
{
    const Project& project = m_document.GetProject();
    if (m_display.mode == DisplayMode::Overview) {
        const PhotoRecord* photo = project.photos.Find(m_edit.photoId);
        return photo ? photo->direction : kUnset;
    }
    const LocationMap* map = CurrentMap();
    const PlacedPhoto* entry = map ? map->photos.FindByPhotoId(m_edit.photoId) : nullptr;
    if (!entry)
        return kUnset;
    const PhotoRecord* photo = project.photos.Find(m_edit.photoId);
    return photo ? photo->direction : entry->direction;
}

// Tests in order: the selected photo's mark (position drag), its label box on a tile map drawn
// with label shapes, then its direction handle. Only the single selected photo can start a drag.
// It writes m_edit's photo, mark point and offset even when nothing is hit, which is why
// UpdateHover restores m_edit afterwards.
int CTavrelView::HitMarkKinds(QPoint pointer, bool hover)
{
    const int selected = SingleSelectedPhoto();
    if (selected < 0)
        return locmap::kDragNone;
    const std::vector<MarkAt> candidates = MarksNear(pointer, MarkRadius());
    // KeepPreferred is true for any non-empty list, so the test comes down to whether the held
    // mark is the selected photo; otherwise m_edit holds another photo until a later step
    // overwrites it.
    if (!candidates.empty() && KeepPreferred(candidates, selected, pointer) && m_edit.photoId == selected)
        return locmap::kDragPosition;
    if (m_display.mode == DisplayMode::TileMap && m_gsi.style.markKind == MarkStyle::kLabelShape) {
        if (const LocationMap* map = CurrentMap())
            for (const PlacedPhoto& entry : map->photos.entries)
                if (locmap::InLabelBox(m_gsi.LabelBox(entry.photoId), pointer.x(), pointer.y())) {
                    // The first entry whose label box holds the pointer decides: another photo's
                    // label ends the search with no label drag.
                    if (entry.photoId != selected)
                        break;
                    m_edit.photoId = selected;
                    return locmap::kDragLabel;
                }
    }
    // Among marks within the arrow's reach only the selected one is held and tested against its
    // direction handle; other photos' arrows are ignored.
    for (const MarkAt& mark : MarksNear(pointer, DirectionReach()))
        if (mark.photoId == selected) {
            KeepMark(mark, pointer);
            if (locmap::HitsDirectionHandle(mark.client, KeptDirection(), DirectionReach(),
                                            ToPoint2(pointer)))
                return locmap::kDragDirection;
            break;
        }
    (void)hover;
    return locmap::kDragNone;
}

// The box holds longitude in x and latitude in y, so the north-west corner is (x0, y1) and the
// south-east is (x1, y0). Projecting both at the current zoom gives the frame in client pixels,
// with the stored angle kept; StoreWebFrameBox converts back.
OutputFrame CTavrelView::PrepareWebFrame(const LocationMap& map) const
{
    const Point2 nw = LatLongToPixel(fe::geo::GeoPoint(map.box.x0, map.box.y1), m_map.Zoom());
    const Point2 se = LatLongToPixel(fe::geo::GeoPoint(map.box.x1, map.box.y0), m_map.Zoom());
    OutputFrame frame;
    locmap::frame::Set(frame, nw.x, se.x, nw.y, se.y);
    frame.angle = map.frame.angle;
    return frame;
}

// Screen y grows downward, so for an ordered box nw.y is less than se.y and the result is an
// ordered screen rectangle.
Rect2 CTavrelView::SiteBoxOnScreen(const LocationMap& siteMap) const
{
    const Point2 nw = LatLongToPixel(fe::geo::GeoPoint(siteMap.box.x0, siteMap.box.y1), m_map.Zoom());
    const Point2 se = LatLongToPixel(fe::geo::GeoPoint(siteMap.box.x1, siteMap.box.y0), m_map.Zoom());
    return Rect2(nw.x, nw.y, se.x, se.y);
}

// Only with map frames shown. A current map takes precedence over the site map, and a current map
// that is not a web map offers no frame drag. Moving the whole frame needs Shift. On a press (not
// a hover) a hit puts the screen-pixel frame into the draft, so the drag edits pixels and
// StoreWebFrameBox later turns them back into longitude/latitude.
int CTavrelView::HitFrameKinds(QPoint pointer, bool shift, bool hover)
{
    if (!m_display.Shows(ViewDisplay::kMapFrames))
        return locmap::kDragNone;
    int kind = locmap::kDragNone;
    if (const LocationMap* map = CurrentMap()) {
        if (!map->IsWebMap())
            return locmap::kDragNone;
        OutputFrame frame = PrepareWebFrame(*map);
        kind = locmap::frame::HitTest(frame, kHandleTolerance, kRotationHandleDistance, ToPoint2(pointer));
        // The hit test reports the rotation handle as a handle code; the rest of the drag code
        // works with kDragRotation.
        if (kind == locmap::kHandleRotate)
            kind = locmap::kDragRotation;
        if (kind == locmap::kDragWhole && !shift)
            kind = locmap::kDragNone;
        if (kind != locmap::kDragNone && !hover) {
            if (locmap::IsResizeDragKind(kind) || kind == locmap::kDragRotation) {
                // The rectangle at the press is kept in rectB before a resize or turn begins.
                frame.rectB = frame.rectA;
                frame.flag = 1;
            }
            // m_edit was reset at the press, so this first call copies the current map into a new
            // draft with siteMap false, then replaces its frame.
            EditDraftMap([&](LocationMap& m) { m.frame = frame; });
        }
    } else if (const LocationMap* siteMap = CurrentSiteMap()) {
        // The site box offers only edge and corner handles, no rotation; its draft is first made
        // by StepSiteMapDraft on the first move.
        kind = locmap::HitTestRectHandles(SiteBoxOnScreen(*siteMap), kHandleTolerance, ToPoint2(pointer));
        if (kind == locmap::kDragWhole && !shift)
            kind = locmap::kDragNone;
    }
    return kind;
}

// With 4 and 9 selected, Ctrl-clicking 2 gives [4,9,2], Ctrl-clicking 9 leaves [4,9], and a plain
// click on 2 gives [2]. Since add needs a real id, a Ctrl-click on no mark also clears the
// selection.
void CTavrelView::SelectPhotoOfMark(int photoId, bool add)
{
    // The photo alone, or (with Ctrl) after the photos selected before; a click on no mark (−1) selects
    // none. The lists, the ledger and the view itself follow the change's notice.
    std::vector<int> ids;
    if (add && photoId >= 0)
        for (const std::int32_t id : m_document.GetProject().photos.SelectedIds())
            ids.push_back(id);
    if (photoId >= 0 && std::find(ids.begin(), ids.end(), photoId) == ids.end())
        ids.push_back(photoId);
    (void)m_document.SelectPhotos(ids);
}

// Resets m_edit first so no draft or held mark from the previous press survives. Returns true when
// the press starts a drag or is used up by a selection or an overlap list, and false when it falls
// through to the track-point hit test.
bool CTavrelView::HitTestOnButtonDown(QPoint pointer, Qt::KeyboardModifiers modifiers)
{
    m_edit = EditState();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (SortLineMode()) {
        (void)HitTrackPoint(pointer);
        return false;
    }
    // Marks are not hit while the site-map dialog is showing.
    const bool marksLive = !m_display.dialogs.siteMap;
    const auto select = [&](int id) { SelectPhotoOfMark(id, ctrl); };
    // The host always gets the list, even when it is empty or has one id, so it is replaced at
    // each press. Only two or more marks stop the press before anything is selected.
    const auto overlap = [&]() {
        std::vector<int> ids;
        for (const MarkAt& mark : MarksNear(pointer, MarkRadius()))
            ids.push_back(mark.photoId);
        m_host.ShowOverlapCandidates(ids);
        return ids.size() >= 2;
    };
    if (m_display.mode == DisplayMode::Overview) {
        if (!m_display.Shows(ViewDisplay::kShotPhotos) || !marksLive) {
            (void)HitTrackPoint(pointer);
            return false;
        }
        // The drag kind is stored in m_edit for UpdateDrag and CommitDrag.
        if ((m_edit.kind = HitMarkKinds(pointer, false)) != locmap::kDragNone)
            return true;
        if (overlap())
            return true;
        const std::vector<MarkAt> marks = MarksNear(pointer, MarkRadius());
        // With no mark under the pointer the selection is cleared (-1) and the press goes on to
        // the track-point test.
        select(marks.empty() ? -1 : marks.front().photoId);
        if (marks.empty())
            (void)HitTrackPoint(pointer);
        return true;
    }
    if (m_display.mode == DisplayMode::Overview)
        return false;
    return HitTestOnMap(pointer, shift, marksLive, select);
}

// Both modes draw the map through the picture's fitted transform, and the three dispatchers below
// follow that split.
bool CTavrelView::ShowsPictureMap() const
{
    return m_display.mode == DisplayMode::PictureMap || m_display.mode == DisplayMode::PlaneMap;
}

std::vector<CTavrelView::MarkAt> CTavrelView::MapMarksNear(QPoint pointer, double radius) const
{
    return ShowsPictureMap() ? PictureMarksNear(pointer, radius) : MarksNear(pointer, radius);
}

int CTavrelView::HitMapMarkKinds(QPoint pointer, bool hover)
{
    return ShowsPictureMap() ? HitPictureMarkKinds(pointer) : HitMarkKinds(pointer, hover);
}

int CTavrelView::HitMapFrame(QPoint pointer, bool shift, bool hover)
{
    return ShowsPictureMap() ? HitPictureFrame(pointer, shift, hover) : HitFrameKinds(pointer, shift, hover);
}

// Picture maps need a fitted transform and ignore marksLive; web maps need marksLive. Both need
// map photos shown and a current map.
bool CTavrelView::MapMarksLive(bool marksLive) const
{
    // On a picture map the site-map dialog never shows: the view shows the site map while it does.
    const bool picture = ShowsPictureMap();
    return m_display.Shows(ViewDisplay::kMapPhotos) && CurrentMap() && (!picture || m_picture.transform) &&
           (picture || marksLive);
}

// Order: mark drags, the overlap list, frame handles, then (only when marks are live) selecting
// the first mark near the pointer, or a label, or nothing. The frame is tested even with marks
// hidden.
bool CTavrelView::HitTestOnMap(QPoint pointer, bool shift, bool marksLive,
                               const std::function<void(int)>& select)
{
    if (ShowsPictureMap() && (!CurrentMap() || !m_picture.transform))
        return false;
    const bool marks = MapMarksLive(marksLive);
    if (marks) {
        if ((m_edit.kind = HitMapMarkKinds(pointer, false)) != locmap::kDragNone)
            return true;
        std::vector<int> ids;
        for (const MarkAt& mark : MapMarksNear(pointer, MarkRadius()))
            ids.push_back(mark.photoId);
        m_host.ShowOverlapCandidates(ids);
        if (ids.size() >= 2)
            return true;
    }
    // A hit here on a press also seeds the draft frame (HitFrameKinds).
    if ((m_edit.kind = HitMapFrame(pointer, shift, false)) != locmap::kDragNone)
        return true;
    if (!marks) {
        (void)HitTrackPoint(pointer);
        return false;
    }
    const std::vector<MarkAt> near = MapMarksNear(pointer, MarkRadius());
    if (!near.empty()) {
        select(near.front().photoId);
        return true;
    }
    // The cast gives both branches the common base type, so the label boxes tested are those of
    // the drawer for this mode.
    SelectOrGrabLabel(pointer, ShowsPictureMap() ? static_cast<const locmap::DrawLoc&>(m_picture) : m_gsi,
                      select);
    return true;
}

// HitTestOnMap calls this only when MapMarksLive holds, and that requires a current map. A press
// on the selected photo's label starts a label drag; on another label it selects that photo; off
// every label it clears the selection and tries a track point.
void CTavrelView::SelectOrGrabLabel(QPoint pointer, const locmap::DrawLoc& drawer,
                                    const std::function<void(int)>& select)
{
    if (drawer.style.markKind == MarkStyle::kLabelShape)
        for (const PlacedPhoto& entry : CurrentMap()->photos.entries)
            if (locmap::InLabelBox(drawer.LabelBox(entry.photoId), pointer.x(), pointer.y())) {
                if (SingleSelectedPhoto() == entry.photoId) {
                    m_edit.photoId = entry.photoId;
                    m_edit.kind = locmap::kDragLabel;
                } else {
                    select(entry.photoId);
                }
                return;
            }
    select(-1);
    (void)HitTrackPoint(pointer);
}

// A move shifts the box by the longitude/latitude difference between pointer and previous pointer.
// A resize puts the dragged edges at the pointer's longitude/latitude, reverting when the
// tile-zoom limits refuse it, and then the aspect-keeping resize may replace it. The crossed-edge
// check then runs on the shown draft.
void CTavrelView::StepSiteMapDraft(QPoint pointer, QPoint previous)
{
    const Point2 p = ToPoint2(pointer);
    const int kind = m_edit.kind;
    const int zoom = m_map.Zoom();
    if (!CurrentSiteMap())
        return;
    const fe::geo::GeoPoint at = PixelToLatLong(zoom, p.x, p.y);
    const fe::geo::GeoPoint was = PixelToLatLong(zoom, previous.x(), previous.y());
    EditDraftMap([&](LocationMap& site) {
        Rect2& box = site.box;
        // The same kind range as a whole-frame move in StepMapDraft.
        if (kind >= locmap::kDragWhole && kind <= locmap::kDragEdgeLast) {
            const double dlon = at.longitude - was.longitude, dlat = at.latitude - was.latitude;
            box = Rect2(box.x0 + dlon, box.y0 + dlat, box.x1 + dlon, box.y1 + dlat);
            site.UpdateWebOutline();
            return;
        }
        if (!locmap::IsResizeDragKind(kind))
            return;
        const Rect2 before = box;
        // x0 is the west edge, x1 east, y1 north and y0 south, matching PrepareWebFrame.
        if (kind == locmap::kDragTopLeft || kind == locmap::kDragBottomLeft ||
            kind == locmap::kDragLeftMiddle)
            box.x0 = at.longitude;
        if (kind == locmap::kDragTopRight || kind == locmap::kDragBottomRight ||
            kind == locmap::kDragRightMiddle)
            box.x1 = at.longitude;
        if (kind == locmap::kDragTopLeft || kind == locmap::kDragTopRight || kind == locmap::kDragTopMiddle)
            box.y1 = at.latitude;
        if (kind == locmap::kDragBottomLeft || kind == locmap::kDragBottomRight ||
            kind == locmap::kDragBottomMiddle)
            box.y0 = at.latitude;
        if (!locmap::WebBoxWithinLimits(box, site.tileZoom))
            box = before;
        // The box keeps the site map's width:height of 0.7 on screen.
        Rect2 resized;
        // Computed on screen from the box as just edited. The screen corners are converted back
        // and ordered with min/max because screen y runs down while latitude runs up; if the
        // result breaks the limits, the edge-edited box is kept.
        if (locmap::ResizeRectKeepAspect(resized, kind, p.x, p.y, SiteBoxOnScreen(site), 0.7)) {
            const Rect2 kept = box;
            const fe::geo::GeoPoint a = PixelToLatLong(zoom, resized.x0, resized.y0);
            const fe::geo::GeoPoint b = PixelToLatLong(zoom, resized.x1, resized.y1);
            box = Rect2(std::min(a.longitude, b.longitude), std::min(a.latitude, b.latitude),
                        std::max(a.longitude, b.longitude), std::max(a.latitude, b.latitude));
            if (!locmap::WebBoxWithinLimits(box, site.tileZoom))
                box = kept;
        }
        site.UpdateWebOutline();
    });
    // Its draft is flagged siteMap, so ShownSiteMap returns the draft just edited.
    if (const LocationMap* siteMap = ShownSiteMap())
        ExchangeCrossedEdges(siteMap->box);
}

// Dragging the west edge past the east edge gives nw.x 300 and se.x 200: x0 and x1 are exchanged,
// and the kind is mirrored so the pointer continues with the east handle.
void CTavrelView::ExchangeCrossedEdges(const Rect2& box)
{
    // The site map's box, compared on screen: the west edge right of the east edge, or the north edge below
    // the south edge.
    const Point2 nw = LatLongToPixel(fe::geo::GeoPoint(box.x0, box.y1), m_map.Zoom());
    const Point2 se = LatLongToPixel(fe::geo::GeoPoint(box.x1, box.y0), m_map.Zoom());
    const bool horizontal = nw.x > se.x, vertical = nw.y > se.y;
    if (!horizontal && !vertical)
        return;
    EditDraftMap([&](LocationMap& map) {
        if (horizontal)
            std::swap(map.box.x0, map.box.x1);
        if (vertical)
            std::swap(map.box.y0, map.box.y1);
        map.UpdateWebOutline();
    });
    m_edit.kind = locmap::MirrorDragKind(m_edit.kind, horizontal, vertical);
}

// Settles a copy, so the frame being dragged keeps its own state. The min/max pixel corners give
// an ordered box even for a crossed rectangle; the top pixel row is north, so nw's latitude
// becomes y1.
void CTavrelView::StoreWebFrameBox(LocationMap& map) const
{
    OutputFrame settled = map.frame;
    locmap::frame::Settle(settled);
    const Rect2& a = settled.rectA;
    const fe::geo::GeoPoint nw = PixelToLatLong(m_map.Zoom(), std::min(a.x0, a.x1), std::min(a.y0, a.y1));
    const fe::geo::GeoPoint se = PixelToLatLong(m_map.Zoom(), std::max(a.x0, a.x1), std::max(a.y0, a.y1));
    map.box = Rect2(nw.longitude, se.latitude, se.longitude, nw.latitude);
}

// Only on a plain click (no drag kind) and only for a highlighted row whose map shows a callout.
// The change names Maps and that one map id, and the host is told before and after it.
void CTavrelView::CommitCalloutAnchor(QPoint pointer)
{
    // A click on the site map while its dialog shows puts the callout of the map of the grid's row there.
    if (!m_display.dialogs.siteMap || m_edit.kind != locmap::kDragNone)
        return;
    const int index = m_display.HighlightedSiteMapRow();
    const Project& project = m_document.GetProject();
    if (!project.maps.IsValidIndex(index) || !project.maps.maps[size_t(index)].showCallout)
        return;
    const fe::geo::GeoPoint at = PixelToLatLong(m_map.Zoom(), pointer.x(), pointer.y());
    const int mapId = project.maps.maps[size_t(index)].id;
    m_host.HoldCalloutAnchoring(true);
    (void)m_document.Change(ProjectNotice(ProjectChange::Maps, {}, {mapId}), [&](Project& p) {
        p.maps.maps[size_t(index)].calloutAnchor = fe::geo::GeoPoint(at.longitude, at.latitude);
        return true;
    });
    m_host.HoldCalloutAnchoring(false);
}

// A tile map appends longitude/latitude and a picture or plane map with a transform appends the
// map point; in any other case EditSortLine still runs but nothing is appended.
void CTavrelView::AppendSortLinePoint(QPoint pointer)
{
    const int zoom = m_map.Zoom();
    const DisplayMode mode = m_display.mode;
    const Point2 mapPoint =
        m_picture.transform ? m_transform.mapping.RmapXY(pointer.x(), pointer.y()) : Point2();
    const bool picture =
        (mode == DisplayMode::PictureMap || mode == DisplayMode::PlaneMap) && m_picture.transform;
    const fe::geo::GeoPoint at = PixelToLatLong(zoom, pointer.x(), pointer.y());
    EditSortLine([&](LocationMap& map) {
        if (mode == DisplayMode::TileMap)
            map.runtime.sortLineGeo.push_back(fe::geo::GeoPoint(at.longitude, at.latitude));
        else if (picture)
            map.runtime.sortLine.push_back(mapPoint);
    });
}

// Runs the press-time hit tests with hover set, so HitFrameKinds leaves the draft alone, and then
// restores m_edit because the mark tests write the held photo, mark point and offset. Only the
// kind is kept, for m_hoverKind and the cursor.
void CTavrelView::UpdateHover(QPoint pointer, Qt::KeyboardModifiers modifiers)
{
    if (SortLineMode()) {
        setCursor(LineModeCursor());
        return;
    }
    const EditState kept = m_edit;
    int kind = locmap::kDragNone;
    const bool marksLive = !m_display.dialogs.siteMap;
    if (m_display.mode == DisplayMode::Overview && m_display.Shows(ViewDisplay::kShotPhotos) && marksLive) {
        kind = HitMarkKinds(pointer, true);
    } else if (m_display.mode == DisplayMode::TileMap ||
               (ShowsPictureMap() && CurrentMap() && m_picture.transform)) {
        if (MapMarksLive(marksLive))
            kind = HitMapMarkKinds(pointer, true);
        if (kind == locmap::kDragNone)
            kind = HitMapFrame(pointer, modifiers & Qt::ShiftModifier, true);
    }
    m_edit = kept;
    m_hoverKind = kind;
    setCursor(CursorOfKind(kind));
}
