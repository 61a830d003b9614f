/*
 * Holds two one-dimensional mappings, one per axis, each owned through unique_ptr and deep-copied
 * with Clone. SetKinds swaps an axis between linear and logarithmic. FitRect sets both axes so a
 * world rectangle fits the screen rectangle with equal scale. ZoomAbout scales both ratios while
 * keeping the world point under a screen point fixed.
 */
#include "fe/gdi/MapFunc2.h"

#include <cmath>

#include "fe/gdi/MapLenear.h"
#include "fe/gdi/MapLog10.h"

namespace fe::gdi {

namespace {

// Any kind other than kLogAxis gives a linear mapping.
std::unique_ptr<MapFunc> NewMapping(int kind)
{
    if (kind == MapFunc2::kLogAxis) {
        return std::make_unique<MapLog10>();
    }
    return std::make_unique<MapLenear>();
}

double Aspect(double width, double height)
{
    // A zero or negative height gives aspect 0.
    return height > 0 ? width / height : 0.0;
}

// A span of the given half length about `centre`, running the way `like` runs.
Span CentredSpan(double centre, double half, const Span& like)
{
    // The result keeps the direction of like, so a descending world axis still maps descending.
    if (like.hi - like.lo >= 0) {
        return {centre - half, centre + half};
    }
    return {centre + half, centre - half};
}

}  // namespace

MapFunc2::MapFunc2() : m_x(NewMapping(MapFunc2::kLinearAxis)), m_y(NewMapping(MapFunc2::kLinearAxis)) {}

MapFunc2::MapFunc2(const MapFunc2& other) : m_x(other.m_x->Clone()), m_y(other.m_y->Clone()) {}

MapFunc2& MapFunc2::operator=(const MapFunc2& other)
{
    if (this != &other) {
        m_x = other.m_x->Clone();
        m_y = other.m_y->Clone();
    }
    return *this;
}

void MapFunc2::Reset()
{
    m_x = NewMapping(MapFunc2::kLinearAxis);
    m_y = NewMapping(MapFunc2::kLinearAxis);
}

void MapFunc2::SetKinds(int xKind, int yKind)
{
    // An unknown kind leaves that axis alone. A valid kind replaces it with a fresh identity
    // mapping, which loses its ratio and offset.
    if (xKind == kLinearAxis || xKind == kLogAxis) {
        m_x = NewMapping(xKind);
    }
    if (yKind == kLinearAxis || yKind == kLogAxis) {
        m_y = NewMapping(yKind);
    }
}

void MapFunc2::FitRect(const Rect2& world, const Rect2& screen)
{
    const Span worldX = world.XSpan();
    const Span worldY = world.YSpan();
    const double screenAspect = Aspect(screen.XSpan().Length(), screen.YSpan().Length());
    const double worldAspect = Aspect(worldX.Length(), worldY.Length());
    Span fitX = worldX;
    Span fitY = worldY;
    // The shorter world span is widened about its centre. With world 100 by 50 (aspect 2) and
    // screen 200 by 200 (aspect 1), half = 50*2/1/2 = 50, so Y becomes centre±50 and both axes
    // cover 100 over 200 pixels.
    if (screenAspect < worldAspect) {
        const double half = worldY.Length() * worldAspect / screenAspect / 2;
        fitY = CentredSpan((world.y0 + world.y1) / 2, half, worldY);
    } else {
        const double half = worldX.Length() / worldAspect * screenAspect / 2;
        fitX = CentredSpan((world.x0 + world.x1) / 2, half, worldX);
    }
    m_x->Set(fitX, screen.XSpan());
    m_y->Set(fitY, screen.YSpan());
}

void MapFunc2::ZoomAbout(double factor, const Point2& screen)
{
    // The world point is read before the ratios change. Anchor then moves each offset so that
    // point maps back to the same screen position.
    const Point2 world = Rmap(screen);
    m_x->SetRatio(m_x->Ratio() * factor);
    m_y->SetRatio(m_y->Ratio() * factor);
    m_x->Anchor(world.x, screen.x);
    m_y->Anchor(world.y, screen.y);
}

}  // namespace fe::gdi
