/*
 * Keeps the last pass's marks as one transparent picture and chooses how the next pass draws
 * through it. StartPass returns one of four cases: copy the held picture, clear only where marks
 * whose state changed lay, shift the pixels along with marks that moved alike, or start from a
 * cleared picture. The caller draws into the returned image and reports each drawn area with
 * Cover. EndPass then records places, states and extents and turns the pending key into the held
 * key. `m_covered` bounds the pixels that can hold marks, so clearing and DrawOnto touch only that
 * rectangle.
 */
#include "view/MarkLayer.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace locmap {

bool MarkLayer::Holds(const QByteArray& key, QSize size) const
{
    // A null key means nothing is held; Begin, Move, Clear and Forget set it. The size must match
    // because picture pixels map one to one onto the target.
    return !m_key.isNull() && m_image.size() == size && m_key == key;
}

MarkLayer::Pass MarkLayer::StartPass(const QByteArray& key, QSize size, const std::vector<QPoint>& places,
                                     const std::vector<int>& states, const QRect& visible, QPoint shift)
{
    Pass pass;
    const bool held = Holds(key, size);
    // The key leaves the selection out, so a copy also needs the same places and the same states.
    if (held && m_places == places && m_states == states) {
        pass.copy = true;
        return pass;
    }
    // Marks selected or let go where they are: the layer stays, and only what they covered is drawn again.
    if (held && m_places == places) {
        // Move by a zero offset keeps the pixels in place and clears only the redraw area. The
        // areas are in painter coordinates, and adding `shift` turns them into picture pixels.
        pass.move = StateChange(states, visible, pass.changed);
        pass.picture = pass.move ? Move(key, QPoint(), pass.move->redraw.translated(shift)) : Begin(key, size);
        // A full redraw covers every mark, so no changed mark needs a separate Redraw.
        if (!pass.move)
            pass.changed.clear();
        return pass;
    }
    // Marks that came back moved, as in a dragged view, move the layer; what it does not hold is drawn.
    if (held)
        pass.move = MoveOfMarks(m_places, m_extents, places, visible);
    pass.picture =
        pass.move ? Move(key, pass.move->by, pass.move->redraw.translated(shift)) : Begin(key, size);
    return pass;
}

void MarkLayer::EndPass(std::vector<QPoint> places, std::vector<int> states, std::vector<QRect> extents)
{
    m_places = std::move(places);
    m_states = std::move(states);
    m_extents = std::move(extents);
    // Only now does Holds see the pass; a pass left unfinished is never copied.
    m_key = m_pendingKey;
}

std::optional<MarkMove> MarkLayer::StateChange(const std::vector<int>& states, const QRect& visible,
                                               std::vector<int>& changed) const
{
    changed.clear();
    // Any difference in count means the marks are different ones, so a state-by-state comparison
    // means nothing.
    if (states.size() != m_states.size() || m_extents.size() != m_states.size())
        return std::nullopt;
    // Drawing again more than half the view costs about what drawing all of it does.
    const qint64 most = qint64(visible.width()) * visible.height() / 2;
    qint64 area = 0;
    QRegion redraw;
    for (size_t k = 0; k < states.size(); ++k) {
        if (states[k] == m_states[k])
            continue;
        changed.push_back(int(k));
        // A mark whose old extent lies outside the view is still listed as changed but adds no
        // area.
        const QRect cut = m_extents[k].intersected(visible);
        if (cut.isEmpty())
            continue;
        // With a visible area of 800 by 600 the limit is 240000 pixels; the change that pushes the
        // sum past it abandons the partial redraw.
        area += qint64(cut.width()) * cut.height();
        if (area > most)
            return std::nullopt;
        redraw += cut;
        if (redraw.rectCount() > kMaxRedrawRects)
            redraw = QRegion(redraw.boundingRect());
    }
    // A zero move leaves the picture where it is.
    return MarkMove{QPoint(), redraw};
}

void MarkLayer::Redraw(const QRegion& area)
{
    for (const QRect& rect : area)
        ClearArea(rect);
}

QImage* MarkLayer::Begin(const QByteArray& key, QSize size)
{
    // Both keys are emptied so that the picture counts as held only after EndPass.
    m_key = QByteArray();
    m_pendingKey = QByteArray();
    // A picture too large or empty is freed, and a null return tells the caller to draw without
    // the layer.
    if (qint64(size.width()) * size.height() > kMaxPixels || size.isEmpty()) {
        Clear();
        return nullptr;
    }
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull())
            return nullptr;
        m_image.fill(Qt::transparent);
    } else {
        // Only what the last marks covered holds pixels.
        ClearArea(m_covered);
    }
    // Cover calls during the pass grow this rectangle again from empty.
    m_covered = QRect();
    m_pendingKey = key;
    return &m_image;
}

QImage* MarkLayer::Move(const QByteArray& key, QPoint by, const QRegion& redraw)
{
    m_key = QByteArray();
    m_pendingKey = key;
    const QRect from = m_covered.intersected(m_image.rect());
    const QRect to = from.translated(by).intersected(m_image.rect());
    if (!to.isEmpty() && !by.isNull()) {
        // Rows are moved in the order that reads each before it is overwritten.
        const int first = by.y() > 0 ? to.bottom() : to.top();
        const int step = by.y() > 0 ? -1 : 1;
        // Runs until y leaves the rows of `to`; with by (0,3) each row reads the one 3 above it.
        for (int y = first; to.contains(to.left(), y); y += step) {
            const auto* source = reinterpret_cast<const QRgb*>(m_image.constScanLine(y - by.y()));
            auto* target = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            std::memmove(target + to.left(), source + to.left() - by.x(), size_t(to.width()) * sizeof(QRgb));
        }
    }
    // Clears what the old rectangle left behind outside the new one, and the areas to be drawn
    // again.
    for (const QRect& area : QRegion(from).subtracted(QRegion(to)) + redraw)
        ClearArea(area);
    m_covered = to;
    return &m_image;
}

void MarkLayer::ClearArea(const QRect& area)
{
    // Cutting to the image keeps writes inside it; an empty cut writes no row.
    const QRect cut = area.intersected(m_image.rect());
    for (int y = cut.top(); y <= cut.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(m_image.scanLine(y)) + cut.left(), cut.width(), QRgb(0));
}

void MarkLayer::Clear()
{
    m_key = QByteArray();
    m_pendingKey = QByteArray();
    m_image = QImage();
    m_covered = QRect();
}

void MarkLayer::DrawOnto(QPainter& painter, QPoint shift) const
{
    const QRect area = m_covered.intersected(m_image.rect());
    // Picture pixel p lands at painter point p−shift.
    if (!area.isEmpty())
        painter.drawImage(area.topLeft() - shift, m_image, area);
}

}  // namespace locmap
