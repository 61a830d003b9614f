#include "view/CalloutLayout.h"

#include <algorithm>

#include "fe/PixelGeometry.h"
#include "fe/SegmentGeometry.h"

namespace locmap {

namespace {

bool Overlaps(const Rect2i& a, const Rect2i& b, int gap)
{
    return a.x0 < b.x1 + gap && b.x0 < a.x1 + gap && a.y0 < b.y1 + gap && b.y0 < a.y1 + gap;
}

bool Inside(const Rect2i& box, int pictureWidth, int pictureHeight)
{
    return box.x0 >= 0 && box.y0 >= 0 && box.x1 <= pictureWidth - 1 && box.y1 <= pictureHeight - 1;
}

}  // namespace

CalloutLayout LayOutCallout(const QPoint& p, const QPoint& c, int w, int h, int k, int viewportWidth,
                            int viewportHeight)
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
    // The box's edges lie on rows m − 5k − h to m + 5k; they must be rows 0 to k · viewportHeight − 1. A box
    // that leaves the picture on its side of the anchor goes to the other side, and where neither holds it
    // (a picture hardly higher than a box), it is moved within the picture.
    const int bottom = k * viewportHeight - 1;
    const auto rowsOf = [&](bool above) { return above ? p.y() - 3 * h : p.y() + 4 * h; };
    if (up && rowsOf(true) - 5 * k - h < 0)
        up = false;
    else if (!up && rowsOf(false) + 5 * k > bottom)
        up = true;
    int m = rowsOf(up);
    m = std::max(std::min(m, bottom - 5 * k), 5 * k + h);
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

bool KeepCalloutClear(CalloutLayout& layout, const QPoint& anchor, const std::vector<Rect2i>& taken, int gap,
                      int pictureWidth, int pictureHeight)
{
    const Rect2i& box = layout.box;
    const auto clear = [&](const Rect2i& candidate) {
        // The box lies in the picture and leaves the point its arrow shows free.
        if (!Inside(candidate, pictureWidth, pictureHeight) || candidate.Contains(anchor.x(), anchor.y()))
            return false;
        for (const Rect2i& other : taken) {
            if (Overlaps(candidate, other, gap))
                return false;
        }
        return true;
    };
    if (clear(box))
        return true;
    // The places tried for the box's left and top edges: its own, the anchor's other side, and beside
    // every box taken; the nearest one that is clear wins.
    const int width = box.x1 - box.x0, height = box.y1 - box.y0;
    std::vector<int> lefts = {box.x0, 2 * anchor.x() - box.x1};
    std::vector<int> tops = {box.y0};
    for (const Rect2i& other : taken) {
        lefts.push_back(other.x1 + gap);
        lefts.push_back(other.x0 - gap - width);
        tops.push_back(other.y1 + gap);
        tops.push_back(other.y0 - gap - height);
    }
    bool found = false;
    long long best = 0;
    Rect2i chosen;
    for (const int left : lefts) {
        for (const int top : tops) {
            const Rect2i candidate(left, top, left + width, top + height);
            const long long dx = left - box.x0, dy = top - box.y0;
            const long long distance = dx * dx + dy * dy;
            if ((found && distance >= best) || !clear(candidate))
                continue;
            found = true;
            best = distance;
            chosen = candidate;
        }
    }
    if (!found)
        return false;
    const QPoint shift(chosen.x0 - box.x0, chosen.y0 - box.y0);
    layout.box = chosen;
    layout.textAt += shift;
    QPoint target(chosen.x0, chosen.y0);
    for (const QPoint& corner : {QPoint(chosen.x1, chosen.y0), QPoint(chosen.x0, chosen.y1), QPoint(chosen.x1, chosen.y1)}) {
        if (PointDistance(corner, anchor) < PointDistance(target, anchor))
            target = corner;
    }
    layout.target = target;
    return true;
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
