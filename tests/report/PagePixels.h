#pragma once

// The pixels of a printed page read back as a picture (Format_RGB32), a row at a time: a call per pixel
// costs more than what the printing tests do with each.

#include <QImage>
#include <QRect>
#include <algorithm>

inline const QRgb* PageRow(const QImage& page, int y)
{
    return reinterpret_cast<const QRgb*>(page.constScanLine(y));
}

// The smallest rectangle holding every pixel that `match` takes; empty when none does.
template <typename Match>
QRect PixelBounds(const QImage& page, Match match)
{
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* row = PageRow(page, y);
        for (int x = 0; x < page.width(); ++x) {
            if (match(row[x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
