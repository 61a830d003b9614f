// Site location maps over web tiles: the site areas and the callouts of their maps.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "fe/PixelGeometry.h"
#include "model/LocationMap.h"
#include "model/LocationMapList.h"
#include "view/CalloutLayout.h"
#include "view/ViewGsi.h"

namespace locmap {
namespace {

// A callout's name is drawn no smaller than this part of its size before it is broken into lines.
constexpr double kSmallestCalloutScale = 0.6;

bool HasArea(const LocationMap& map)
{
    return map.showCallout && map.HasCoordinates() && map.outline.size() >= 4;
}

}  // namespace

void ViewGsi::DrawSiteMapAreas(const PhotoList& photos, const LocationMapList& siteMaps, int highlighted,
                               int zoom, bool showPhotos, bool showAreas)
{
    if (m_dc == nullptr)
        return;
    if (showAreas) {
        SelectNullBrush();
        for (int i = 0; i < siteMaps.Count(); ++i) {
            UseOverlayPen(i == highlighted ? 16 : 0);
            DrawSiteArea(siteMaps.maps[size_t(i)]);
        }
    }
    const auto areas = [&] {
        if (showAreas) {
            SelectNullBrush();
            UseOverlayPen(13);
            for (const LocationMap& map : siteMaps.maps)
                DrawSiteArea(map);
        }
    };
    if (showPhotos)
        DrawOverviewMarkLayers(OverviewItems(photos), ArrowLevelOfZoom(zoom), areas);
    else
        areas();
}

void ViewGsi::DrawSiteArea(const LocationMap& map)
{
    if (m_dc == nullptr || !HasArea(map))
        return;
    std::vector<QPoint> points;
    for (size_t k = 0; k < 4; ++k)
        points.push_back(ScreenPoint(map.outline[k]));
    DrawAreaEllipse(points);
}

void ViewGsi::DrawSiteMapCallouts(const LocationMapList& maps, int highlighted)
{
    (void)DrawMapCallouts(maps, 1, highlighted, 1.0);
}

std::vector<Rect2i> ViewGsi::DrawMapCallouts(const LocationMapList& maps, int k, int highlighted, double scale)
{
    std::vector<Rect2i> taken;
    for (int i = 0; i < maps.Count(); ++i)
        DrawMapCallout(maps.maps[size_t(i)], k, i == highlighted, scale, taken);
    return taken;
}

void ViewGsi::DrawMapCallout(const LocationMap& map, int k, bool highlighted, double scale)
{
    std::vector<Rect2i> taken;
    DrawMapCallout(map, k, highlighted, scale, taken);
}

void ViewGsi::DrawMapCallout(const LocationMap& map, int k, bool highlighted, double scale,
                             std::vector<Rect2i>& taken)
{
    if (m_dc == nullptr || !map.showCallout || !map.calloutAnchor.HasPosition() || !map.HasCoordinates() ||
        map.name.isEmpty())
        return;
    // A callout points at its place on the picture: a map whose anchor lies off the picture has none here.
    const int pictureWidth = k * viewport.width, pictureHeight = k * viewport.height;
    const QPoint p = viewport.ToScreen(map.calloutAnchor, k, scale);
    if (p.x() < 0 || p.y() < 0 || p.x() >= pictureWidth || p.y() >= pictureHeight)
        return;
    const QFont previousFont = m_dc->font();
    UseOverlayFont(3);
    QSize size;
    if (!MeasureText(map.name, size)) {
        m_dc->setFont(previousFont);
        return;
    }
    // A name wider than the picture leaves its box is drawn smaller, down to a floor, and broken into lines
    // below that, so that it prints whole. The box spans the name and 10k on either side, its edges on
    // columns 0 to k · width − 1.
    const int room = k * viewport.width - 20 * k - 1;
    if (size.width() > room) {
        QFont font = m_dc->font();
        const bool pixels = font.pixelSize() > 0;
        const double full = pixels ? font.pixelSize() : font.pointSizeF();
        double points = std::max(full * kSmallestCalloutScale, full * room / size.width());
        for (QSize smaller;; points = std::max(full * kSmallestCalloutScale, points * 0.95)) {
            if (pixels)
                font.setPixelSize(std::max(1, int(points)));
            else
                font.setPointSizeF(points);
            m_dc->setFont(font);
            if (!MeasureText(map.name, smaller))
                break;
            size = smaller;
            if (size.width() <= room || points <= full * kSmallestCalloutScale)
                break;
        }
    }
    const int lineHeight = size.height();
    const QStringList lines = BreakCalloutName(map.name, room, [this](const QString& text) {
        QSize extent;
        return MeasureText(text, extent) ? extent.width() : 0;
    });
    int widest = 0;
    for (const QString& line : lines) {
        QSize extent;
        if (MeasureText(line, extent))
            widest = std::max(widest, extent.width());
    }
    QPoint c = p;
    if (!map.outline.empty()) {
        // The centre of the outline's box in Web-Mercator pixels.
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const fe::geo::GeoPoint& point : map.outline) {
            const Point2 w = point.ToWorldPixel(viewport.zoom);
            x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
        }
        fe::geo::GeoPoint centre;
        centre.SetFromWorldPixel((x0 + x1) / 2, (y0 + y1) / 2, viewport.zoom);
        c = viewport.ToScreen(centre, k, scale);
    }
    CalloutLayout layout = LayOutCallout(p, c, widest, lineHeight, k, viewport.width, viewport.height);
    if (lines.size() > 1)
        GrowCallout(layout, p, lineHeight * int(lines.size() - 1), pictureHeight);
    // Where the picture has no room left clear of the others, the callout keeps its own place.
    (void)KeepCalloutClear(layout, p, taken, 2 * k, pictureWidth, pictureHeight);
    taken.push_back(layout.box);
    const std::uint32_t previousColor = m_textColor;
    const unsigned previousAlign = m_textAlign;
    const bool previousOpaque = m_opaque;
    SetTextColor(calloutColor);
    SetTextAlign(0);
    SetTransparentBackground();
    UseOverlayPen(13);
    DrawArrowLine(layout.target, p, 0.15 * PointDistance(layout.target, p));
    if (highlighted)
        UseOverlayBrush(16);
    else
        SelectWhiteBrush();
    DrawRect(layout.box.x0, layout.box.y0, layout.box.x1, layout.box.y1);
    for (qsizetype i = 0; i < lines.size(); ++i)
        TextAt(layout.textAt.x(), layout.textAt.y() + int(i) * lineHeight, lines[i]);
    m_textColor = previousColor;
    m_textAlign = previousAlign;
    m_opaque = previousOpaque;
    m_dc->setFont(previousFont);
    SelectNullPen();
    SelectNullBrush();
}

}  // namespace locmap
