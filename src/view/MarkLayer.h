#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

class QPainter;

// The photo marks of the last pass as one transparent picture of the target's size, with what they were
// drawn from. A pass that would draw the very same marks (the same look, the same marks at the same
// places) copies the picture instead of drawing each mark again: a view drawn again for anything else
// (the frame, the furniture, a dialog) pays for its marks once.
namespace locmap {

class MarkLayer
{
public:
    // Pictures above this many pixels are not kept, so that the memory stays bounded.
    static constexpr qint64 kMaxPixels = 3840LL * 2160;

    // Whether the last pass drew the marks of `key` into a picture of this size.
    bool Holds(const QByteArray& key, QSize size) const;

    // A transparent picture of the size to draw the marks of `key` into; null when too large. The pass
    // adds what it covered with Cover and ends with Done; until then the layer holds nothing.
    QImage* Begin(const QByteArray& key, QSize size);
    void Cover(const QRect& area) { m_covered |= area; }
    // The held picture moved by `by` for a pass of `key` that draws `redraw` (in the picture's pixels)
    // again: what moves out is dropped, and `redraw` is cleared to be drawn into. The pass ends with Done.
    QImage* Move(const QByteArray& key, QPoint by, const QRegion& redraw);
    void Done() { m_key = m_pendingKey; }
    // Forgets the picture (a pass that could not use it).
    void Clear();

    // Draws the covered pixels with the painter of a target of the same size whose painter coordinates
    // are its pixels moved by -shift.
    void DrawOnto(QPainter& painter, QPoint shift) const;

private:
    // Makes the pixels of the area transparent.
    void ClearArea(const QRect& area);

    QByteArray m_key;
    QByteArray m_pendingKey;
    QImage m_image;
    QRect m_covered;
};

}  // namespace locmap
