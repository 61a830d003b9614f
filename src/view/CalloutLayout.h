#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>

#include "fe/Rect2i.h"

namespace locmap {

// Where a site map's callout goes: the name's box beside the anchor P, on the side away from the map's
// centre C (or, with P on C, right when P lies in the left half of the view and above unless P is within six
// text heights of the top), and the box point its arrow starts from. The box is moved sideways as far as it
// takes to lie within the picture's width, k · viewportWidth: its edges, drawn on the box's first and last
// columns, on columns 0 to k · viewportWidth − 1.
struct CalloutLayout
{
    Rect2i box;     // left, right, top, bottom
    QPoint textAt;  // top-left of the name
    QPoint target;  // where the arrow to P starts
};

CalloutLayout LayOutCallout(const QPoint& anchor, const QPoint& centre, int textWidth, int textHeight, int k,
                            int viewportWidth);

// Makes the box `extra` pixels higher for the further lines of a name: upward when the box stands above the
// anchor, else downward; then moves the box, its text and its arrow's start back within the picture's
// height where the box reached out of it.
void GrowCallout(CalloutLayout& layout, const QPoint& anchor, int extra, int pictureHeight);

// The lines a map's name takes in its callout: the whole name when `width` (in the pixels `measure` gives)
// holds it, else the longest runs of characters that fit, one after another; a character wider than
// `width` takes a line of its own. A surrogate pair stays whole.
QStringList BreakCalloutName(const QString& name, int width,
                             const std::function<int(const QString&)>& measure);

}  // namespace locmap
