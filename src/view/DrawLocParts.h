#pragma once

// What the drawing base's mark passes share between their sources: the parts a mark is made of, the
// points along an arrow, the placing of labels, and the templates that draw a part through its picture
// and a pass through its kept layer. Included by the drawing base's own sources only.

#include <QPainter>
#include <QRegion>
#include <cmath>
#include <numbers>
#include <optional>

#include "fe/Unset.h"
#include "fe/gdi/TextAt.h"
#include "view/DrawLoc.h"
#include "view/MarkMove.h"

namespace locmap::parts {

// Where a label of W × H goes at the anchor for the direction, and how its text is aligned: the label lies
// opposite the arrow, on the side given by the quadrant of its offset.
struct LabelPlace
{
    QPoint textAt;
    unsigned align = 0;
    int left = 0;
    int top = 0;
    Point2 offset;  // (ox, oy)
};

inline LabelPlace PlaceLabel(QPoint anchor, int w, int h, double direction, double rotation, double distance)
{
    using namespace fe::gdi;
    LabelPlace place;
    if (IsUnset(direction)) {
        place.textAt = QPoint(anchor.x(), anchor.y() + h / 2);
        place.align = TA_CENTER | TA_TOP;
        place.left = anchor.x() - w / 2;
        place.top = anchor.y() + h / 2;
        return place;
    }
    const double phi = direction * std::numbers::pi / 180 - rotation;
    place.offset = Point2(-distance * std::sin(phi), distance * std::cos(phi));
    const int x = anchor.x() + int(place.offset.x);
    const int y = anchor.y() + int(place.offset.y);
    switch (place.offset.Quadrant()) {
        case 1:
            place.textAt = QPoint(x, y - h / 2), place.align = TA_LEFT | TA_TOP;
            place.left = x, place.top = y - h / 2;
            break;
        case 3:
            place.textAt = QPoint(x, y - h / 2), place.align = TA_RIGHT | TA_TOP;
            place.left = x - w, place.top = y - h / 2;
            break;
        case 4:
            place.textAt = QPoint(x, y), place.align = TA_CENTER | TA_BOTTOM;
            place.left = x - w / 2, place.top = y - h;
            break;
        default:
            place.textAt = QPoint(x, y), place.align = TA_CENTER | TA_TOP;
            place.left = x - w / 2, place.top = y;
            break;
    }
    return place;
}

// The parts of a mark that are drawn once and copied (MarkSprites::Key::part).
enum Part : int
{
    kPartDisc = 1,
    kPartArrow,
    kPartIcon,
    kPartLabel,
    kPartNumberedDisc,
    kPartShotDot,
    kPartLeader,
    kPartBlueIcon,
};

// A point cut to whole pixels toward zero.
inline QPoint Truncated(const Point2& p)
{
    return QPoint(int(p.x), int(p.y));
}

// The point at length L from the centre along the arrow angle θ (0 up, growing anticlockwise on screen).
inline QPoint AlongArrow(const QPoint& centre, double length, double theta)
{
    return centre + QPoint(int(-length * std::sin(theta)), -int(length * std::cos(theta)));
}

// Leader lines longer than this either way are drawn in place rather than kept as pictures.
inline constexpr int kMaxLeaderSpan = 96;

// Whether parts drawn into a picture and copied at whole pixels give what drawing in place gives: a
// picture target without scaling or turning, blending as usual.
inline bool CopiedPartsMatch(const QPainter& dc)
{
    const QPaintDevice* device = dc.device();
    if (device == nullptr || device->devType() != QInternal::Image || device->devicePixelRatio() != 1.0)
        return false;
    if (dc.compositionMode() != QPainter::CompositionMode_SourceOver || dc.opacity() != 1.0)
        return false;
    const QTransform t = dc.combinedTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

// Whether two rectangles, neither of them empty, share a pixel: QRect::intersects without its call, as a
// pass tests every part of thousands of marks.
inline bool Meet(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Gives a painter begun on a picture of parts the hints, pen, brush, font and background of another.
inline void CopyPainterState(const QPainter& from, QPainter& to)
{
    to.setRenderHints(from.renderHints());
    to.setPen(from.pen());
    to.setBrush(from.brush());
    to.setFont(from.font());
    to.setBackgroundMode(from.backgroundMode());
    to.setBackground(from.background());
}

}  // namespace locmap::parts

namespace locmap {

template <class PassDrawing>
bool DrawLoc::DrawThroughLayer(KeptLayer& kept, const QByteArray& key, const std::vector<QPoint>& places,
                               const std::vector<int>& states, PassDrawing&& draw)
{
    if (!keepMarkPictures || m_blendTarget == nullptr) {
        kept.layer.Clear();
        return false;
    }
    QImage& target = *m_blendTarget;
    const MarkLayer::Pass pass =
        kept.layer.StartPass(key, target.size(), places, states, m_visible, m_blendShift);
    if (pass.copy) {
        kept.layer.DrawOnto(*m_dc, m_blendShift);
        ApplyPassEnd(kept.end);
        return true;
    }
    QImage* layer = pass.picture;
    if (layer == nullptr)
        return false;
    // The layer measures text and draws shapes as the target does: the same resolution, painter state
    // and offset.
    layer->setDotsPerMeterX(target.dotsPerMeterX());
    layer->setDotsPerMeterY(target.dotsPerMeterY());
    QPainter painter(layer);
    parts::CopyPainterState(*m_dc, painter);
    painter.setTransform(QTransform::fromTranslate(m_blendShift.x(), m_blendShift.y()));
    std::vector<QRect> extents(places.size());
    QPainter* targetPainter = m_dc;
    const QRect visible = m_visible;
    const PassEnd start = TakePassEnd();
    m_dc = &painter;
    m_blendTarget = layer;
    m_open = &kept.layer;
    m_extents = &extents;
    std::optional<QRegion> redraw;
    QRegion drawn;
    if (pass.move)
        drawn = *(redraw = pass.move->redraw);
    for (;;) {
        if (redraw) {
            painter.setClipRegion(*redraw);
            m_redraw.assign(redraw->begin(), redraw->end());
            m_visible = redraw->boundingRect();
        }
        draw();
        m_redraw.clear();
        m_visible = visible;
        if (!redraw || pass.changed.empty())
            break;
        // A mark drawn in its new state may cover more than it did: what lies beyond is drawn again, with
        // everything else that reaches there.
        QRegion beyond;
        for (int k : pass.changed)
            beyond += QRegion(extents[size_t(k)].intersected(visible)).subtracted(drawn);
        if (beyond.isEmpty())
            break;
        if (beyond.rectCount() > kMaxRedrawRects)
            beyond = QRegion(beyond.boundingRect());
        kept.layer.Redraw(beyond.translated(m_blendShift));
        drawn += beyond;
        redraw = beyond;
        for (QRect& extent : extents)
            extent = QRect();
        // The pass starts again from the painter's state it started from.
        ApplyPassEnd(start);
        parts::CopyPainterState(*targetPainter, painter);
    }
    m_extents = nullptr;
    m_open = nullptr;
    kept.end = TakePassEnd();
    m_dc = targetPainter;
    m_blendTarget = &target;
    painter.end();
    kept.layer.EndPass(places, states, std::move(extents));
    kept.layer.DrawOnto(*m_dc, m_blendShift);
    ApplyPassEnd(kept.end);
    return true;
}

template <class Paint>
const MarkSprites::Sprite* DrawLoc::MakePart(const MarkSprites::Key& key, const QRect& bounds, Paint&& paint)
{
    // A part drawn while another is being made (none is today) takes a picture of its own.
    QImage own;
    const bool shared = !m_partCanvasBusy;
    QImage& image = shared ? m_partCanvas : own;
    if (image.size() != bounds.size() || image.format() != QImage::Format_ARGB32_Premultiplied)
        image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (const auto* device = dynamic_cast<const QImage*>(m_dc->device())) {
        image.setDotsPerMeterX(device->dotsPerMeterX());
        image.setDotsPerMeterY(device->dotsPerMeterY());
    }
    m_partCanvasBusy = true;
    QPainter painter(&image);
    parts::CopyPainterState(*m_dc, painter);
    QPainter* target = m_dc;
    m_dc = &painter;
    paint(-bounds.topLeft());
    m_dc = target;
    painter.end();
    if (shared)
        m_partCanvasBusy = false;
    return &m_sprites.Add(key, image, -bounds.topLeft());
}

template <class Paint>
void DrawLoc::DrawPart(const MarkSprites::Key& key, const QPoint& at, const QRect& bounds, Paint&& paint)
{
    if (!m_copyParts) {
        ++m_partsDrawn;
        paint(at);
        return;
    }
    // Making the pictures of waiting labels: the picture is made, nothing drawn.
    if (m_makeOnly) {
        if (m_sprites.Find(key) == nullptr)
            (void)MakePart(key, bounds, paint);
        return;
    }
    // What the part's picture covers when it has one, else all that it may cover.
    const MarkSprites::Sprite* sprite = m_extents != nullptr ? m_sprites.Find(key) : nullptr;
    const QRect placed =
        sprite != nullptr ? QRect(at + sprite->offset, sprite->image.size()) : bounds.translated(at);
    if (m_extents != nullptr)
        (*m_extents)[size_t(m_owner)] |= placed;
    if (placed.isEmpty() || !parts::Meet(placed, m_visible) || !MeetsRedraw(placed))
        return;
    if (m_open != nullptr)
        m_open->Cover(placed.translated(m_blendShift));
    if (sprite == nullptr)
        sprite = m_sprites.Find(key);
    if (sprite == nullptr)
        sprite = MakePart(key, bounds, paint);
    if (sprite->image.isNull())
        return;
    ++m_partsDrawn;
    if (m_blendTarget != nullptr && m_redraw.empty()) {
        MarkSprites::Blend(*sprite, *m_blendTarget, at + sprite->offset + m_blendShift);
    } else if (m_blendTarget != nullptr) {
        for (const QRect& area : m_redraw) {
            if (parts::Meet(area, placed))
                MarkSprites::Blend(*sprite, *m_blendTarget, at + sprite->offset + m_blendShift,
                                   area.translated(m_blendShift));
        }
    } else
        m_dc->drawImage(at + sprite->offset, sprite->image);
}

}  // namespace locmap
