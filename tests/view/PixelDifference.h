#pragma once

// How two pictures of one size differ, channel by channel. Header-only.
#include <QImage>
#include <algorithm>
#include <cstdlib>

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
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            const QRgb a = now.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            result.largest = std::max(result.largest, d);
            result.differing += d > tolerance ? 1 : 0;
        }
    }
    return result;
}
