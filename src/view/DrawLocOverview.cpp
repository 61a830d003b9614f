/*
 * Draws the overview's photo marks in two passes around the caller's step. The under pass draws
 * the unselected discs and, from arrow level 1, their arrows. The caller's between step then runs.
 * The over pass draws the unselected arrows, markers and labels, then the selected discs, arrows
 * and labels. When mark pictures are kept and a blend target exists, each pass goes through its
 * own kept layer under OverviewPassKey, with mark positions and selection passed alongside;
 * otherwise, or when the layer declines, the pass draws in place. Labels not drawn are queued with
 * WaitLabel.
 */
#include <QByteArray>
#include <algorithm>

#include "fe/gdi/Shapes.h"
#include "view/DrawLoc.h"
#include "view/DrawLocParts.h"
#include "view/PictureKey.h"

// The site overview's photo marks of the drawing base: two kept layers around the map outlines, each part
// copied from its picture.

namespace locmap {

using namespace parts;

// Positions and selection are left out of the key, because DrawThroughLayer receives them as
// places and states and follows them itself.
QByteArray DrawLoc::OverviewPassKey(const std::vector<MarkItem>& items, int arrowLevel) const
{
    // The capacity is only a size hint: 16 bytes for the fixed fields plus 32 per mark.
    PictureKey key(m_look.size() + 16 + qsizetype(items.size()) * 32);
    key.PutBytes(m_look);
    key.Put(arrowLevel);
    key.Put(m_blendShift.x());
    key.Put(m_blendShift.y());
    for (const MarkItem& item : items) {
        key.Put(item.arrowDirection);
        key.Put(item.number);
    }
    return key.Take();
}

void DrawLoc::DrawOverviewMarkLayers(const std::vector<MarkItem>& items, int arrowLevel,
                                     const std::function<void()>& between)
{
    if (m_dc == nullptr)
        return;
    // With marks hidden the caller's step still runs, so what it draws between the layers is kept.
    if (!showMarks) {
        between();
        return;
    }
    StartLabelBudget(items.size());
    BeginCopiedParts();
    // Layers are used only when BeginCopiedParts found an image it can blend into directly.
    const bool keep = m_blendTarget != nullptr && keepMarkPictures;
    std::vector<QPoint> places;
    std::vector<int> selection;
    QByteArray key;
    if (keep) {
        places.reserve(items.size());
        selection.reserve(items.size());
        for (const MarkItem& item : items) {
            places.push_back(item.at);
            selection.push_back(item.selected);
        }
        key = OverviewPassKey(items, arrowLevel);
    }
    // The under pass draws only unselected marks (s = 0).
    const auto under = [&] { DrawOverviewBaseParts(items, 0, arrowLevel); };
    // DrawThroughLayer returns false when it gives no layer, and the pass is then drawn straight
    // onto the painter.
    if (!keep || !DrawThroughLayer(m_overviewUnder, key, places, selection, under))
        under();
    EndCopiedParts();
    between();
    // Copying is begun again, so the look, shift and visible area are read afresh from the painter
    // after the caller's step.
    BeginCopiedParts();
    // DrawOverviewLabelParts reads this to queue the unselected look of selected labels only from
    // level 2.
    m_overviewLevel = arrowLevel;
    const auto over = [&] {
        m_waitingLabels.clear();
        m_waitingLabels.reserve(std::min(items.size(), size_t(kMaxWaitingLabels)));
        DrawOverviewLabelParts(items, 0, arrowLevel);
        // Selected marks use arrow level 1, so their arrows show and their labels are drawn rather
        // than only queued.
        DrawOverviewBaseParts(items, 1, 1);
        DrawOverviewLabelParts(items, 1, 1);
    };
    if (!keep || !DrawThroughLayer(m_overviewOver, key, places, selection, over))
        over();
    // A pass that left labels out is drawn again whole once they are made.
    if (LabelsMissing())
        m_overviewOver.layer.Forget();
    EndCopiedParts();
}

void DrawLoc::DrawOverviewBaseParts(const std::vector<MarkItem>& items, int s, int arrowLevel)
{
    SelectNullPen();
    UseMarkBrush(kMarkLight);
    for (const MarkItem& item : items) {
        if (item.selected != s)
            continue;
        // The mark's index; DrawPart grows that mark's extent with it when a layer records
        // extents.
        m_owner = int(&item - items.data());
        DrawDiscPart(item.at, -1, kMarkLight);
    }
    // Level 0 draws discs only.
    if (arrowLevel <= 0)
        return;
    UseMarkPen(kMarkBase);
    SelectNullBrush();
    for (const MarkItem& item : items) {
        if (item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        DrawCentreArrowPart(item.at, item.arrowDirection, 0.0, kMarkBase);
    }
}

void DrawLoc::DrawOverviewLabelParts(const std::vector<MarkItem>& items, int s, int arrowLevel)
{
    if (arrowLevel > 0) {
        // Pen and brush indices are offset by s, picking the selected variant for s = 1.
        UseMarkPen(kMarkMarkWide + s);
        SelectNullBrush();
        for (const MarkItem& item : items) {
            if (item.selected != s)
                continue;
            m_owner = int(&item - items.data());
            DrawCentreArrowPart(item.at, item.arrowDirection, 0.0, kMarkMarkWide + s);
        }
    }
    SelectNullPen();
    UseMarkBrush(kMarkMark + s);
    for (const MarkItem& item : items) {
        if (item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        // A loaded blue icon replaces the disc, kept as a 17 × 17 picture centred on the mark.
        if (!blueIcon.isNull())
            DrawPart(MarkSprites::Key{kPartBlueIcon, {}, {}}, item.at, QRect(-8, -8, 17, 17),
                     [&](const QPoint& c) { DrawBlueIcon(c); });
        else
            DrawDiscPart(item.at, -1, kMarkMark + s);
    }
    // Unselected labels show from arrow level 2; until then only their selected labels wait to be made.
    if (arrowLevel < 2 && s == 0) {
        for (const MarkItem& item : items)
            if (item.selected == 0)
                WaitLabel(item.number, item.at, item.arrowDirection, 0.0, 1, true);
        return;
    }
    UseLabelLook(s, true);
    for (const MarkItem& item : items) {
        if (item.selected != s)
            continue;
        m_owner = int(&item - items.data());
        (void)DrawLabelPart(item.number, item.at, item.arrowDirection, 0.0, s, true);
        // Each drawn label also queues its other look (1 - s); for selected marks only from
        // overview level 2, when unselected labels show.
        if (s == 0 || m_overviewLevel >= 2)
            WaitLabel(item.number, item.at, item.arrowDirection, 0.0, 1 - s, true);
    }
    SetTransparentBackground();
}

}  // namespace locmap
