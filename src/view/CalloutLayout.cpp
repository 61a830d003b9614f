#include "view/CalloutLayout.h"

#include <algorithm>

#include "fe/PixelGeometry.h"
#include "fe/SegmentGeometry.h"

namespace locmap {

CalloutLayout LayOutCallout(const QPoint& p, const QPoint& c, int w, int h, int k, int viewportWidth)
{
    bool right = p.x() < k * (viewportWidth / 2);
    bool up = 6 * h < p.y();
    const Point2 d(double(p.x()) - c.x(), double(p.y()) - c.y());
    if (d.x != 0 || d.y != 0) {
        switch (SignQuadrant(Point2(d.x, -d.y))) {
            case 1:
                right = true, up = true;
                break;
            case 2:
                right = false, up = true;
                break;
            case 3:
                right = false, up = false;
                break;
            default:
                right = true, up = false;
                break;
        }
    }
    const int t = right ? int(-1.5 * h) : int(1.5 * h + w);
    int e = p.x() - t;
    // The box stays inside the picture: a long name near an edge moves along its line instead of being
    // cut off at the edge; one wider than the picture starts at its left edge. The box's right edge is
    // drawn on its last column, so that column must be the picture's last one, k · viewportWidth − 1.
    e = std::max(std::min(e, k * viewportWidth - 1 - w - 10 * k), 10 * k);
    const int m = up ? p.y() - 3 * h : p.y() + 4 * h;
    CalloutLayout layout;
    layout.box = Rect2i(e - 10 * k, m - 5 * k - h, e + w + 10 * k, m + 5 * k);
    layout.textAt = QPoint(e, m - h);

    QPoint target(layout.box.x0, layout.box.y1);
    double best = PointDistance(target, p);
    const auto nearer = [&](const QPoint& textCorner) {
        const double distance = PointDistance(textCorner, p);
        if (distance >= best)
            return false;
        best = distance;
        return true;
    };
    if (nearer(QPoint(e + w, m)))
        target = QPoint(layout.box.x1, layout.box.y1);
    if (nearer(QPoint(e + w, m - h)))
        target = QPoint(layout.box.x1, layout.box.y0);
    if (nearer(QPoint(e, m - h)))
        target.setY(layout.box.y0);
    layout.target = target;
    return layout;
}

void GrowCallout(CalloutLayout& layout, const QPoint& anchor, int extra, int pictureHeight)
{
    if (layout.box.y1 <= anchor.y()) {
        if (layout.target.y() == layout.box.y0)
            layout.target.ry() -= extra;
        layout.box.y0 -= extra;
        layout.textAt.ry() -= extra;
    } else {
        if (layout.target.y() == layout.box.y1)
            layout.target.ry() += extra;
        layout.box.y1 += extra;
    }
    const int shift = layout.box.y0 < 0 ? -layout.box.y0 : std::min(0, pictureHeight - 1 - layout.box.y1);
    layout.box.y0 += shift;
    layout.box.y1 += shift;
    layout.textAt.ry() += shift;
    layout.target.ry() += shift;
}

QStringList BreakCalloutName(const QString& name, int width,
                             const std::function<int(const QString&)>& measure)
{
    if (measure(name) <= width)
        return {name};
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype n =
            name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = name.mid(i, n);
        if (!line.isEmpty() && measure(line + character) > width) {
            lines.append(line);
            line.clear();
        }
        line += character;
        i += n;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

}  // namespace locmap
