/*
 * Scales the screen sizes for an output picture drawn s times larger; line widths stay 2 and the
 * north symbol never shrinks below its screen size.
 */
#include "view/MarkDrawStyle.h"

#include <algorithm>

namespace locmap {

void MarkDrawStyle::SetScaled(double s)
{
    // Whole-pixel sizes truncate: with s 1.5 the radius is 6 and the font height int(16.5), so 16.
    markRadius = std::int32_t(4 * s);
    baseExtraWidth = 2;
    arrowLength = float(17 * s);
    labelDistance = float(8 * s);
    fontHeight = std::int32_t(11 * s);
    headLength = 6 * s;
    sizeFactor = s / 1.5;
    lineWidth = 2;
    markKind = MarkStyle::kLabelShape;
    showArrows = 1;
    plain = 0;
    showLeaders = 0;
    // The floors hold for s below 1, where plain scaling would make the north symbol smaller than
    // on screen.
    northRadius = std::max(20.0, 20 * s);
    northPenWidth = std::max(2, std::int32_t(2 * s));
    northHaloWidth = std::max(4, std::int32_t(4 * s));
}

}  // namespace locmap
