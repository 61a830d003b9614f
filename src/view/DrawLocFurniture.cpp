/*
 * Draws the map furniture onto the painter m_dc: name bands laid along an edge, the top-left title
 * box, the north symbol, the scale bar, the frame with its handles, arrow heads and area ellipses.
 * Each drawer returns early when there is no painter. It picks its pen, brush and font through the
 * base's Use/Select helpers and then calls the fe::gdi shape helpers, so whatever it leaves
 * selected carries into the next drawer. TitleBoxRect, NorthSymbolBox and NameBandDepth compute
 * the same boxes as their drawers, so callers can reserve room before anything is painted.
 */
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fe/gdi/LogFont.h"
#include "fe/gdi/Resource.h"
#include "fe/gdi/Shapes.h"
#include "fe/gdi/TextAt.h"
#include "view/DrawLoc.h"
#include "view/ScaleBar.h"

// Map furniture shared by the drawers: name bands, title box, north symbol and scale bar.

namespace locmap {

// Returns false when there is no painter or the text cannot be measured. The band is a quad
// running from start toward `toward`. Its length is text width + 10 and its depth is text height +
// 4, on the side given by the normal (-e.y, e.x).
bool DrawLoc::DrawNameBand(const QPoint& start, const QPoint& toward, const QString& text, int k)
{
    if (m_dc == nullptr)
        return false;
    UseOverlayFont(1);
    QSize size;
    if (!MeasureText(text, size))
        return false;
    const Point2 edge(toward.x() - start.x(), toward.y() - start.y());
    const Point2 e = edge.Unit();
    const Point2 n = Point2(-e.y, e.x).Scale(size.height() + 4);
    const double length = size.width() + 10;
    const auto pixel = [](const Point2& p) { return QPoint(int(p.x), int(p.y)); };
    const auto bandAt = [&](const Point2& from) {
        const Point2 to = from + e.Scale(length);
        return QPolygon({pixel(from), pixel(to), pixel(to + n), pixel(from + n)});
    };
    Point2 s(start.x(), start.y());
    const auto clear = [this](const QRect& band) {
        return std::none_of(keepClear.begin(), keepClear.end(), [&band](const QRect& r) { return band.intersects(r); });
    };
    // With keepClear rectangles present, the band slides along the edge in 4-pixel steps until its
    // bounding box meets none of them. It stops once its far end would pass `toward`. For example,
    // an edge of 100 and a text width of 40 give length 50 and room 50, so shifts 0, 4, …, 48 are
    // tried. If none is clear, or room is negative, the band stays at start.
    if (!keepClear.empty()) {
        const double room = std::hypot(edge.x, edge.y) - length;
        for (double shift = 0; shift <= room; shift += 4) {
            if (clear(bandAt(s + e.Scale(shift)).boundingRect())) {
                s = s + e.Scale(shift);
                break;
            }
        }
    }
    SelectNullPen();
    UseOverlayBrush(1);
    fe::gdi::DrawPolygon(*m_dc, bandAt(s));
    // The escapement is in tenths of a degree, taken from the reversed edge direction and negated.
    // An edge running left, e = (-1, 0), gives atan2(0, 1) = 0, so the text is unrotated.
    const int escapement = -int(std::atan2(-e.y, -e.x) * 1800 / std::numbers::pi);
    SetTextColor(palette.light);
    SetTransparentBackground();
    // The text's right-top reference sits at the band's far-side corner, pushed k pixels along the
    // edge. DrawFrameShape passes k = 8.
    WriteText(int(s.x + n.x + k * e.x), int(s.y + n.y + k * e.y), text, fe::gdi::TA_RIGHT | fe::gdi::TA_TOP,
              escapement);
    return true;
}

// Gives the same depth DrawNameBand uses, font height + 4, without needing a painter or a text.
int DrawLoc::NameBandDepth() const
{
    // The font DrawNameBand takes (overlay font 1), scaled as Begin realizes it.
    fe::gdi::LogFontAry fonts;
    fonts.Add(face2, std::int32_t(face2Height * m_dpi.scaleY), 0);
    return QFontMetrics(fe::gdi::ToQFont(fonts.front())).height() + 4;
}

}  // namespace locmap

namespace locmap {
namespace {

// Converts by int truncation toward zero rather than rounding, so -0.7 becomes 0.
QPoint Trunc(double x, double y)
{
    return QPoint(int(x), int(y));
}

}  // namespace

// The dart is defined pointing up (screen y grows downward). Its tip is at (0, -length), its wings
// are at ±0.4375·length across and 0.875·length below, and its notch is at 0.625·length below. It
// is rotated by angle radians about the truncated centre. For length 8 the points are (0,-8),
// (-3.5,7), (0,5) and (3.5,7).
void DrawArrowDart(QPainter& painter, double angle, double cx, double cy, double length)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const int x = int(cx);
    const int y = int(cy);
    const double local[4][2] = {{0, -length},
                                {-0.4375 * length, 0.875 * length},
                                {0, 0.625 * length},
                                {0.4375 * length, 0.875 * length}};
    QPolygon dart;
    for (const auto& p : local)
        dart << QPoint(x + int(p[0] * c - p[1] * s), y + int(p[0] * s + p[1] * c));
    fe::gdi::DrawPolygon(painter, dart);
}

// Draws a rounded box whose top-left is (8,8), sized to the text plus margins, with the text
// left-top at (16,8). The text is measured in overlay font 0.
void DrawLoc::DrawTitleBox(const QString& text)
{
    if (m_dc == nullptr)
        return;
    UseOverlayFont(0);
    QSize size;
    if (!MeasureText(text, size))
        return;
    UseMarkPen(kMarkLight);
    UseOverlayBrush(1);
    fe::gdi::DrawRoundRect(*m_dc, 8, 8, size.width() + 25, size.height() + 13, 8, 8);
    SetTextColor(palette.light);
    SetTransparentBackground();
    WriteText(16, 8, text, fe::gdi::TA_LEFT | fe::gdi::TA_TOP);
}

// Selects overlay font 0 exactly as DrawTitleBox does, so the measured size matches, and leaves
// that font on the painter. The rectangle's corners are the same numbers DrawTitleBox passes.
QRect DrawLoc::TitleBoxRect(const QString& text)
{
    if (m_dc == nullptr)
        return QRect();
    UseOverlayFont(0);
    QSize size;
    if (!MeasureText(text, size))
        return QRect();
    return QRect(QPoint(8, 8), QPoint(size.width() + 25, size.height() + 13));
}

// The outer dart reaches r + 4 from the centre, and reach adds 2 more. For r = 20, reach is 26 and
// the square spans 53 pixels centred on the point.
QRect DrawLoc::NorthSymbolBox(double r, const QPoint& centre)
{
    const int reach = int(std::ceil(r)) + 6;
    return QRect(centre - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
}

// The symbol is painted twice. First comes a dart of length r + 4 with its ring in overlay look 4,
// then a dart of length r with its ring in look 3 on top. Look 4 therefore shows only as a border
// around look 3, so the order matters. Both rings have radius r.
void DrawLoc::DrawNorthSymbol(double r, double angle, const QPoint& c)
{
    if (m_dc == nullptr)
        return;
    const auto ring = [&] {
        fe::gdi::DrawEllipse(*m_dc, int(c.x() - r), int(c.y() - r), int(c.x() + r + 1), int(c.y() + r + 1));
    };
    SelectNullPen();
    UseOverlayBrush(4);
    DrawArrowDart(*m_dc, angle, c.x(), c.y(), r + 4);
    UseOverlayPen(4);
    SelectNullBrush();
    ring();
    SelectNullPen();
    UseOverlayBrush(3);
    DrawArrowDart(*m_dc, angle, c.x(), c.y(), r);
    UseOverlayPen(3);
    SelectNullBrush();
    ring();
}

void DrawLoc::DrawNorthArrowAt(double k, double angle, const QPoint& centre)
{
    // k scales the style's north radius, for example to a print or zoom factor.
    DrawNorthSymbol(style.northRadius * k, angle, centre);
}

// Builds the scale-bar font at the given height and sets it on the painter. Without a painter it
// does nothing.
void DrawLoc::UseScaleBarFont(int height)
{
    if (m_dc == nullptr)
        return;
    fe::gdi::LogFontAry fonts;
    fonts.Add(QStringLiteral("ＭＳゴシック"), height, 0);
    m_dc->setFont(fe::gdi::ToQFont(fonts.front()));
}

// row indexes kScaleBarSteps, and rows out of range draw nothing. x is the bar's right end, b the
// wanted bar length and d its depth. The segment length c = b / n is an integer, and the bar
// starts at e = x - n·c, so the right end stays at x and the remainder drops off the left. For
// example, b = 203 and n = 4 give c = 50 and e = x - 200.
void DrawLoc::DrawScaleBarAt(int row, int x, int y, int b, int d)
{
    if (m_dc == nullptr || row < 0 || row >= kScaleBarRowCount)
        return;
    const ScaleBarRow& bar = kScaleBarSteps[row];
    const int n = bar.segments;
    const int c = b / n;
    const int e = x - n * c;
    SetTextColor(QColor(Qt::black));
    SetTransparentBackground();
    SelectNullPen();
    SelectWhiteBrush();
    // The white backing reaches d left of the bar and 2d right of it, leaving room for the unit.
    // It extends 1.5d above and d + 5 below for the labels.
    fe::gdi::DrawRectangle(*m_dc, e - d, y - d - d / 2, x + 2 * d + 1, y + d + 5 + 1);
    SelectBlackBrush();
    fe::gdi::DrawRectangle(*m_dc, e, y - d, x + 1 + 1, y + 1 + 1);
    SelectWhiteBrush();
    // Every even segment is filled white inside a one-pixel black border. The first one starts at
    // its midpoint, so the bar's left half-segment stays black.
    for (int i = 0; i < n; i += 2) {
        const int left = i == 0 ? e + c / 2 + 1 : e + c * i + 1;
        fe::gdi::DrawRectangle(*m_dc, left, y - d + 1, e + c * (i + 1) + 1, y + 1);
    }
    // Labels that would run into their neighbours on a short bar are left out, never the ends.
    std::vector<int> widths;
    // There are n + 1 labels, values 0, step, …, n·step. A label that fails to measure counts as
    // width 0.
    for (int i = 0; i <= n; ++i) {
        QSize size;
        widths.push_back(MeasureText(QString::number(i * bar.step), size) ? size.width() : 0);
    }
    for (const int i : ShownScaleLabels(widths, c, std::max(2, d / 2)))
        WriteText(e + c * i, y + d / 4, QString::number(i * bar.step), fe::gdi::TA_CENTER | fe::gdi::TA_TOP);
    // The unit text is written left-aligned at the bar's right end, with its bottom just above y.
    WriteText(x, y - d / 8, QStringLiteral(" m"), fe::gdi::TA_LEFT | fe::gdi::TA_BOTTOM);
}

// Draws the closed outline and, when asked, the name band along the edge from corner 3 toward
// corner 0. It then draws nine radius-5 handles: four corners, the rotation point (joined to
// topMiddle by a line) and four edge midpoints. The midpoints use integer division.
void DrawLoc::DrawFrameShape(const QPoint (&corners)[4], const QString& name, bool showName,
                             const QPoint& topMiddle, const QPoint& rotation)
{
    if (m_dc == nullptr)
        return;
    UseOverlayPen(1);
    SelectNullBrush();
    DrawPolyline({corners[0], corners[1], corners[2], corners[3], corners[0]});
    if (showName && !name.isEmpty())
        DrawNameBand(corners[3], corners[0], name, 8);
    UseOverlayPen(5);
    UseOverlayBrush(0);
    const auto handle = [this](const QPoint& p) {
        fe::gdi::DrawEllipse(*m_dc, p.x() - 5, p.y() - 5, p.x() + 6, p.y() + 6);
    };
    for (const QPoint& corner : corners)
        handle(corner);
    m_dc->drawLine(topMiddle, rotation);
    handle(rotation);
    for (int k = 0; k < 4; ++k) {
        const QPoint& a = corners[k];
        const QPoint& b = corners[(k + 1) % 4];
        handle(QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2));
    }
    SelectNullBrush();
}

void DrawLoc::DrawLineArrowHead(double length, const QPoint& tip, const QPoint& tail)
{
    if (m_dc == nullptr)
        return;
    constexpr double kDartAngle = 0.3490658503988659;  // 20 degrees
    // u runs from tip back toward tail with the given length. Rotating it by ±20° gives the two
    // barbs, and the fourth point, 0.7·u back along the shaft, makes the notch.
    const Point2 u = Point2(tail.x() - tip.x(), tail.y() - tip.y()).Unit().Scale(length);
    const Point2 a = u.Rotate(kDartAngle);
    const Point2 b = u.Rotate(-kDartAngle);
    const QPolygon dart(
        {tip + Trunc(a.x, a.y), tip, tip + Trunc(b.x, b.y), tip + Trunc(0.7 * u.x, 0.7 * u.y)});
    fe::gdi::DrawPolygon(*m_dc, dart);
}

void DrawLoc::DrawTrackArrowHead(const QPoint& tip, const QPoint& tail)
{
    // Track arrows always use a 25-pixel head.
    DrawLineArrowHead(25, tip, tail);
}

// When SmallSpanCentre yields a centre, a fixed circle of radius 8 is drawn instead. Otherwise at
// least four points are needed, and only the first four are used. The centre is their average. The
// semi-axes are half of edges 0→1 and 0→3, and the tilt is edge 0→1's angle. For example, edges of
// 40 and 20 give a = 20 and b = 10.
void DrawLoc::DrawAreaEllipse(const std::vector<QPoint>& points)
{
    if (m_dc == nullptr || points.empty())
        return;
    if (QPoint c; SmallSpanCentre(points, c)) {
        fe::gdi::DrawEllipse(*m_dc, c.x() - 8, c.y() - 8, c.x() + 9, c.y() + 9);
        return;
    }
    if (points.size() < 4)
        return;
    Point2 centre;
    for (size_t k = 0; k < 4; ++k)
        centre = centre + Point2(points[k].x(), points[k].y());
    centre = centre.Scale(0.25);
    const Point2 edge01(points[1].x() - points[0].x(), points[1].y() - points[0].y());
    const Point2 edge03(points[3].x() - points[0].x(), points[3].y() - points[0].y());
    const double a = std::hypot(edge01.x, edge01.y) / 2;
    const double b = std::hypot(edge03.x, edge03.y) / 2;
    const double phi = std::atan2(edge01.y, edge01.x);
    std::vector<QPoint> ring;
    for (int i = 0; i < 100; ++i) {
        const double t = 2 * std::numbers::pi * i / 100;
        // The b axis is laid at right angles to edge 0→1, whatever direction edge 0→3 takes. The
        // outline is 100 truncated points.
        ring.push_back(Trunc(centre.x + a * std::cos(t) * std::cos(phi) - b * std::sin(t) * std::sin(phi),
                             centre.y + a * std::cos(t) * std::sin(phi) + b * std::sin(t) * std::cos(phi)));
    }
    // Repeating the first point closes the polyline.
    ring.push_back(ring.front());
    DrawPolyline(ring);
}

}  // namespace locmap
