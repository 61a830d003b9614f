/*
 * Keeps the pictures of mark parts matching what drawing in place would give. MarkLook turns
 * everything the parts depend on into bytes. BeginCopiedParts turns copying on only for an
 * unscaled image target and sets the look, whole-pixel shift and visible area; EndCopiedParts
 * turns it off. Pass keys and PassEnd states let a kept layer be reused and leave the painter as
 * the pass would. Discs and arrows go through DrawPart under a key. Labels skipped once the time
 * budget runs out, or queued for the other selection, are made later by MakeWaitingLabels on a
 * scratch painter, only while the look is unchanged.
 */
#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <numbers>

#include "fe/Unset.h"
#include "view/DrawLoc.h"
#include "view/DrawLocParts.h"
#include "view/PictureKey.h"

// The pictures of the drawing base's mark parts: the look they are kept for, the keys of a pass and its
// end state, the parts drawn through their pictures, and the labels made ahead while the window is idle.

namespace locmap {

using namespace parts;

// The bytes cover pens, brushes, fonts, style, palette, render hints, icon identities and the
// device's logical DPI. Any change gives different bytes, and the sprite store and every pass key
// start with them. It reads m_dc, so a painter must be begun.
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
    // Copying needs an image target with no scaling, turning or fractional offset and plain
    // blending; otherwise every part is drawn in place.
    m_copyParts = CopiedPartsMatch(*m_dc);
    m_blendTarget = nullptr;
    if (!m_copyParts)
        return;
    m_look = MarkLook();
    m_sprites.UseLook(m_look);
    const QTransform t = m_dc->combinedTransform();
    // These are whole pixels, since CopiedPartsMatch already required an integer translation.
    m_blendShift = QPoint(int(t.dx()), int(t.dy()));
    // This is the device rectangle in the painter's coordinates: an 800 × 600 image with shift
    // (10, -20) gives a visible area from (-10, 20) to (789, 619).
    m_visible = QRect(0, 0, m_dc->device()->width(), m_dc->device()->height()).translated(-m_blendShift);
    // Copied straight into the picture's pixels when the painter would draw them there unclipped.
    auto* image = static_cast<QImage*>(m_dc->device());
    // The device is an image here, because CopiedPartsMatch required that type.
    if (!m_dc->hasClipping() && MarkSprites::CanBlendOnto(*image))
        m_blendTarget = image;
}

void DrawLoc::EndCopiedParts()
{
    // From here DrawPart draws every part in place.
    m_copyParts = false;
    m_blendTarget = nullptr;
}

DrawLoc::PassEnd DrawLoc::TakePassEnd() const
{
    // The painter's state plus this drawer's own text settings, so that copying a kept layer can
    // leave both as drawing its pass would have.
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
    // The look comes first, so any change of look gives a new key.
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
        // Three flags are packed into one int: hasRecord 1, inMarks 2, inLeaders 4; a mark with a
        // record that is only in leaders gives 5.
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
    // With no redraw areas the whole visible area is drawn.
    if (m_redraw.empty())
        return true;
    return std::any_of(m_redraw.begin(), m_redraw.end(),
                       [&](const QRect& area) { return Meet(area, placed); });
}

bool DrawLoc::TextSize(int font, const QString& number, QSize& size)
{
    // While copying, sizes are cached in the sprite store by font and by the number without
    // spaces.
    if (m_copyParts) {
        if (const QSize* known = m_sprites.FindTextSize(font, number)) {
            size = *known;
            // A cached empty size stands for a failed measurement and gives false again.
            return size.width() > 0 && size.height() > 0;
        }
    }
    const bool measured = MeasureText(font == kMarkFontBold ? Spaced(number) : number, size);
    // A failed measurement is cached as an empty size, so it is not tried again.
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
    // The square is centred on the mark with a 4-pixel margin: radius 6, extra width 2 and line
    // width 1 give r = 13 and QRect(-13, -13, 27, 27).
    const int r = style.markRadius + style.baseExtraWidth + style.lineWidth + 4;
    return QRect(-r, -r, 2 * r + 1, 2 * r + 1);
}

QRect DrawLoc::ArrowBounds() const
{
    // The longer of arrow length and disc radius, plus the head, then the same widths and margin
    // as the disc.
    const int r = int(std::max<double>(style.arrowLength, style.markRadius) + style.headLength) +
                  style.baseExtraWidth + style.lineWidth + 4;
    return QRect(-r, -r, 2 * r + 1, 2 * r + 1);
}

void DrawLoc::DrawArrowPart(const QPoint& centre, const QPoint& from, const QPoint& to, int pen)
{
    // The endpoints are kept relative to the centre, so the same arrow at many marks shares one
    // picture.
    const MarkSprites::Key key{kPartArrow, {pen, from.x(), from.y(), to.x(), to.y(), 0}, {}};
    DrawPart(key, centre, ArrowBounds(),
             [&](const QPoint& c) { DrawArrowLine(c + from, c + to, style.headLength); });
}

void DrawLoc::DrawCentreArrowPart(const QPoint& centre, double direction, double rotation, int pen)
{
    // An unset direction draws no arrow.
    if (IsUnset(direction))
        return;
    // Degrees become radians against the rotation: direction 90 with rotation 0 gives θ = -π/2,
    // and AlongArrow then points right by the arrow length.
    const double theta = rotation - direction * std::numbers::pi / 180;
    DrawArrowPart(centre, QPoint(), AlongArrow(QPoint(), style.arrowLength, theta), pen);
}

void DrawLoc::DrawDirectionArrowPart(const QPoint& centre, double direction, double rotation, int pen)
{
    if (IsUnset(direction))
        return;
    const double theta = rotation - direction * std::numbers::pi / 180;
    // Unlike DrawCentreArrowPart, the shaft starts at the disc's edge rather than at its centre.
    DrawArrowPart(centre, AlongArrow(QPoint(), style.markRadius, theta),
                  AlongArrow(QPoint(), style.arrowLength, theta), pen);
}

void DrawLoc::DrawDiscPart(const QPoint& centre, int pen, int brush)
{
    DrawPart(MarkSprites::Key{kPartDisc, {pen, brush, 0, 0, 0, 0}, {}}, centre, DiscBounds(),
             [&](const QPoint& c) { DrawDisc(c); });
}

void DrawLoc::KeepLabelsForLook()
{
    // Queued labels belong to one look. A new look drops them and records the target's hints and
    // resolution for the scratch painter.
    if (m_waitingLook == m_look)
        return;
    m_waitingLabels.clear();
    m_missingLabels.clear();
    m_waitingLook = m_look;
    m_waitingHints = m_dc->renderHints();
    // Callers reach here with a layer open or copying on, so the device is an image.
    const auto* image = static_cast<const QImage*>(m_dc->device());
    m_waitingDpm = QPoint(image->dotsPerMeterX(), image->dotsPerMeterY());
}

void DrawLoc::WaitLabel(const QString& number, const QPoint& anchor, double direction, double rotation, int s,
                        bool overview)
{
    // Only a view's drawer, in a pass through its kept pictures, keeps labels waiting.
    if (m_open == nullptr || m_makeOnly || m_waitingLabels.size() >= size_t(kMaxWaitingLabels))
        return;
    KeepLabelsForLook();
    m_waitingLabels.push_back({number, anchor, direction, rotation, s, overview});
}

void DrawLoc::StartLabelBudget(size_t marks)
{
    m_missingLabels.clear();
    // Room for one left-out label per mark is reserved only when a time budget applies.
    if (keepMarkPictures && labelTimeLimitMs)
        m_missingLabels.reserve(marks);
    // A negative limit becomes 0, so the deadline has passed at once; without a limit it never
    // passes.
    m_labelDeadline = keepMarkPictures && labelTimeLimitMs ? QDeadlineTimer(std::max(0, *labelTimeLimitMs))
                                                           : QDeadlineTimer(QDeadlineTimer::Forever);
}

bool DrawLoc::LeaveOutLabel(const MarkSprites::Key& key, const QRect& placed, const WaitingLabel& label)
{
    // Labels are left out only after the budget runs out, in a pass that really draws.
    if (!keepMarkPictures || !m_copyParts || m_makeOnly || !m_labelDeadline.hasExpired())
        return false;
    // A label that would not show, or that already has a picture, costs no making, so it is drawn
    // or skipped as usual rather than queued.
    if (!Meet(placed, m_visible) || !MeetsRedraw(placed) || m_sprites.Find(key) != nullptr)
        return false;
    // Labels left out are made and kept before the pass is drawn again: no more than the pictures keep.
    if (m_sprites.Count() + int(m_missingLabels.size()) >= MarkSprites::kMaxSprites - 1)
        return false;
    KeepLabelsForLook();
    m_missingLabels.push_back(label);
    return true;
}

void DrawLoc::MakeWaitingLabels(int count, const QDeadlineTimer& until)
{
    // With nothing queued, no painter is begun.
    if (m_waitingLabels.empty() && m_missingLabels.empty())
        return;
    // A picture of the target's resolution and hints stands in for it: the labels are made as a pass would
    // make them, and only while the look is the one they were kept for.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    scratch.setDotsPerMeterX(m_waitingDpm.x());
    scratch.setDotsPerMeterY(m_waitingDpm.y());
    QPainter painter(&scratch);
    painter.setRenderHints(m_waitingHints);
    // If Begin fails, nothing is made and the queues stay.
    if (!Begin(&painter))
        return;
    // The look is worked out again on the scratch painter; if it differs from the one the labels
    // were kept for, they are dropped.
    if (MarkLook() != m_waitingLook) {
        m_waitingLabels.clear();
        m_missingLabels.clear();
        End();
        return;
    }
    m_look = m_waitingLook;
    m_sprites.UseLook(m_look);
    m_copyParts = true;
    m_makeOnly = true;
    // At least one label is made per call, even after the deadline, and no more than count.
    // Left-out labels go before waiting ones, and each list is taken from its end.
    for (int k = 0; k < count && (k == 0 || !until.hasExpired()); ++k) {
        std::vector<WaitingLabel>& labels = m_missingLabels.empty() ? m_waitingLabels : m_missingLabels;
        if (labels.empty())
            break;
        const WaitingLabel label = std::move(labels.back());
        labels.pop_back();
        // Each label is made in the look it was queued for, selected or not, overview or not.
        UseLabelLook(label.s, label.overview);
        (void)DrawLabelPart(label.number, label.anchor, label.direction, label.rotation, label.s, label.overview);
    }
    // The flags are reset so that later drawing is not limited to making pictures.
    m_makeOnly = false;
    m_copyParts = false;
    End();
}

}  // namespace locmap
