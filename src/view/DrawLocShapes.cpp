/*
 * Draws mark shapes straight onto the painter `m_dc`; each method does nothing when no painter is
 * set. An arrow is a line plus two barbs turned back from the tip. A disc is an ellipse of
 * `style.markRadius` around the point. The blue and red point icons are scaled into fixed squares
 * centred on the point.
 */
#include <QPainter>
#include <numbers>

#include "fe/Unset.h"
#include "fe/gdi/Shapes.h"
#include "view/DrawLoc.h"
#include "view/DrawLocParts.h"
#include "view/MarkMove.h"

// The drawing base's plain mark shapes: arrows, discs, point icons and framed labels drawn in place.

namespace locmap {

using namespace parts;

namespace {

constexpr double kHeadAngle = 0.4363323129985824;  // 25 degrees

}  // namespace

void DrawLoc::DrawArrowLine(const QPoint& from, const QPoint& to, double headLength)
{
    if (m_dc == nullptr)
        return;
    m_dc->drawLine(from, to);
    // A unit vector from the tip back toward the start; turning it by plus and minus kHeadAngle
    // and scaling it by headLength gives the two barbs that open backwards from `to`.
    const Point2 u = Point2(from.x() - to.x(), from.y() - to.y()).Unit();
    m_dc->drawLine(to, to + Truncated(u.Rotate(kHeadAngle).Scale(headLength)));
    m_dc->drawLine(to, to + Truncated(u.Rotate(-kHeadAngle).Scale(headLength)));
}

void DrawLoc::DrawDisc(const QPoint& c)
{
    if (m_dc == nullptr)
        return;
    const int r = style.markRadius;
    // The box runs from c−r to c+r+1 on each axis: with r 4 at (10,10) it spans 6 to 15.
    fe::gdi::DrawEllipse(*m_dc, c.x() - r, c.y() - r, c.x() + r + 1, c.y() + r + 1);
}

void DrawLoc::DrawBlueIcon(const QPoint& c)
{
    if (m_dc == nullptr || blueIcon.isNull())
        return;
    // The scaling hint is set only inside save and restore, so later drawing keeps the painter's
    // own hints.
    m_dc->save();
    m_dc->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A 15 by 15 box from c−7, so the point is its centre pixel.
    m_dc->drawImage(QRect(c.x() - 7, c.y() - 7, 15, 15), blueIcon);
    m_dc->restore();
}

void DrawLoc::DrawRedIcon(const QPoint& c)
{
    if (m_dc == nullptr || redIcon.isNull())
        return;
    m_dc->save();
    m_dc->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // An 11 by 11 box from c−5 centres the smaller icon on the point the same way.
    m_dc->drawImage(QRect(c.x() - 5, c.y() - 5, 11, 11), redIcon);
    m_dc->restore();
}

}  // namespace locmap
