#pragma once

// How two pictures of one size differ, channel by channel. Header-only.
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <cstring>

struct PixelDifference
{
    int differing = 0;  // pixels whose largest channel difference passes the tolerance
    int largest = 0;    // the largest channel difference of any pixel
};

// Small differences of a channel (rounding of blended text edges) stay within `tolerance`; a mark drawn
// elsewhere, in another colour or in another order changes many pixels by much.
inline PixelDifference ComparePixels(const QImage& now, const QImage& reference, int tolerance)
{
    PixelDifference result;
    const auto compare = [&](QRgb a, QRgb b) {
        const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        result.largest = std::max(result.largest, d);
        result.differing += d > tolerance ? 1 : 0;
    };
    // Pictures of 32-bit pixels are read a row at a time, and a row of the same bytes in both has no
    // difference to count: most rows match, and pixel() by pixel() costs more than the comparing.
    const bool rows = now.format() == QImage::Format_RGB32 && reference.format() == QImage::Format_RGB32;
    for (int y = 0; y < now.height(); ++y) {
        const QRgb* a = rows ? reinterpret_cast<const QRgb*>(now.constScanLine(y)) : nullptr;
        const QRgb* b = rows ? reinterpret_cast<const QRgb*>(reference.constScanLine(y)) : nullptr;
        if (rows && std::memcmp(a, b, std::size_t(now.width()) * sizeof(QRgb)) == 0)
            continue;
        for (int x = 0; x < now.width(); ++x)
            compare(rows ? a[x] : now.pixel(x, y), rows ? b[x] : reference.pixel(x, y));
    }
    return result;
}
