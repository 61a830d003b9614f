/*
 * Stateless helpers for the report sheets: fitting a size into a box, writing degrees, building
 * workbook file names and framing a picture.
 */
#include "report/ReportGeometry.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

QSize FitSizeInBox(int width, int height, int boxWidth, int boxHeight)
{
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return QSize(0, 0);
    double w = 0, h = 0;
    // 4000 × 3000 into 691 × 600: the box is relatively narrower (1.15 < 1.33), so w = 691 and h =
    // trunc(3000 · 691 / 4000) = 518.
    if (static_cast<double>(boxWidth) / boxHeight >= static_cast<double>(width) / height) {
        w = std::trunc(static_cast<double>(width) * boxHeight / height);
        h = boxHeight;
    } else {
        w = boxWidth;
        h = std::trunc(static_cast<double>(height) * boxWidth / width);
    }
    return QSize(std::min(boxWidth, static_cast<int>(w)), std::min(boxHeight, static_cast<int>(h)));
}

QString FormatDms(double degrees)
{
    // Rounding once to whole hundredths of a second lets carries reach minutes and degrees:
    // 139.999999 gives 50400000, shown as 140°0′0.00″.
    const long long hundredths = std::llround(std::fabs(degrees) * 360000.0);
    const long long d = hundredths / 360000;
    const long long m = hundredths / 6000 % 60;
    const long long s = hundredths % 6000;
    // The '-' appears only when something nonzero remains, so a tiny negative value prints as
    // 0°0′0.00″.
    return QStringLiteral("%1%2°%3′%4.%5″")
        .arg(degrees < 0 && hundredths > 0 ? QStringLiteral("-") : QString())
        .arg(d)
        .arg(m)
        .arg(s / 100)
        .arg(s % 100, 2, 10, QChar('0'));
}

QString ReportShownFileName(const QString& fileName)
{
    return QFileInfo(fileName).suffix() == QLatin1String("xlsx") ? fileName
                                                                 : fileName + QStringLiteral(".xlsx");
}

QString ReportOutputPath(const QString& folder, const QString& fileName)
{
    QString path = folder;
    // An empty folder leaves the file name as it is.
    if (!path.isEmpty() && !path.endsWith('/') && !path.endsWith('\\'))
        path += '/';
    return ReportShownFileName(path + fileName);
}

void DrawPictureFrame(QImage& picture, double scale)
{
    // Scale 2.6 gives bands three pixels wide; the right and bottom bands start at width − 3 and
    // height − 3.
    const int w = std::max(1, int(std::lround(scale)));
    QPainter painter(&picture);
    const QRect r = picture.rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), Qt::black);
    painter.fillRect(QRect(r.left(), r.bottom() + 1 - w, r.width(), w), Qt::black);
    painter.fillRect(QRect(r.left(), r.top(), w, r.height()), Qt::black);
    painter.fillRect(QRect(r.right() + 1 - w, r.top(), w, r.height()), Qt::black);
}
