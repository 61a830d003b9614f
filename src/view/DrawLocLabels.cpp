/*
 * Leader lines and labels are drawn per selection state s, 0 or 1, only for the items flagged for
 * that pass. m_owner is set to the item's index before each part, so that extents and part caching
 * are charged to that item. Short pieces go through DrawPart as sprites keyed by their shape
 * relative to the anchor, so equal shapes share one picture. Long leaders are drawn straight onto
 * the painter. UseLabelLook sets the pen, background, font and colour that DrawLabelPart then
 * paints in, so it must be called first.
 */
#include <QPainter>
#include <optional>

#include "fe/Unset.h"
#include "fe/gdi/Shapes.h"
#include "view/DrawLoc.h"
#include "view/DrawLocParts.h"
#include "view/MarkMove.h"

// Where the drawing base puts a mark's label and its leader line, and the look they are drawn in.

namespace locmap {

using namespace parts;

// labelOffset is scaled by sizeFactor. Items whose bold number cannot be measured get no leader.
void DrawLoc::DrawLeaderLines(const std::vector<MarkItem>& items, int s)
{
    UseMarkPen(kMarkLeader);
    UseMarkFont(kMarkFontBold);
    const double f = style.sizeFactor;
    for (const MarkItem& item : items) {
        if (!item.inLeaders || item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        QSize size;
        if (!TextSize(kMarkFontBold, item.number, size))
            continue;
        const int w = size.width();
        const int h = size.height();
        const QPoint offset(int(item.labelOffset.x * f), int(item.labelOffset.y * f));
        const QPoint p = item.at + offset;
        if (IsUnset(item.labelDirection)) {
            // With no label direction, the leader runs from the mark's centre to the offset point
            // at half the label's height.
            DrawLeaderPart(item.at, item.at, QPoint(p.x(), p.y() + h / 2));
            continue;
        }
        const LabelPlace place = PlaceLabel(p, w, h, item.labelDirection, 0.0, style.labelDistance);
        QPoint attach;
        // The quadrant of the total offset picks the label side the leader meets. Quadrant 1 gives
        // the left middle, 2 the top middle, 3 the right middle and 4 the bottom middle. Any other
        // value uses the placed offset point itself.
        switch (Point2(place.offset.x + offset.x(), place.offset.y + offset.y()).Quadrant()) {
            case 1:
                attach = QPoint(place.left, place.top + h / 2);
                break;
            case 2:
                attach = QPoint(place.left + w / 2, place.top);
                break;
            case 3:
                attach = QPoint(place.left + w, place.top + h / 2);
                break;
            case 4:
                attach = QPoint(place.left + w / 2, place.top + h);
                break;
            default:
                attach = p + QPoint(int(place.offset.x), int(place.offset.y));
                break;
        }
        const Point2 a(item.at.x(), item.at.y());
        const Point2 b(attach.x(), attach.y());
        const Point2 u = (b - a).Unit();
        // The line starts outside the disc and its base width, plus 2·f, and stops 4·f short of
        // the label.
        const Point2 start = a + u.Scale(style.markRadius + style.baseExtraWidth + 2 * f);
        const Point2 end = b - u.Scale(4 * f);
        DrawLeaderPart(item.at, Truncated(start), Truncated(end));
    }
}

// a and b are relative to centre, and the margin is pen width + 2. A span wider or taller than
// kMaxLeaderSpan is drawn directly. In that case the owner's extents grow, and while copying parts
// the line is skipped when its box misses the visible or redraw area. Its box is also covered on
// the open layer at the blend shift.
void DrawLoc::DrawLeaderPart(const QPoint& centre, const QPoint& from, const QPoint& to)
{
    const QPoint a = from - centre;
    const QPoint b = to - centre;
    const QRect span = QRect(a, b).normalized();
    const int margin = m_dc->pen().width() + 2;
    if (span.width() > kMaxLeaderSpan || span.height() > kMaxLeaderSpan) {
        const QRect placed = QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin);
        if (m_extents != nullptr)
            (*m_extents)[size_t(m_owner)] |= placed;
        if (m_copyParts && (!Meet(placed, m_visible) || !MeetsRedraw(placed)))
            return;
        if (m_open != nullptr)
            m_open->Cover(placed.translated(m_blendShift));
        m_dc->drawLine(from, to);
        return;
    }
    // The key holds only the relative endpoints, so leaders of equal shape reuse one picture at
    // any centre.
    const MarkSprites::Key key{kPartLeader, {a.x(), a.y(), b.x(), b.y(), 0, 0}, {}};
    DrawPart(key, centre, span.adjusted(-margin, -margin, margin, margin),
             [&](const QPoint& c) { m_dc->drawLine(c + a, c + b); });
}

// s 0 uses the frame pen and the label fill; s 1 uses the selected pen and fill. Plain style
// outside the overview draws labels without a background. The selected-mark text colour is used
// only for selected labels in the overview.
void DrawLoc::UseLabelLook(int s, bool overview)
{
    UseMarkPen(s == 0 ? kMarkLabelFrame : kMarkSelected);
    SelectNullBrush();
    if (style.plain && !overview)
        SetTransparentBackground();
    else
        SetOpaqueBackground(s == 0 ? palette.labelFill : palette.selectedLabelFill);
    UseMarkFont(kMarkFontBold);
    SetTextColor(overview && s == 1 ? palette.selectedMark : palette.numberText);
}

// Returns the label's box in map coordinates, or nullopt when the text cannot be measured. The box
// is returned even when LeaveOutLabel holds the label back. For w = 30 and h = 12, the sprite
// bounds are (-14,-12) with size 66×36 around the box's corner.
std::optional<Rect2i> DrawLoc::DrawLabelPart(const QString& number, const QPoint& anchor, double direction,
                                             double rotation, int s, bool overview)
{
    QSize size;
    if (!TextSize(kMarkFontBold, number, size))
        return std::nullopt;
    const int w = size.width();
    const int h = size.height();
    const LabelPlace place = PlaceLabel(anchor, w, h, direction, rotation, style.labelDistance);
    // The label's picture is anchored at its box's top left; the text's reference point and alignment
    // within the box follow from the side the label lies on. The overview's labels (values[4] = 1) are
    // told from the location maps' by their text colour.
    const QPoint corner(place.left, place.top);
    const QPoint textAt = place.textAt - corner;
    const MarkSprites::Key key{
        kPartLabel, {s, int(place.align), textAt.x(), textAt.y(), overview ? 1 : 0, 0}, number};
    const Rect2i box(place.left - 1, place.top, place.left + w, place.top + h);
    const QRect bounds(-h - 2, -h, w + 2 * h + 4, 3 * h);
    if (LeaveOutLabel(key, bounds.translated(corner),
                      WaitingLabel{number, anchor, direction, rotation, s, overview}))
        return box;
    DrawPart(key, corner, bounds, [&](const QPoint& c) {
        WriteText(c.x() + textAt.x(), c.y() + textAt.y(), Spaced(number), place.align);
        // The frame is drawn with whatever brush UseLabelLook selected, which is the null brush.
        fe::gdi::DrawRectangle(*m_dc, c.x() - 1, c.y(), c.x() + w + 1, c.y() + h + 1);
    });
    return box;
}

}  // namespace locmap
