#include "view/MarkLayer.h"

#include <QPainter>
#include <algorithm>

namespace locmap {

bool MarkLayer::Holds(const QByteArray& key, QSize size) const
{
    return !m_key.isNull() && m_image.size() == size && m_key == key;
}

QImage* MarkLayer::Begin(const QByteArray& key, QSize size)
{
    m_key = QByteArray();
    m_pendingKey = QByteArray();
    if (qint64(size.width()) * size.height() > kMaxPixels || size.isEmpty()) {
        Clear();
        return nullptr;
    }
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull())
            return nullptr;
        m_image.fill(Qt::transparent);
    } else if (!m_covered.isEmpty()) {
        // Only what the last marks covered holds pixels.
        const QRect area = m_covered.intersected(m_image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(m_image.scanLine(y)) + area.left(), area.width(), QRgb(0));
    }
    m_covered = QRect();
    m_pendingKey = key;
    return &m_image;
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
    if (!area.isEmpty())
        painter.drawImage(area.topLeft() - shift, m_image, area);
}

}  // namespace locmap
