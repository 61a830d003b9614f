// Left-button editing on picture maps (PictureMap, PlaneMap): the pointer is taken into map units (picture
// pixels) through the view's fitted transform, and the tolerances with it. Marks are moved and turned on the
// drag's draft of the map; on a map in a plane zone the release also gives the photo its new
// latitude/longitude or direction (TavrelViewDrag.cpp).
#include <cmath>

#include "app/doc/TavrelDoc.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewHost.h"
#include "model/LocationMap.h"
#include "view/FrameEditing.h"
#include "view/MouseEditing.h"

namespace {

// Tolerances are in screen pixels and are turned into map units through MapUnits, so hits need the
// same pointer distance at every scale.
constexpr double kHandleTolerance = 5.0;
constexpr double kRotationHandleDistance = 32.0;
// 180 / π.
constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

// The inverse of the fitted mapping: a client pixel becomes a point in picture pixels.
Point2 CTavrelView::MapPointOf(QPoint pointer) const
{
    return m_transform.mapping.RmapXY(pointer.x(), pointer.y());
}

Point2 CTavrelView::ClientCentreOnPicture() const
{
    if ((m_display.mode != DisplayMode::PictureMap && m_display.mode != DisplayMode::PlaneMap) ||
        !CurrentMap() || !m_picture.transform)
        return Point2();
    return m_transform.mapping.RmapXY(ClientWidth() / 2.0, ClientHeight() / 2.0);
}

double CTavrelView::PictureTurnDegrees() const
{
    // m_transform.value holds the picture's turn in radians.
    return m_transform.value * kDegreesPerRadian;
}

double CTavrelView::MapUnits(double pixels) const
{
    // The scale is read from the X axis alone, and the result can be negative, which is why
    // callers take its absolute value.
    return m_transform.mapping.X().RmapLength(pixels);
}

// The distance test runs in map units and is strict, so a mark exactly at the radius is missed;
// marks without a position are skipped, and each hit keeps its client position for later hit
// tests.
std::vector<CTavrelView::MarkAt> CTavrelView::PictureMarksNear(QPoint pointer, double pixels) const
{
    std::vector<MarkAt> marks;
    const LocationMap* map = CurrentMap();
    if (!map || !m_picture.transform)
        return marks;
    const Point2 at = MapPointOf(pointer);
    const double radius = std::abs(MapUnits(pixels));
    for (const PlacedPhoto& entry : map->photos.entries) {
        if (IsUnset(entry.x) || IsUnset(entry.y))
            continue;
        if (std::hypot(entry.x - at.x, entry.y - at.y) < radius)
            marks.push_back({entry.photoId, m_transform.mapping.Map(Point2(entry.x, entry.y))});
    }
    return marks;
}

// Three tests in order: dragging the selected mark's position, its label, then its direction
// handle. The first mark found is kept, but among the first ten found the selected photo wins;
// with candidates 12, 5 and photo 5 selected, 5 is kept and a position drag starts.
int CTavrelView::HitPictureMarkKinds(QPoint pointer)
{
    const int selected = SingleSelectedPhoto();
    const LocationMap* map = CurrentMap();
    if (selected < 0 || !map)
        return locmap::kDragNone;
    const Point2 at = MapPointOf(pointer);
    const auto keep = [&](const MarkAt& mark) {
        const PlacedPhoto* entry = map->photos.FindByPhotoId(mark.photoId);
        m_edit.photoId = mark.photoId;
        m_edit.markPoint = mark.client;
        // The grab offset keeps the mark where it is relative to the pointer, so it does not jump
        // onto the pointer when the drag begins.
        m_edit.offset = Point2(entry->x - at.x, entry->y - at.y);  // map units
    };
    const std::vector<MarkAt> candidates = PictureMarksNear(pointer, MarkRadius());
    if (!candidates.empty()) {
        keep(candidates.front());
        if (candidates.size() >= 2)
            for (size_t k = 0; k < std::min<size_t>(candidates.size(), 10); ++k)
                if (candidates[k].photoId == selected)
                    keep(candidates[k]);
        if (m_edit.photoId == selected)
            return locmap::kDragPosition;
    }
    if (m_picture.style.markKind == MarkStyle::kLabelShape)
        if (map->photos.FindByPhotoId(selected) &&
            locmap::InLabelBox(m_picture.LabelBox(selected), pointer.x(), pointer.y())) {
            m_edit.photoId = selected;
            return locmap::kDragLabel;
        }
    const PlacedPhoto* entry = map->photos.FindByPhotoId(selected);
    if (!entry || !m_document.GetProject().photos.Find(selected))
        return locmap::kDragNone;
    for (const MarkAt& mark : PictureMarksNear(pointer, DirectionReach()))
        if (mark.photoId == selected) {
            keep(mark);
            // The handle is tested on screen, so the picture's turn is taken off the direction; an
            // unset direction stays unset.
            const double turned =
                IsUnset(entry->direction) ? entry->direction : entry->direction - PictureTurnDegrees();
            if (locmap::HitsDirectionHandle(mark.client, turned, DirectionReach(),
                                            Point2(pointer.x(), pointer.y())))
                return locmap::kDragDirection;
            break;
        }
    return locmap::kDragNone;
}

// Dragging the whole frame needs Shift. A real press, not a hover, on a resize handle copies rectA
// into rectB on the draft and sets its flag before the drag starts.
int CTavrelView::HitPictureFrame(QPoint pointer, bool shift, bool hover)
{
    const LocationMap* map = CurrentMap();
    if (!m_display.Shows(ViewDisplay::kMapFrames) || !map)
        return locmap::kDragNone;
    int kind = locmap::frame::HitTest(map->frame, std::abs(MapUnits(kHandleTolerance)),
                                      std::abs(MapUnits(kRotationHandleDistance)), MapPointOf(pointer));
    if (kind == locmap::kHandleRotate)
        kind = locmap::kDragRotation;
    if (kind == locmap::kDragWhole && !shift)
        kind = locmap::kDragNone;
    if (!hover && locmap::IsResizeDragKind(kind))
        EditDraftMap([](LocationMap& m) {
            m.frame.rectB = m.frame.rectA;
            m.frame.flag = 1;
        });
    return kind;
}
