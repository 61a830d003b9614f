/*
 * Turns pictures in two ways: exact quarter turns through QTransform, and any angle by mapping
 * each target pixel back into the source and taking the nearest source pixel.
 */
#include "fe/img/Rotate.h"

#include <QTransform>
#include <cmath>

#include "fe/Failure.h"

void PlgImage(QImage& target, const QImage& source, int angle)
{
    if (angle != 90 && angle != 180 && angle != 270)
        throw fe::Failure(QStringLiteral("PlgImage:回転角度エラー"));
    // Qt's y axis points down, so a counter-clockwise turn on screen is a negative rotation; quarter
    // turns are exact pixel moves.
    target = source.transformed(QTransform().rotate(-angle)).convertToFormat(QImage::Format_RGB888);
}

void RotateImageInto(const fe::img::Image& source, double angle, fe::img::Image& target)
{
    RotateImageInto(source, angle, target, QSizeF(source.Width(), source.Height()));
}

void RotateImageInto(const fe::img::Image& source, double angle, fe::img::Image& target, const QSizeF& area)
{
    const int sw = source.Width();
    const int sh = source.Height();
    const int tw = target.Width();
    const int th = target.Height();
    // An empty target has nothing to fill; an empty source fills the whole target with one colour.
    if (tw <= 0 || th <= 0)
        return;
    if (sw <= 0 || sh <= 0) {
        target.Fill(0x00FFFFFF);
        return;
    }
    // The loops walk rows as 32-bit words; pictures of another depth are converted first.
    const QImage src = source.Picture().depth() == 32
                           ? source.Picture()
                           : source.Picture().convertToFormat(QImage::Format_RGB32);
    QImage& dst = target.Picture();
    if (dst.depth() != 32)
        dst.convertTo(QImage::Format_RGB32);
    // These are source pixels per target pixel: with an area of 200 × 200 and a 100 × 100 target
    // both are 2, so the target shows the area at half size.
    const double fy = area.height() / th;
    const double fx = area.width() / tw;
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    for (int i = 0; i < th; ++i) {
        // Offsets from the target centre, in source pixels, are turned and moved to the source
        // centre. At angle 0 with the numbers above and a 200 × 200 source, target pixel (0, 0)
        // gives r = o = -100 and so source pixel (0, 0).
        const double o = (i - th / 2) * fy;
        auto* row = reinterpret_cast<QRgb*>(dst.scanLine(i));
        for (int j = 0; j < tw; ++j) {
            const double r = fx * (j - tw / 2);
            const int sx = int(r * c - o * s + sw * 0.5);
            const int sy = int(r * s + o * c + sh / 2);
            if (sx >= 0 && sy >= 0 && sx < sw && sy < sh)
                row[j] = reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
            else
                row[j] = 0xFFFFFFFFu;
        }
    }
}
