/*
 * Holds a track of timed positions. It keeps the longitude/latitude bounds and, per plane zone, a
 * lazily built cache of projected points with their box. A mutex guards the cache, so const
 * methods can build and read it from several threads. Methods ending in Locked expect the caller
 * to hold that lock. Positions at a given moment come from linear interpolation between the two
 * neighbouring points.
 */
#include "model/LocusTrack.h"

#include <tuple>
#include <utility>

#include "fe/SegmentGeometry.h"
#include "fe/geo/PlaneRectConverter.h"

using fe::geo::GeoPoint;

namespace {

// Zones run from 1 to kZoneCount; the cache for zone z sits at index z - 1.
bool IsZone(int zone)
{
    return zone >= 1 && zone <= LocusTrack::kZoneCount;
}

// Tuples compare element by element, so an earlier day sorts first whatever its hour.
auto MomentKey(const fe::SimpleDate& d, const fe::SimpleTime& t)
{
    return std::make_tuple(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

Rect2 UnsetRect()
{
    return Rect2(kUnset, kUnset, kUnset, kUnset);
}

}  // namespace

// Only the source is locked; the new object gets its own fresh mutex, since a mutex cannot be
// copied.
LocusTrack::ZoneCaches::ZoneCaches(const ZoneCaches& other)
{
    const std::lock_guard guard(other.lock);
    zones = other.zones;
}

LocusTrack::ZoneCaches::ZoneCaches(ZoneCaches&& other) noexcept
{
    const std::lock_guard guard(other.lock);
    zones = std::move(other.zones);
}

LocusTrack::ZoneCaches& LocusTrack::ZoneCaches::operator=(const ZoneCaches& other)
{
    if (this != &other) {
        // scoped_lock takes both mutexes without deadlock whatever their order. The self-check
        // keeps it from locking one mutex twice.
        const std::scoped_lock guard(lock, other.lock);
        zones = other.zones;
    }
    return *this;
}

LocusTrack::ZoneCaches& LocusTrack::ZoneCaches::operator=(ZoneCaches&& other) noexcept
{
    if (this != &other) {
        const std::scoped_lock guard(lock, other.lock);
        zones = std::move(other.zones);
    }
    return *this;
}

void LocusTrack::Reset()
{
    points.clear();
    currentPoint = -1;
    box = UnsetRect();
    const std::lock_guard guard(m_zones.lock);
    m_zones.zones.clear();
    m_zones.zones.shrink_to_fit();
}

void LocusTrack::UpdateBounds()
{
    std::vector<Point2> lonLat;
    lonLat.reserve(points.size());
    for (const LocusPoint& point : points) {
        lonLat.emplace_back(point.position.longitude, point.position.latitude);
    }
    box = BoundingBoxOfPoints(lonLat);
}

const LocusTrack::ZoneCache* LocusTrack::ZoneLocked(int zone) const
{
    // The cache vector stays empty until the first BuildZoneXY, so any zone gives null before
    // then.
    const std::vector<ZoneCache>& zones = m_zones.zones;
    return IsZone(zone) && static_cast<size_t>(zone) <= zones.size() ? &zones[static_cast<size_t>(zone - 1)]
                                                                      : nullptr;
}

bool LocusTrack::HasZoneXYLocked(int zone) const
{
    const ZoneCache* cache = ZoneLocked(zone);
    // A cache counts as built only with one xy per point. A change in the point count makes it
    // stale.
    return cache && !cache->xy.empty() && cache->xy.size() == points.size();
}

bool LocusTrack::HasZoneXY(int zone) const
{
    const std::lock_guard guard(m_zones.lock);
    return HasZoneXYLocked(zone);
}

void LocusTrack::BuildZoneXY(int zone) const
{
    if (!IsZone(zone)) {
        return;
    }
    const std::lock_guard guard(m_zones.lock);
    std::vector<ZoneCache>& zones = m_zones.zones;
    // The first build sizes the vector for every zone at once, so ZoneLocked can index any valid
    // zone afterwards.
    if (zones.empty()) {
        zones.resize(kZoneCount);
    }
    ZoneCache& cache = zones[static_cast<size_t>(zone - 1)];
    // Rebuilding is skipped when the sizes already match. With no points this returns at once,
    // leaving the cache unbuilt.
    if (cache.xy.size() == points.size()) {
        return;
    }
    cache.xy.clear();
    fe::geo::PlaneRectConverter converter(zone);
    for (const LocusPoint& point : points) {
        cache.xy.push_back(converter.ToPlaneXY(point.position));
    }
    cache.box = BoundingBoxOfPoints(cache.xy);
}

Point2 LocusTrack::GetZoneXY(int pointIndex, int zone) const
{
    const std::lock_guard guard(m_zones.lock);
    const ZoneCache* cache = ZoneLocked(zone);
    if (!cache || pointIndex < 0 || pointIndex >= static_cast<int>(cache->xy.size())) {
        return {kUnset, kUnset};
    }
    return cache->xy[static_cast<size_t>(pointIndex)];
}

Rect2 LocusTrack::ZoneBox(int zone) const
{
    const std::lock_guard guard(m_zones.lock);
    const ZoneCache* cache = ZoneLocked(zone);
    return cache ? cache->box : UnsetRect();
}

bool LocusTrack::ZoneBoxIntersects(int zone, double x0, double x1, double y0, double y1) const
{
    const std::lock_guard guard(m_zones.lock);
    if (!HasZoneXYLocked(zone) || ZoneLocked(zone)->box.IsUnset())
        return false;
    // Both boxes are ordered first, so reversed bounds such as x0 > x1 still compare correctly.
    return BoxesOverlap(OrderedBox(ZoneLocked(zone)->box), OrderedBox(Rect2(x0, y0, x1, y1)));
}

int LocusTrack::IndexAtTime(const fe::SimpleDate& date, const fe::SimpleTime& time) const
{
    if (points.empty()) {
        return 0;
    }
    // Answers the index of the first point not earlier than the moment. A moment before the first
    // point gives -1, and so does one after the last when there are at least two points. With a
    // single point and a later moment the loop ends and gives 1. Example: points at 10:00 and
    // 10:05 with 10:02 give 1.
    const auto moment = MomentKey(date, time);
    if (moment < MomentKey(points.front().date, points.front().time)) {
        return -1;
    }
    if (points.size() >= 2 && moment > MomentKey(points.back().date, points.back().time)) {
        return -1;
    }
    for (size_t k = 0; k < points.size(); ++k) {
        if (!(MomentKey(points[k].date, points[k].time) < moment)) {
            return static_cast<int>(k);
        }
    }
    return static_cast<int>(points.size());
}

GeoPoint LocusTrack::PositionAtTime(const fe::SimpleDate& date, const fe::SimpleTime& time) const
{
    const GeoPoint none(kUnset, kUnset);
    if (points.empty()) {
        return none;
    }
    const int index = IndexAtTime(date, time);
    if (index < 0) {
        return none;
    }
    // The moment lies at or before the first point, or after a lone point, so that end point is
    // the answer.
    if (index == 0 || index == static_cast<int>(points.size())) {
        const LocusPoint& point = points[index == 0 ? 0 : points.size() - 1];
        return GeoPoint(point.position.longitude, point.position.latitude);
    }
    const LocusPoint& p = points[static_cast<size_t>(index - 1)];
    const LocusPoint& n = points[static_cast<size_t>(index)];
    // Both neighbours need positions, and their years must match the moment's.
    if (!p.position.HasPosition() || !n.position.HasPosition() || p.date.year != date.year ||
        n.date.year != date.year) {
        return none;
    }
    const double span = static_cast<double>(fe::SecondsBetween(p.date, p.time, n.date, n.time));
    const double elapsed = static_cast<double>(fe::SecondsBetween(p.date, p.time, date, time));
    // Zero span or elapsed beyond the span gives no position.
    if (span < elapsed || span <= 0.0) {
        return none;
    }
    // Example: a span of 300 s and 120 s elapsed give f = 0.4, a position 40% of the way from p to
    // n in both longitude and latitude.
    const double f = elapsed / span;
    return GeoPoint(p.position.longitude + (n.position.longitude - p.position.longitude) * f,
                    p.position.latitude + (n.position.latitude - p.position.latitude) * f);
}
