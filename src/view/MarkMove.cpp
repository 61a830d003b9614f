#include "view/MarkMove.h"

#include <cstdlib>

namespace locmap {

namespace {

// The move shared by most marks: of three marks spread over the list, one whose move another shares.
QPoint CommonMove(const std::vector<QPoint>& was, const std::vector<QPoint>& now)
{
    const size_t n = was.size();
    const QPoint first = now.front() - was.front();
    const QPoint middle = now[n / 2] - was[n / 2];
    const QPoint last = now.back() - was.back();
    return first == middle || first == last ? first : middle == last ? middle : first;
}

// Whether a rectangle reaches within `reach` of zero on an axis, where truncating coordinates toward zero
// rounds one way on one side and the other way on the other.
bool NearTheAxes(const QRect& rect, QPoint reach)
{
    const int rx = std::abs(reach.x()) + 1;
    const int ry = std::abs(reach.y()) + 1;
    return (rect.left() <= rx && rect.right() >= -rx) || (rect.top() <= ry && rect.bottom() >= -ry);
}

}  // namespace

std::optional<MarkMove> MoveOfMarks(const std::vector<QPoint>& was, const std::vector<QRect>& covered,
                                    const std::vector<QPoint>& now, const QRect& view)
{
    if (was.empty() || was.size() != now.size() || covered.size() != was.size())
        return std::nullopt;
    MarkMove move;
    move.by = CommonMove(was, now);
    if (std::abs(move.by.x()) >= view.width() / 2 || std::abs(move.by.y()) >= view.height() / 2)
        return std::nullopt;
    // Drawing again more than half the view costs about what drawing all of it does.
    const qint64 most = qint64(view.width()) * view.height() / 2;
    qint64 area = 0;
    QRegion others;
    const auto add = [&](const QRect& rect) {
        const QRect cut =
            rect.adjusted(-2, -2, 2, 2).intersected(view);  // shapes rounded otherwise reach a pixel further
        area += qint64(cut.width()) * cut.height();
        others += cut;
        if (others.rectCount() > kMaxRedrawRects)
            others = QRegion(others.boundingRect());
    };
    for (size_t k = 0; k < was.size() && area <= most; ++k) {
        if (covered[k].isEmpty())
            continue;
        const QRect moved = covered[k].translated(move.by);
        if (now[k] - was[k] == move.by && !NearTheAxes(covered[k], move.by) && !NearTheAxes(moved, move.by))
            continue;
        add(moved);
        add(covered[k].translated(now[k] - was[k]));
    }
    move.redraw = QRegion(view).subtracted(QRegion(view.translated(move.by))) + others;
    qint64 total = 0;
    for (const QRect& rect : move.redraw)
        total += qint64(rect.width()) * rect.height();
    if (area > most || total > most)
        return std::nullopt;
    return move;
}

}  // namespace locmap
