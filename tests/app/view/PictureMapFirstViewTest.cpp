// The first view of a picture map, opened from the map list as a user does: the whole frame and the
// map's name, which stands outside the frame along its top edge, lie inside the window, whatever the
// frame's shape and turn.
#include <QDir>
#include <cmath>

#include "GridInput.h"
#include "MainViewFixture.h"
#include "app/controls/Spread7U.h"
#include "app/panes/PaneVariousDlg.h"
#include "model/LocationMap.h"

namespace {

TEST_F(MainFrameViewTest, APictureMapFirstShowsItsWholeFrameAndName)
{
    const struct
    {
        const char* name;
        QSize picture;
        double angle;  // of the frame, radians
    } cases[] = {{"wide", QSize(800, 300), 0.0}, {"tall", QSize(300, 800), 0.0}, {"as wide as the window", QSize(1100, 600), 0.0},
                 {"turned", QSize(600, 400), 0.5}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        const QString file = temp.file(QStringLiteral("plan%1.png").arg(row));
        ASSERT_TRUE(picture.save(file));
        Edit([&](Project& p) {
            ASSERT_TRUE(p.AddImageMap(file));
            LocationMap& map = p.maps.maps.back();
            map.name = QStringLiteral("第%1工区 平面図").arg(row + 1);
            map.frame.angle = c.angle;
        });
        ++row;
        // The user opens the map from the map list.
        gridinput::ClickCell(*frame->MapListPane().Grid(), 2, row);
        QApplication::processEvents();
        ASSERT_EQ(shown->ViewMode(), DisplayMode::PictureMap);
        ASSERT_EQ(shown->CurrentMapIndex(), row - 1);
        shown->RenderView();
        const LocationMap& map = *shown->CurrentMap();
        const fe::gdi::MapFunc2& mapping = shown->PictureDrawer().transform->mapping;
        const QRectF window(QPointF(0, 0), QSizeF(shown->ClientSize()));
        const auto corners = map.frame.Corners();
        for (const Point2& corner : corners) {
            const Point2 p = mapping.Map(corner);
            EXPECT_TRUE(window.contains(QPointF(p.x, p.y))) << "a corner of the frame lies outside: " << p.x << ", " << p.y;
        }
        // The name band stands on the top edge (corner 3 to corner 0), as deep as its font, outwards.
        const Point2 topRight = mapping.Map(corners[3]), topLeft = mapping.Map(corners[0]);
        const Point2 along = (topLeft - topRight).Unit();
        const Point2 outward = Point2(-along.y, along.x).Scale(shown->PictureDrawer().NameBandDepth());
        for (const Point2& p : {topRight + outward, topLeft + outward})
            EXPECT_TRUE(window.contains(QPointF(p.x, p.y))) << "the name band lies outside: " << p.x << ", " << p.y;
        if (c.angle == 0.0) {
            // Drawn there: a red band above the top edge, its upper rows in the window too.
            const QImage& shot = shown->BackBuffer().Picture();
            shot.save(QDir::current().absoluteFilePath(QStringLiteral("picture-map-first-view-%1.png").arg(row)));
            const int top = int(std::lround(topLeft.y));
            const int depth = shown->PictureDrawer().NameBandDepth();
            ASSERT_GE(top - depth, 0) << "the name band's top lies above the window";
            const auto [left, right] = LongestRedRun(shot, top - 2);
            EXPECT_GE(right - left, 40) << "no name band above the frame";
            // Its right end, where no letter stands, is red up to the band's top.
            int reach = top - 2;
            while (reach > 0 && IsNameBandRed(shot.pixelColor(right - 1, reach - 1)))
                --reach;
            EXPECT_LE(reach, top - depth + 2) << "the name band is cut at row " << reach;
        }
    }
}

}  // namespace
