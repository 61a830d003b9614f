/*
 * Picks a top-left corner for a window by going through the candidates twice: first requiring all
 * keepClear rectangles to stay uncovered, then only the first mustClear of them.
 */
#include "app/controls/ClearPlacement.h"

#include <algorithm>

namespace app {
namespace {

QPoint Inside(QPoint at, QSize size, QRect bounds)
{
    // Invalid bounds leave the point unmoved.
    if (!bounds.isValid())
        return at;
    // The upper limit is held at least at the left or top edge, so a window larger than the bounds
    // starts at that edge. For example, with bounds 0..99 and width 30, x 90 becomes 70.
    const int x = std::clamp(at.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - size.width()));
    const int y = std::clamp(at.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - size.height()));
    return {x, y};
}

bool CoversAny(QRect window, const std::vector<QRect>& rects, size_t count)
{
    // A count beyond rects.size() is cut down, and invalid rectangles never count as covered.
    count = std::min(count, rects.size());
    return std::any_of(rects.begin(), rects.begin() + std::ptrdiff_t(count),
                       [window](const QRect& r) { return r.isValid() && window.intersects(r); });
}

}  // namespace

QPoint ClearPlacement(QSize size, const std::vector<QPoint>& candidates, const std::vector<QRect>& keepClear,
                      size_t mustClear, QRect bounds)
{
    // With no candidates, the window opens at the corner of the bounds.
    if (candidates.empty())
        return bounds.topLeft();
    // The first pass uses every rectangle, the second only the first mustClear.
    for (size_t count : {keepClear.size(), mustClear})
        for (const QPoint& candidate : candidates) {
            const QPoint at = Inside(candidate, size, bounds);
            if (!CoversAny(QRect(at, size), keepClear, count))
                return at;
        }
    return Inside(candidates.front(), size, bounds);
}

}  // namespace app
