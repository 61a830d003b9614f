// Copying kept mark pictures straight into the target's pixels gives what the painter's drawing gives.
#include <gtest/gtest.h>

#include <QPainter>
#include <string>

#include "MarkScene.h"
#include "PixelCanvas.h"
#include "fe/gdi/Shapes.h"
#include "view/MarkSprites.h"

using locmap::MarkSprites;

namespace {

// A part's picture with fully covering, partly covering and empty pixels side by side, rows with several
// runs, and an empty border that the kept picture is cut from.
QImage PartPicture()
{
    QImage image(24, 18, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 2; y < 16; ++y) {
        for (int x = 3; x < 21; ++x) {
            const int pattern = (x * 7 + y * 13) % 11;
            if (pattern < 2)
                continue;  // holes inside rows
            const int alpha = pattern < 6 ? 255 : 25 * pattern - 20;
            image.setPixel(x, y, qPremultiply(qRgba((x * 40) & 255, (y * 30) & 255, 90, alpha)));
        }
    }
    return image;
}

// A target picture of varied colours.
QImage Ground(QImage::Format format)
{
    QImage image(40, 30, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 11) & 255, (y * 17) & 255, (x * y) & 255));
    return image;
}

TEST(MarkSprites, BlendGivesThePaintersPixelsWhereverThePictureLies)
{
    MarkSprites sprites;
    const MarkSprites::Sprite& sprite =
        sprites.Add(MarkSprites::Key{1, {}, {}}, PartPicture(), QPoint(12, 9));
    ASSERT_FALSE(sprite.image.isNull());
    ASSERT_FALSE(sprite.runs.empty());
    const struct
    {
        const char* what;
        QPoint topLeft;
    } places[] = {
        {"inside", QPoint(8, 6)},
        {"over the left edge", QPoint(-7, 5)},
        {"over the top edge", QPoint(10, -9)},
        {"over the right edge", QPoint(31, 4)},
        {"over the bottom edge", QPoint(12, 22)},
        {"over a corner", QPoint(-10, -8)},
        {"wholly outside", QPoint(45, 40)},
        {"wholly outside, left", QPoint(-30, 2)},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(place.what) + ", format " + std::to_string(int(format)));
            QImage painted = Ground(format);
            {
                QPainter painter(&painted);
                painter.drawImage(place.topLeft, sprite.image);
            }
            QImage copied = Ground(format);
            ASSERT_TRUE(MarkSprites::CanBlendOnto(copied));
            MarkSprites::Blend(sprite, copied, place.topLeft);
            EXPECT_TRUE(copied == painted);
        }
    }
}

TEST(MarkSprites, ShotDotsCopiedMatchDotsDrawnInPlace)
{
    // Dots all over the picture, over its edges and beyond them, on a picture and on a clipped painter (where
    // the kept picture goes through the painter).
    const std::vector<QPoint> points = {{20, 20},  {21, 26},  {0, 0},     {299, 199}, {150, -4},
                                        {-5, 100}, {304, 60}, {120, 203}, {-40, -40}, {160, 90}};
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "unclipped");
        locmap::ViewMap drawer;
        MarkScene::Prepare(drawer, 204);
        PixelCanvas copied;
        copied.Paint([&](QPainter& p) {
            if (clipped)
                p.setClipRect(QRect(10, 10, 250, 170));
            ASSERT_TRUE(drawer.Begin(&p));
            drawer.DrawShotDots(points);
            drawer.End();
        });
        PixelCanvas drawn;
        drawn.Paint([&](QPainter& p) {
            if (clipped)
                p.setClipRect(QRect(10, 10, 250, 170));
            p.setPen(drawer.markRes.m_pens[locmap::DrawLoc::kMarkLight]);
            p.setBrush(drawer.markRes.m_brushes[locmap::DrawLoc::kMarkGrey]);
            for (const QPoint& c : points)
                fe::gdi::DrawEllipse(p, c.x() - 5, c.y() - 5, c.x() + 6, c.y() + 6);
        });
        EXPECT_TRUE(copied.image == drawn.image);
        EXPECT_EQ(copied.At(20, 20), QColor(128, 128, 128));
    }
}

}  // namespace
