#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <optional>
#include <vector>

// How a kept picture of marks follows the marks when they come back moved, as a view dragged by a few
// pixels moves them all alike: the picture is moved with them and only some areas are drawn again.
namespace locmap {

// A region of more rectangles than this is drawn again as its bounding rectangle: every part is tested
// against every rectangle of the region.
inline constexpr int kMaxRedrawRects = 16;

struct MarkMove
{
    QPoint by;       // the move of most marks
    QRegion redraw;  // what must be drawn again over the moved picture, in the marks' coordinates
};

// The move of marks that were at `was` covering `covered` (the extent of everything drawn for each) and are
// now at `now`, for a picture of the `view` area. Drawn again are: the stretch of the view the moved
// picture does not reach, and where each mark that moved otherwise was and is now. Marks whose pixels
// could round otherwise where a coordinate changes sign (within the move of the axes) count as moved
// otherwise too. Nothing when the lists differ in length, the move is larger than the view, or drawing
// the whole view again costs about as much.
std::optional<MarkMove> MoveOfMarks(const std::vector<QPoint>& was, const std::vector<QRect>& covered,
                                    const std::vector<QPoint>& now, const QRect& view);

}  // namespace locmap
