#pragma once

// A photograph's worth of detail for the benchmarks that read, reduce or store photos: many small shapes
// in many colours, so that the JPEG holds and decodes about what a camera's photo does.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>

inline QImage TexturedPicture(QSize size, int seed = 57)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(120, 140, 110));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    QRandomGenerator random(seed);
    const int shapes = size.width() * size.height() / 400;
    for (int k = 0; k < shapes; ++k) {
        painter.setBrush(QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        painter.drawEllipse(random.bounded(size.width()), random.bounded(size.height()), 4 + random.bounded(40),
                            4 + random.bounded(40));
    }
    return image;
}
