#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "fe/Rect2i.h"

namespace locmap {

// Where a site map's callout goes: the name's box beside the anchor P, on the side away from the map's
// centre C (or, with P on C, right when P lies in the left half of the view and above unless P is within six
// text heights of the top), and the box point its arrow starts from. The box lies whole inside the picture,
// k · viewportWidth by k · viewportHeight: it is moved sideways as far as it takes to lie within the
// picture's width (its edges, drawn on the box's first and last columns, on columns 0 to
// k · viewportWidth − 1); a box that would reach above the picture goes below the anchor instead, one that
// would reach below it above, and where neither side holds it the box is moved within the picture's height.
struct CalloutLayout
{
    Rect2i box;     // left, right, top, bottom
    QPoint textAt;  // top-left of the name
    QPoint target;  // where the arrow to P starts
};

CalloutLayout LayOutCallout(const QPoint& anchor, const QPoint& centre, int textWidth, int textHeight, int k,
                            int viewportWidth, int viewportHeight);

// Makes the box `extra` pixels higher for the further lines of a name: upward when the box stands above the
// anchor, else downward; then moves the box, its text and its arrow's start back within the picture's
// height where the box reached out of it.
void GrowCallout(CalloutLayout& layout, const QPoint& anchor, int extra, int pictureHeight);

// Moves the callout's box, its text and its arrow's start off the boxes of the callouts drawn before it
// (`taken`), at least `gap` pixels from each, to the nearest place that lies whole inside the picture
// (pictureWidth × pictureHeight) and off the anchor: beside its own place, or mirrored to the anchor's other
// side, or next to a box that is taken. The arrow then starts at the box corner nearest the anchor. False, with the layout
// left as it was, when no such place is found.
bool KeepCalloutClear(CalloutLayout& layout, const QPoint& anchor, const std::vector<Rect2i>& taken, int gap,
                      int pictureWidth, int pictureHeight);

// The lines a map's name takes in its callout: the whole name when `width` (in the pixels `measure` gives)
// holds it, else the longest runs of characters that fit, one after another; a character wider than
// `width` takes a line of its own. A surrogate pair stays whole.
QStringList BreakCalloutName(const QString& name, int width,
                             const std::function<int(const QString&)>& measure);

}  // namespace locmap
