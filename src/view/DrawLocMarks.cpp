#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "fe/Unset.h"
#include "fe/gdi/Color.h"
#include "fe/gdi/Shapes.h"
#include "fe/gdi/TextAt.h"
#include "model/PlacedPhoto.h"
#include "view/DrawLoc.h"
#include "view/DrawLocParts.h"
#include "view/MarkMove.h"
#include "view/PictureKey.h"

// The photo-mark primitives and the location-map mark layers of the drawing base.

namespace locmap {

using namespace parts;

namespace {

constexpr double kHeadAngle = 0.4363323129985824;  // 25 degrees

QPoint Truncated(const Point2& p)
{
    return QPoint(int(p.x), int(p.y));
}

// The point at length L from the centre along the arrow angle θ (0 up, growing anticlockwise on screen).
QPoint AlongArrow(const QPoint& centre, double length, double theta)
{
    return centre + QPoint(int(-length * std::sin(theta)), -int(length * std::cos(theta)));
}

}  // namespace

void DrawLoc::DrawArrowLine(const QPoint& from, const QPoint& to, double headLength)
{
    if (m_dc == nullptr)
        return;
    m_dc->drawLine(from, to);
    const Point2 u = Point2(from.x() - to.x(), from.y() - to.y()).Unit();
    m_dc->drawLine(to, to + Truncated(u.Rotate(kHeadAngle).Scale(headLength)));
    m_dc->drawLine(to, to + Truncated(u.Rotate(-kHeadAngle).Scale(headLength)));
}

void DrawLoc::DrawDirectionArrow(const QPoint& centre, double headLength, double direction, double rotation)
{
    if (IsUnset(direction))
        return;
    const double theta = rotation - direction * std::numbers::pi / 180;
    DrawArrowLine(AlongArrow(centre, style.markRadius, theta), AlongArrow(centre, style.arrowLength, theta),
                  headLength);
}

void DrawLoc::DrawCentreArrow(const QPoint& centre, double direction, double rotation)
{
    if (IsUnset(direction))
        return;
    const double theta = rotation - direction * std::numbers::pi / 180;
    DrawArrowLine(centre, AlongArrow(centre, style.arrowLength, theta), style.headLength);
}

bool DrawLoc::DrawLabelBox(const QPoint& anchor, const QString& text, Rect2i& box, double direction,
                           double rotation)
{
    QSize size;
    if (!MeasureText(text, size))
        return false;
    const int w = size.width();
    const int h = size.height();
    const LabelPlace place = PlaceLabel(anchor, w, h, direction, rotation, style.labelDistance);
    WriteText(place.textAt.x(), place.textAt.y(), text, place.align);
    box = Rect2i(place.left - 1, place.top, place.left + w, place.top + h);
    fe::gdi::DrawRectangle(*m_dc, box.x0, box.y0, box.x1 + 1, box.y1 + 1);
    return true;
}

void DrawLoc::DrawDisc(const QPoint& c)
{
    if (m_dc == nullptr)
        return;
    const int r = style.markRadius;
    fe::gdi::DrawEllipse(*m_dc, c.x() - r, c.y() - r, c.x() + r + 1, c.y() + r + 1);
}

void DrawLoc::DrawBlueIcon(const QPoint& c)
{
    if (m_dc == nullptr || blueIcon.isNull())
        return;
    m_dc->save();
    m_dc->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_dc->drawImage(QRect(c.x() - 7, c.y() - 7, 15, 15), blueIcon);
    m_dc->restore();
}

void DrawLoc::DrawRedIcon(const QPoint& c)
{
    if (m_dc == nullptr || redIcon.isNull())
        return;
    m_dc->save();
    m_dc->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_dc->drawImage(QRect(c.x() - 5, c.y() - 5, 11, 11), redIcon);
    m_dc->restore();
}

QByteArray DrawLoc::MarkLook() const
{
    QByteArray look;
    QDataStream out(&look, QIODevice::WriteOnly);
    for (const QPen& pen : markRes.m_pens)
        out << pen;
    for (const QBrush& brush : markRes.m_brushes)
        out << brush;
    for (const QFont& font : markRes.m_fonts)
        out << font.toString() << font.pixelSize() << font.pointSizeF();
    const MarkDrawStyle& s = style;
    out << s.markRadius << s.baseExtraWidth << s.arrowLength << s.labelDistance << s.headLength
        << s.sizeFactor << s.lineWidth << s.markKind << s.plain;
    const LocPalette& p = palette;
    out << p.light << p.mark << p.selectedMark << p.labelFill << p.selectedLabelFill << p.labelFrame
        << p.mapMark << p.base << p.numberText;
    out << int(m_dc->renderHints()) << redIcon.cacheKey() << blueIcon.cacheKey() << RedIconApplies();
    out << m_dc->device()->logicalDpiX() << m_dc->device()->logicalDpiY();
    return look;
}

void DrawLoc::BeginCopiedParts()
{
    m_copyParts = CopiedPartsMatch(*m_dc);
    m_blendTarget = nullptr;
    if (!m_copyParts)
        return;
    m_look = MarkLook();
    m_sprites.UseLook(m_look);
    const QTransform t = m_dc->combinedTransform();
    m_blendShift = QPoint(int(t.dx()), int(t.dy()));
    m_visible = QRect(0, 0, m_dc->device()->width(), m_dc->device()->height()).translated(-m_blendShift);
    // Copied straight into the picture's pixels when the painter would draw them there unclipped.
    auto* image = static_cast<QImage*>(m_dc->device());
    if (!m_dc->hasClipping() && MarkSprites::CanBlendOnto(*image))
        m_blendTarget = image;
}

void DrawLoc::EndCopiedParts()
{
    m_copyParts = false;
    m_blendTarget = nullptr;
}

DrawLoc::PassEnd DrawLoc::TakePassEnd() const
{
    PassEnd end;
    end.pen = m_dc->pen();
    end.brush = m_dc->brush();
    end.font = m_dc->font();
    end.background = m_dc->background();
    end.backgroundMode = m_dc->backgroundMode();
    end.textColor = m_textColor;
    end.opaque = m_opaque;
    end.backColor = m_backColor;
    end.textAlign = m_textAlign;
    return end;
}

void DrawLoc::ApplyPassEnd(const PassEnd& end)
{
    m_dc->setPen(end.pen);
    m_dc->setBrush(end.brush);
    m_dc->setFont(end.font);
    m_dc->setBackground(end.background);
    m_dc->setBackgroundMode(end.backgroundMode);
    m_textColor = end.textColor;
    m_opaque = end.opaque;
    m_backColor = end.backColor;
    m_textAlign = end.textAlign;
}

QByteArray DrawLoc::MarkPassKey(const std::vector<MarkItem>& items, const MarkPass& pass) const
{
    // The selection is left out: the layer follows it mark by mark (MarkLayer::StartPass).
    // The look holds what the parts are drawn with; which layers are drawn is the pass's own.
    PictureKey key(m_look.size() + 40 + qsizetype(items.size()) * 64);
    key.PutBytes(m_look);
    key.Put(pass.arrowRotation);
    key.Put(pass.labelRotation);
    key.Put(pass.selectedDiscBrush);
    key.Put(m_blendShift.x());
    key.Put(m_blendShift.y());
    key.Put(style.showArrows);
    key.Put(style.showLeaders);
    for (const MarkItem& item : items) {
        key.Put(item.arrowDirection);
        key.Put(item.labelDirection);
        key.Put(int(item.hasRecord) | int(item.inMarks) << 1 | int(item.inLeaders) << 2);
        key.Put(item.labelOffset.x);
        key.Put(item.labelOffset.y);
        key.Put(item.photoId);
        key.Put(item.number);
        key.Put(item.digits);
    }
    return key.Take();
}

bool DrawLoc::MeetsRedraw(const QRect& placed) const
{
    if (m_redraw.empty())
        return true;
    return std::any_of(m_redraw.begin(), m_redraw.end(),
                       [&](const QRect& area) { return Meet(area, placed); });
}

bool DrawLoc::TextSize(int font, const QString& number, QSize& size)
{
    if (m_copyParts) {
        if (const QSize* known = m_sprites.FindTextSize(font, number)) {
            size = *known;
            return size.width() > 0 && size.height() > 0;
        }
    }
    const bool measured = MeasureText(font == kMarkFontBold ? Spaced(number) : number, size);
    if (m_copyParts)
        m_sprites.AddTextSize(font, number, measured ? size : QSize());
    return measured;
}

QString DrawLoc::Spaced(const QString& number)
{
    return QStringLiteral(" ") + number + QStringLiteral(" ");
}

QRect DrawLoc::DiscBounds() const
{
    const int r = style.markRadius + style.baseExtraWidth + style.lineWidth + 4;
    return QRect(-r, -r, 2 * r + 1, 2 * r + 1);
}

QRect DrawLoc::ArrowBounds() const
{
    const int r = int(std::max<double>(style.arrowLength, style.markRadius) + style.headLength) +
                  style.baseExtraWidth + style.lineWidth + 4;
    return QRect(-r, -r, 2 * r + 1, 2 * r + 1);
}

void DrawLoc::DrawArrowPart(const QPoint& centre, const QPoint& from, const QPoint& to, int pen)
{
    const MarkSprites::Key key{kPartArrow, {pen, from.x(), from.y(), to.x(), to.y(), 0}, {}};
    DrawPart(key, centre, ArrowBounds(),
             [&](const QPoint& c) { DrawArrowLine(c + from, c + to, style.headLength); });
}

void DrawLoc::DrawCentreArrowPart(const QPoint& centre, double direction, double rotation, int pen)
{
    if (IsUnset(direction))
        return;
    const double theta = rotation - direction * std::numbers::pi / 180;
    DrawArrowPart(centre, QPoint(), AlongArrow(QPoint(), style.arrowLength, theta), pen);
}

void DrawLoc::DrawDirectionArrowPart(const QPoint& centre, double direction, double rotation, int pen)
{
    if (IsUnset(direction))
        return;
    const double theta = rotation - direction * std::numbers::pi / 180;
    DrawArrowPart(centre, AlongArrow(QPoint(), style.markRadius, theta),
                  AlongArrow(QPoint(), style.arrowLength, theta), pen);
}

void DrawLoc::DrawDiscPart(const QPoint& centre, int pen, int brush)
{
    DrawPart(MarkSprites::Key{kPartDisc, {pen, brush, 0, 0, 0, 0}, {}}, centre, DiscBounds(),
             [&](const QPoint& c) { DrawDisc(c); });
}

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
        QByteArray key = m_look;
        key.append(reinterpret_cast<const char*>(&m_blendShift), qsizetype(sizeof(m_blendShift)));
        if (!DrawThroughLayer(m_dotLayer, key, points, {}, draw))
            draw();
    } else {
        draw();
    }
    EndCopiedParts();
}

void DrawLoc::DrawMarkLayers(std::vector<MarkItem>& items, const MarkPass& pass)
{
    labelBoxes.clear();
    if (!showMarks || m_dc == nullptr)
        return;
    labelBoxes.reserve(qsizetype(items.size()));
    BeginCopiedParts();
    const auto draw = [&] {
        m_waitingLabels.clear();
        DrawLayers(items, pass);
        m_markLayer.labelBoxes = labelBoxes;
    };
    std::vector<QPoint> places;
    std::vector<int> selection;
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
    EndCopiedParts();
}

void DrawLoc::DrawLayers(std::vector<MarkItem>& items, const MarkPass& pass)
{
    for (int s = 0; s <= 1; ++s) {
        if (style.markKind == 0) {
            DrawMarkBases(items, s, pass);
            DrawLabelledMarks(items, s, pass);
        } else if (style.markKind == 1) {
            DrawMarkBases(items, s, pass);
            DrawNumberedMarks(items, s, pass);
        }
    }
}

void DrawLoc::DrawMarkBases(const std::vector<MarkItem>& items, int s, const MarkPass& pass)
{
    if (!showMarks || m_dc == nullptr)
        return;
    SelectNullBrush();
    const int pen = s == 0 ? kMarkBase : kMarkSelectedBase;
    int discPen = pen;
    int discBrush = -1;
    UseMarkPen(pen);
    if (!(style.plain && style.markKind == 1)) {
        discBrush = s == 0 ? kMarkBase : kMarkSelectedLabelFill;
        UseMarkBrush(discBrush);
        if (style.markKind == 0 && RedIconApplies()) {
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
        if (style.markKind == 0)
            DrawCentreArrowPart(item.at, item.arrowDirection, pass.arrowRotation, pen);
        else
            DrawDirectionArrowPart(item.at, item.arrowDirection, pass.arrowRotation, pen);
    }
}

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
            DrawLeaderPart(item.at, item.at, QPoint(p.x(), p.y() + h / 2));
            continue;
        }
        const LabelPlace place = PlaceLabel(p, w, h, item.labelDirection, 0.0, style.labelDistance);
        QPoint attach;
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
        const Point2 start = a + u.Scale(style.markRadius + style.baseExtraWidth + 2 * f);
        const Point2 end = b - u.Scale(4 * f);
        DrawLeaderPart(item.at, Truncated(start), Truncated(end));
    }
}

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
    const MarkSprites::Key key{kPartLeader, {a.x(), a.y(), b.x(), b.y(), 0, 0}, {}};
    DrawPart(key, centre, span.adjusted(-margin, -margin, margin, margin),
             [&](const QPoint& c) { m_dc->drawLine(c + a, c + b); });
}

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
        const int brush = !item.hasRecord ? kMarkLabelFrame : s == 1 ? pass.selectedDiscBrush : kMarkMapMark;
        UseMarkBrush(brush);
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
        if (box && item.photoId >= 0)
            labelBoxes.insert(item.photoId, *box);
        WaitLabel(item.number, p, item.labelDirection, pass.labelRotation, 1 - s, false);
    }
    SetTransparentBackground();
}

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
    DrawPart(key, corner, QRect(-h - 2, -h, w + 2 * h + 4, 3 * h), [&](const QPoint& c) {
        WriteText(c.x() + textAt.x(), c.y() + textAt.y(), Spaced(number), place.align);
        fe::gdi::DrawRectangle(*m_dc, c.x() - 1, c.y(), c.x() + w + 1, c.y() + h + 1);
    });
    return Rect2i(place.left - 1, place.top, place.left + w, place.top + h);
}

void DrawLoc::WaitLabel(const QString& number, const QPoint& anchor, double direction, double rotation, int s,
                        bool overview)
{
    // Only a view's drawer, in a pass through its kept pictures, keeps labels waiting.
    if (m_open == nullptr || m_makeOnly || m_waitingLabels.size() >= size_t(kMaxWaitingLabels))
        return;
    if (m_waitingLook != m_look) {
        m_waitingLabels.clear();
        m_waitingLook = m_look;
        m_waitingHints = m_dc->renderHints();
        const auto* image = static_cast<const QImage*>(m_dc->device());
        m_waitingDpm = QPoint(image->dotsPerMeterX(), image->dotsPerMeterY());
    }
    m_waitingLabels.push_back({number, anchor, direction, rotation, s, overview});
}

void DrawLoc::MakeWaitingLabels(int count)
{
    if (m_waitingLabels.empty())
        return;
    // A picture of the target's resolution and hints stands in for it: the labels are made as a pass would
    // make them, and only while the look is the one they were kept for.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    scratch.setDotsPerMeterX(m_waitingDpm.x());
    scratch.setDotsPerMeterY(m_waitingDpm.y());
    QPainter painter(&scratch);
    painter.setRenderHints(m_waitingHints);
    if (!Begin(&painter))
        return;
    if (MarkLook() != m_waitingLook) {
        m_waitingLabels.clear();
        End();
        return;
    }
    m_look = m_waitingLook;
    m_sprites.UseLook(m_look);
    m_copyParts = true;
    m_makeOnly = true;
    for (int k = 0; k < count && !m_waitingLabels.empty(); ++k) {
        const WaitingLabel label = std::move(m_waitingLabels.back());
        m_waitingLabels.pop_back();
        UseLabelLook(label.s, label.overview);
        (void)DrawLabelPart(label.number, label.anchor, label.direction, label.rotation, label.s, label.overview);
    }
    m_makeOnly = false;
    m_copyParts = false;
    End();
}

void DrawLoc::DrawNumberedMarks(const std::vector<MarkItem>& items, int s, const MarkPass& pass)
{
    if (!showMarks || m_dc == nullptr)
        return;
    UseMarkFont(kMarkFontNormal);
    SetTextColor(palette.numberText);
    SetTransparentBackground();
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
        const bool measured = TextSize(kMarkFontNormal, item.digits, size);
        const QRect bounds = DiscBounds().united(
            QRect(-size.width() / 2 - 4, -size.height() - 4, size.width() + 8, 2 * size.height() + 8));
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
