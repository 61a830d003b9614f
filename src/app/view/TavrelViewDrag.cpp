// A drag of the main view's left button and its release. The moves edit the view's own draft of the records
// the drag changes (a copy of the shown map, of the photo list); the render pass draws the draft in their
// place, so the drag shows at once while the document and everything that follows it stay still. The
// release writes the draft into the project as one change that names the photo and the maps it touched.
#include <algorithm>

#include "app/doc/TavrelDoc.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewHost.h"
#include "fe/geo/PlaneRectConverter.h"
#include "model/LocationMap.h"
#include "view/FrameEditing.h"
#include "view/MouseEditing.h"

const PhotoList& CTavrelView::ShownPhotos() const
{
    return m_edit.photos ? *m_edit.photos : m_document.GetProject().photos;
}

const LocationMap* CTavrelView::ShownMap() const
{
    const LocationMap* map = CurrentMap();
    return map && m_edit.map && !m_edit.siteMap ? &*m_edit.map : map;
}

const LocationMap* CTavrelView::ShownSiteMap() const
{
    const LocationMap* siteMap = CurrentSiteMap();
    return siteMap && m_edit.map && m_edit.siteMap ? &*m_edit.map : siteMap;
}

LocationMap* CTavrelView::DraftMap()
{
    if (!m_edit.map) {
        if (const LocationMap* map = CurrentMap()) {
            m_edit.map = *map;
            m_edit.siteMap = false;
        } else if (const LocationMap* siteMap = CurrentSiteMap()) {
            m_edit.map = *siteMap;
            m_edit.siteMap = true;
        }
    }
    return m_edit.map ? &*m_edit.map : nullptr;
}

PhotoRecord* CTavrelView::DraftPhoto(int photoId)
{
    if (!m_edit.photos)
        m_edit.photos = m_document.GetProject().photos;
    return m_edit.photos->Find(photoId);
}

void CTavrelView::EditDraftMap(const std::function<void(LocationMap&)>& edit)
{
    if (LocationMap* map = DraftMap())
        edit(*map);
}

CTavrelView::MapStep CTavrelView::MapStepOf(QPoint pointer, QPoint previous) const
{
    const Point2 p(pointer.x(), pointer.y());
    const Point2 moved(pointer.x() - previous.x(), pointer.y() - previous.y());
    MapStep step;
    step.pixels = p;
    if (ShowsPictureMap()) {
        // Picture pixels through the view's fitted transform; a held mark keeps its offset from the pointer.
        step.at = MapPointOf(pointer);
        step.moved = Point2(m_transform.mapping.X().RmapLength(moved.x), m_transform.mapping.Y().RmapLength(moved.y));
        step.entryAt = Point2(step.at.x + m_edit.offset.x, step.at.y + m_edit.offset.y);
        step.rotation = PictureTurnDegrees();
        const double ratio = m_transform.mapping.X().Ratio();
        step.labelMoved = Point2(step.moved.x * ratio, step.moved.y * ratio);
    } else {
        // The web map's frame in client pixels; a held mark goes to the pointer's latitude/longitude.
        const fe::geo::GeoPoint at = PixelToLatLong(m_map.Zoom(), p.x, p.y);
        step.at = p;
        step.moved = moved;
        step.entryAt = Point2(at.longitude, at.latitude);
        step.labelMoved = moved;
    }
    return step;
}

void CTavrelView::StepMapDraft(LocationMap& map, const MapStep& step, bool shift)
{
    const int kind = m_edit.kind;
    PlacedPhoto* entry = map.photos.FindByPhotoId(m_edit.photoId);
    Rect2& a = map.frame.rectA;
    if (kind >= locmap::kDragWhole && kind <= locmap::kDragEdgeLast) {
        a = Rect2(a.x0 + step.moved.x, a.y0 + step.moved.y, a.x1 + step.moved.x, a.y1 + step.moved.y);
    } else if (locmap::IsResizeDragKind(kind)) {
        (void)locmap::frame::MoveHandle(map.frame, kind, step.at);
    } else if (kind == locmap::kDragRotation) {
        locmap::frame::AimAt(map.frame, shift, step.at);
    } else if (kind == locmap::kDragPosition && entry) {
        entry->x = step.entryAt.x;
        entry->y = step.entryAt.y;
    } else if (kind == locmap::kDragDirection && entry) {
        entry->direction = locmap::DirectionTowards(m_edit.markPoint, step.pixels, step.rotation);
        entry->labelOffset = Point2();
    } else if (kind == locmap::kDragLabel && entry) {
        entry->labelOffset = entry->labelOffset + step.labelMoved;
    }
    if (locmap::IsResizeDragKind(kind) || kind == locmap::kDragRotation) {
        // A dragged edge that crossed the opposite one: the edges are exchanged and the pointer holds the
        // mirrored handle, so the rectangle stays ordered.
        const bool horizontal = a.x0 > a.x1, vertical = a.y0 > a.y1;
        if (horizontal)
            std::swap(a.x0, a.x1);
        if (vertical)
            std::swap(a.y0, a.y1);
        m_edit.kind = locmap::MirrorDragKind(m_edit.kind, horizontal, vertical);
    }
}

void CTavrelView::UpdateDrag(QPoint pointer, QPoint previous, bool shift)
{
    const int kind = m_edit.kind;
    if (m_display.mode == DisplayMode::Overview) {
        if (kind != locmap::kDragPosition && kind != locmap::kDragDirection)
            return;
        PhotoRecord* photo = DraftPhoto(m_edit.photoId);
        if (!photo)
            return;
        const Point2 p(pointer.x(), pointer.y());
        if (kind == locmap::kDragPosition) {
            const fe::geo::GeoPoint at = PixelToLatLong(m_map.Zoom(), p.x + m_edit.offset.x, p.y + m_edit.offset.y);
            photo->position = fe::geo::GeoPoint(at.longitude, at.latitude);
        } else {
            photo->direction = locmap::DirectionTowards(m_edit.markPoint, p);
        }
        return;
    }
    if (m_display.mode == DisplayMode::TileMap && !CurrentMap()) {
        StepSiteMapDraft(pointer, previous);
        return;
    }
    if (m_display.mode == DisplayMode::Overview || !CurrentMap() ||
        (ShowsPictureMap() && !m_picture.transform))
        return;
    const MapStep step = MapStepOf(pointer, previous);
    LocationMap* map = DraftMap();
    if (!map)
        return;
    const Rect2 before = map->box;
    StepMapDraft(*map, step, shift);
    if (ShowsPictureMap())
        return;
    // On a web map the box follows the frame (within the sizes its tile zoom can draw), and the photo's own
    // direction turns with its mark.
    if (locmap::IsFrameDragKind(kind)) {
        StoreWebFrameBox(*map);
        if (locmap::IsResizeDragKind(kind) && !locmap::WebBoxWithinLimits(map->box, map->tileZoom))
            map->box = before;
        if (kind == locmap::kDragRotation)
            map->frame.angle = locmap::WrapRadians(map->frame.angle);
    }
    if (kind == locmap::kDragDirection) {
        const PlacedPhoto* entry = map->photos.FindByPhotoId(m_edit.photoId);
        PhotoRecord* photo = entry ? DraftPhoto(m_edit.photoId) : nullptr;
        if (photo)
            photo->direction = entry->direction;
    }
}

ProjectChanges CTavrelView::DragChangeKinds(int kind)
{
    switch (kind) {
        case locmap::kDragNone:
            return {};
        case locmap::kDragPosition:
        case locmap::kDragDirection:
            return ProjectChange::Photos;  // the photo's own position or direction, and its entries
        case locmap::kDragLabel:
            return ProjectChange::PlacedPhotos;
        default:
            return locmap::IsFrameDragKind(kind) ? ProjectChanges(ProjectChange::Maps) : ProjectChanges();
    }
}

bool CTavrelView::ReleaseIsAStep(int kind) const
{
    if (m_display.mode == DisplayMode::Overview)
        return kind == locmap::kDragPosition || kind == locmap::kDragDirection;
    return CurrentMap() && (locmap::IsResizeDragKind(kind) || kind == locmap::kDragRotation);
}

void CTavrelView::SettleDraftFrame(const Rect2& boxBeforeRelease)
{
    LocationMap* map = m_display.mode != DisplayMode::Overview && !m_edit.siteMap ? DraftMap() : nullptr;
    if (!map)
        return;
    const int kind = m_edit.kind;
    if (locmap::IsResizeDragKind(kind)) {
        locmap::frame::Settle(map->frame);
        if (m_display.mode == DisplayMode::TileMap) {
            StoreWebFrameBox(*map);
            if (!locmap::WebBoxWithinLimits(map->box, map->tileZoom))
                map->box = boxBeforeRelease;
        }
    } else if (kind == locmap::kDragRotation) {
        map->frame.angle = locmap::WrapRadians(map->frame.angle);
    }
}

std::vector<int> CTavrelView::MapsTouchedBy(int kind) const
{
    // An entry, a label and a frame belong to the current map; a photo's own position or direction also
    // moves its entries on every other map that places it.
    std::vector<int> ids;
    if (const LocationMap* current = CurrentMap())
        ids.push_back(current->id);
    if (DragChangeKinds(kind) & ProjectChange::Photos)
        for (const LocationMap& map : m_document.GetProject().maps.maps)
            if (map.photos.FindByPhotoId(m_edit.photoId) &&
                std::find(ids.begin(), ids.end(), map.id) == ids.end())
                ids.push_back(map.id);
    return ids;
}

void CTavrelView::WriteDraft(Project& project, int mapIndex) const
{
    const int kind = m_edit.kind;
    const int id = m_edit.photoId;
    PhotoRecord* photo = id >= 0 ? project.photos.Find(id) : nullptr;
    if (m_display.mode == DisplayMode::Overview) {
        const PhotoRecord* drafted = m_edit.photos ? m_edit.photos->Find(id) : nullptr;
        if (photo && drafted) {
            photo->position = drafted->position;
            photo->direction = drafted->direction;
        }
        return;
    }
    if (!m_edit.map)
        return;
    const LocationMap& draft = *m_edit.map;
    if (m_edit.siteMap) {
        if (project.siteMaps.Count() > 0) {
            LocationMap& siteMap = project.siteMaps.maps.front();
            siteMap.box = draft.box;
            siteMap.UpdateWebOutline();
        }
        return;
    }
    if (!project.maps.IsValidIndex(mapIndex))
        return;
    LocationMap& map = project.maps.maps[size_t(mapIndex)];
    if (locmap::IsFrameDragKind(kind)) {
        map.frame = draft.frame;
        map.box = draft.box;
        if (m_display.mode == DisplayMode::TileMap)
            map.UpdateWebOutline();
        else
            map.UpdatePlaneOutline();
        // The callout follows the map's north edge; set before the one save.
        if ((m_display.mode == DisplayMode::PlaneMap || m_display.mode == DisplayMode::TileMap) &&
            map.showCallout && map.outline.size() >= 2)
            (void)map.SetCalloutAnchorFromOutline();
        return;
    }
    PlacedPhoto* entry = map.photos.FindByPhotoId(id);
    const PlacedPhoto* drafted = draft.photos.FindByPhotoId(id);
    if (!entry || !drafted)
        return;
    entry->x = drafted->x;
    entry->y = drafted->y;
    entry->direction = drafted->direction;
    entry->labelOffset = drafted->labelOffset;
    if (!photo)
        return;
    if (kind == locmap::kDragDirection && m_display.mode != DisplayMode::PictureMap) {
        photo->direction = entry->direction;
    } else if (kind == locmap::kDragPosition && m_display.mode == DisplayMode::TileMap) {
        photo->position = fe::geo::GeoPoint(entry->x, entry->y);
    } else if (kind == locmap::kDragPosition && m_display.mode == DisplayMode::PlaneMap &&
               map.HasPlaneZone()) {
        // The map point through the registration into the plane zone, then latitude/longitude.
        fe::geo::GeoPoint position;
        fe::geo::PlaneRectConverter(map.zone).ToGeoPoint(position,
                                                         m_transform.forward.Map(Point2(entry->x, entry->y)));
        photo->position = fe::geo::GeoPoint(position.longitude, position.latitude);
    }
}

bool CTavrelView::CommitDrag(QPoint pointer, bool shift)
{
    const int kind = m_edit.kind;
    if (!IsDisplayMode(m_display.mode))
        return false;
    if (m_display.mode == DisplayMode::TileMap && !CurrentMap() &&
        (!CurrentSiteMap() || kind == locmap::kDragNone)) {
        CommitCalloutAnchor(pointer);
        return false;
    }
    if ((m_display.mode == DisplayMode::PictureMap || m_display.mode == DisplayMode::PlaneMap) &&
        (!CurrentMap() || !m_picture.transform))
        return false;
    if (m_display.mode == DisplayMode::Overview && !ReleaseIsAStep(kind))
        return false;
    const bool siteMap = m_display.mode == DisplayMode::TileMap && !CurrentMap();
    const ProjectChanges kinds = siteMap ? ProjectChanges(ProjectChange::SiteMaps) : DragChangeKinds(kind);
    if (!kinds)
        return false;  // a click that moved nothing changes nothing
    const LocationMap* shown = m_display.mode == DisplayMode::Overview ? nullptr
                               : siteMap                               ? ShownSiteMap()
                                                                       : ShownMap();
    const Rect2 boxBeforeRelease = shown ? shown->box : Rect2();
    if (ReleaseIsAStep(kind))
        UpdateDrag(pointer, pointer, shift);
    SettleDraftFrame(boxBeforeRelease);
    const bool mark = kind == locmap::kDragPosition || kind == locmap::kDragDirection || kind == locmap::kDragLabel;
    const ProjectNotice notice(kinds, mark ? std::vector<int>{m_edit.photoId} : std::vector<int>(),
                               siteMap ? std::vector<int>() : MapsTouchedBy(kind));
    const int mapIndex = CurrentMapIndex();
    (void)m_document.Change(notice, [&](Project& project) {
        WriteDraft(project, mapIndex);
        return true;
    });
    return true;
}

void CTavrelView::FinishLeftDrag(QPoint pointer, Qt::KeyboardModifiers modifiers)
{
    m_mouse.Release(0);
    if (SortLineMode()) {
        if (m_display.mode == DisplayMode::TileMap || m_display.mode == DisplayMode::PictureMap ||
            m_display.mode == DisplayMode::PlaneMap)
            AppendSortLinePoint(pointer);
    } else {
        (void)CommitDrag(pointer, modifiers & Qt::ShiftModifier);
    }
    // The draft is written or refused: from here the records are drawn again. The lists and the
    // photo-properties dialog follow the change's notice.
    m_edit = EditState();
    m_picture.smooth = 1;
    RenderAndUpdate();
    unsetCursor();
}
