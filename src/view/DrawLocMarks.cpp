/*
 * DrawMarkLayers is the entry point. It clears labelBoxes, sets the label budget and brackets the
 * drawing with BeginCopiedParts/EndCopiedParts. With a blend target and keepMarkPictures it tries
 * to reuse a cached layer keyed by the pass, the positions and the selection; otherwise it calls
 * DrawLayers directly. DrawLayers paints unselected marks (s = 0) and then selected ones (s = 1),
 * so selected marks lie on top. Each state gets bases first, then labelled or numbered marks
 * according to markKind. Any other mark kind draws nothing.
 */
#include <QPainter>
#include <algorithm>
#include <optional>

#include "fe/gdi/Shapes.h"
#include "fe/gdi/TextAt.h"
#include "view/DrawLoc.h"
#include "view/DrawLocParts.h"
#include "view/MarkMove.h"

// The location-map mark layers of the drawing base and the grey dots of the overview: which parts each
// mark of a pass gets, in which order and look.

namespace locmap {

using namespace parts;

// Each dot is a radius-5 sprite charged to its point's index.
void DrawLoc::DrawShotDots(const std::vector<QPoint>& points)
{
    if (m_dc == nullptr)
        return;
    UseMarkPen(kMarkLight);
    UseMarkBrush(kMarkGrey);
    BeginCopiedParts();
    const auto draw = [&] {
        for (const QPoint& p : points) {
            m_owner = int(&p - points.data());
            DrawPart(MarkSprites::Key{kPartShotDot, {}, {}}, p, QRect(-6, -6, 13, 13), [&](const QPoint& c) {
                fe::gdi::DrawEllipse(*m_dc, c.x() - 5, c.y() - 5, c.x() + 6, c.y() + 6);
            });
        }
    };
    if (m_blendTarget != nullptr && keepMarkPictures) {
        // The layer key is the look plus the raw bytes of m_blendShift, so a changed shift does
        // not reuse a stale layer. When DrawThroughLayer declines, the dots are drawn directly.
        QByteArray key = m_look;
        key.append(reinterpret_cast<const char*>(&m_blendShift), qsizetype(sizeof(m_blendShift)));
        if (!DrawThroughLayer(m_dotLayer, key, points, {}, draw))
            draw();
    } else {
        draw();
    }
    EndCopiedParts();
}

// labelBoxes is cleared even when marks are hidden or there is no painter.
void DrawLoc::DrawMarkLayers(std::vector<MarkItem>& items, const MarkPass& pass)
{
    labelBoxes.clear();
    if (!showMarks || m_dc == nullptr)
        return;
    labelBoxes.reserve(qsizetype(items.size()));
    StartLabelBudget(items.size());
    BeginCopiedParts();
    // The cached path resets the waiting labels, with the reserve capped at kMaxWaitingLabels. It
    // stores the resulting label boxes in the layer, so a later reuse can restore them.
    const auto draw = [&] {
        m_waitingLabels.clear();
        m_waitingLabels.reserve(std::min(items.size(), size_t(kMaxWaitingLabels)));
        DrawLayers(items, pass);
        m_markLayer.labelBoxes = labelBoxes;
    };
    std::vector<QPoint> places;
    std::vector<int> selection;
    // Positions and selection states are gathered only when the cached path can be taken.
    if (m_blendTarget != nullptr && keepMarkPictures) {
        places.reserve(items.size());
        selection.reserve(items.size());
        for (const MarkItem& item : items) {
            places.push_back(item.at);
            selection.push_back(item.selected);
        }
    }
    if (m_blendTarget != nullptr && keepMarkPictures &&
        DrawThroughLayer(m_markLayer, MarkPassKey(items, pass), places, selection, draw))
        labelBoxes = m_markLayer.labelBoxes;
    else
        DrawLayers(items, pass);
    // A pass that left labels out is drawn again whole once they are made.
    if (LabelsMissing())
        m_markLayer.layer.Forget();
    EndCopiedParts();
}

void DrawLoc::DrawLayers(std::vector<MarkItem>& items, const MarkPass& pass)
{
    for (int s = 0; s <= 1; ++s) {
        if (style.markKind == MarkStyle::kLabelShape) {
            DrawMarkBases(items, s, pass);
            DrawLabelledMarks(items, s, pass);
        } else if (style.markKind == MarkStyle::kNumberShape) {
            DrawMarkBases(items, s, pass);
            DrawNumberedMarks(items, s, pass);
        }
    }
}

// A disc brush of -1 means the discs are drawn unfilled, which happens for plain numbered style.
// For labelled marks under the red icon the discs get no pen.
void DrawLoc::DrawMarkBases(const std::vector<MarkItem>& items, int s, const MarkPass& pass)
{
    if (!showMarks || m_dc == nullptr)
        return;
    SelectNullBrush();
    const int pen = s == 0 ? kMarkBase : kMarkSelectedBase;
    int discPen = pen;
    int discBrush = -1;
    UseMarkPen(pen);
    if (!(style.plain && style.markKind == MarkStyle::kNumberShape)) {
        discBrush = s == 0 ? kMarkBase : kMarkSelectedLabelFill;
        UseMarkBrush(discBrush);
        if (style.markKind == MarkStyle::kLabelShape && RedIconApplies()) {
            SelectNullPen();
            discPen = -1;
        }
    }
    for (const MarkItem& item : items) {
        if (item.inMarks && item.selected == s) {
            m_owner = int(&item - items.data());
            DrawDiscPart(item.at, discPen, discBrush);
        }
    }
    if (!style.showArrows)
        return;
    // The ring's pen also draws the wide line under each arrow.
    UseMarkPen(pen);
    SelectNullBrush();
    for (const MarkItem& item : items) {
        if (!item.inMarks || item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        // Labelled marks get arrows from the centre; numbered marks get direction arrows.
        if (style.markKind == MarkStyle::kLabelShape)
            DrawCentreArrowPart(item.at, item.arrowDirection, pass.arrowRotation, pen);
        else
            DrawDirectionArrowPart(item.at, item.arrowDirection, pass.arrowRotation, pen);
    }
}

// The order is leaders, then arrows, then discs or icons, then labels. The arrow pen depends on
// whether the item has a record.
void DrawLoc::DrawLabelledMarks(std::vector<MarkItem>& items, int s, const MarkPass& pass)
{
    if (!showMarks || m_dc == nullptr)
        return;
    if (style.showLeaders)
        DrawLeaderLines(items, s);
    if (style.showArrows) {
        for (const MarkItem& item : items) {
            if (!item.inMarks || item.selected != s)
                continue;
            m_owner = int(&item - items.data());
            const int pen = item.hasRecord ? kMarkMapMark : kMarkLabelFrame;
            UseMarkPen(pen);
            DrawCentreArrowPart(item.at, item.arrowDirection, pass.arrowRotation, pen);
        }
    }
    const bool icon = RedIconApplies();
    for (const MarkItem& item : items) {
        if (!item.inMarks || item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        SelectNullPen();
        // Items without a record use the label-frame brush. Selected ones use the pass's disc
        // brush, and the rest use the map-mark brush.
        const int brush = !item.hasRecord ? kMarkLabelFrame : s == 1 ? pass.selectedDiscBrush : kMarkMapMark;
        UseMarkBrush(brush);
        // The red icon replaces the disc only for items that have a record.
        if (icon && item.hasRecord) {
            DrawPart(MarkSprites::Key{kPartIcon, {}, {}}, item.at, QRect(-8, -8, 17, 17),
                     [&](const QPoint& c) { DrawRedIcon(c); });
        } else {
            UseMarkPen(kMarkMapMark);
            DrawDiscPart(item.at, kMarkMapMark, brush);
        }
    }
    UseLabelLook(s, false);
    for (MarkItem& item : items) {
        if (!item.inMarks || item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        const QPoint p = item.at + QPoint(int(item.labelOffset.x * style.sizeFactor),
                                          int(item.labelOffset.y * style.sizeFactor));
        const std::optional<Rect2i> box =
            DrawLabelPart(item.number, p, item.labelDirection, pass.labelRotation, s, false);
        // Boxes are kept by photo id only for non-negative ids.
        if (box && item.photoId >= 0)
            labelBoxes.insert(item.photoId, *box);
        // Registers a waiting label for the same number and place in the opposite selection state,
        // 1 - s.
        WaitLabel(item.number, p, item.labelDirection, pass.labelRotation, 1 - s, false);
    }
    // Resets the background that UseLabelLook may have made opaque.
    SetTransparentBackground();
}

void DrawLoc::DrawNumberedMarks(const std::vector<MarkItem>& items, int s, const MarkPass& pass)
{
    if (!showMarks || m_dc == nullptr)
        return;
    UseMarkFont(kMarkFontNormal);
    SetTextColor(palette.numberText);
    SetTransparentBackground();
    // The brush is chosen once per state. Selected marks use the selected fill, plain style uses
    // none and the rest use the label fill.
    const int brush = s == 1 ? kMarkSelectedLabelFill : style.plain ? -1 : kMarkLabelFill;
    for (const MarkItem& item : items) {
        if (!item.inMarks || item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        if (style.showArrows) {
            SelectNullBrush();
            const int pen = item.hasRecord ? kMarkMapMark : kMarkLabelFrame;
            UseMarkPen(pen);
            DrawDirectionArrowPart(item.at, item.arrowDirection, pass.arrowRotation, pen);
        }
        UseMarkPen(kMarkMapMark);
        if (brush < 0)
            SelectNullBrush();
        else
            UseMarkBrush(brush);
        QSize size;
        // If the digits cannot be measured, the disc is still drawn but without text.
        const bool measured = TextSize(kMarkFontNormal, item.digits, size);
        const QRect bounds = DiscBounds().united(
            QRect(-size.width() / 2 - 4, -size.height() - 4, size.width() + 8, 2 * size.height() + 8));
        // The key holds the selection state and the digits, so marks with the same number share
        // one picture. The sprite bounds join the disc to a box of 4-pixel margin around the text.
        DrawPart(MarkSprites::Key{kPartNumberedDisc, {s, 0, 0, 0, 0, 0}, item.digits}, item.at, bounds,
                 [&](const QPoint& c) {
                     DrawDisc(c);
                     if (measured)
                         WriteText(c.x(), c.y() - size.height() / 2, item.digits,
                                   fe::gdi::TA_CENTER | fe::gdi::TA_TOP);
                 });
    }
}

}  // namespace locmap
