// A drawer that keeps its marks as one picture copies it only while the marks stay the same: any change of
// a mark or of the look draws them again, and a copied pass leaves what a drawn pass leaves.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <functional>
#include <string>

#include "MarkScene.h"
#include "PixelCanvas.h"
#include "fe/Unset.h"

using locmap::ViewMap;

namespace {

// Both drawers in each comparison use this colour, so only a deliberate look change makes their
// marks differ.
constexpr std::uint32_t kGreen = 0x00C000;

// Four marks, one of them with no direction (kUnset); the copied-pass test expects one label box
// for each of the four.
void Populate(MarkScene& scene)
{
    scene.Add(1, QPoint(60, 60), 30, false, QStringLiteral("1"));
    scene.Add(2, QPoint(150, 90), 200, true, QStringLiteral("No.2"));
    scene.Add(3, QPoint(230, 140), kUnset, false, QStringLiteral("3"));
    scene.Add(4, QPoint(100, 150), 300, false, QStringLiteral("4"), false);
}

void Prepare(ViewMap& drawer, std::uint32_t color)
{
    // The style is changed before SetupResources, and SetupResources runs last; the look changes
    // below also call it again after changing the style.
    MarkScene::Prepare(drawer, color);
    drawer.style.showLeaders = 1;
    drawer.SetupResources();
}

// Many marks with leader lines and moved labels, over each other and across the right and bottom edges.
void PopulateDense(MarkScene& scene)
{
    // The marks fill x 50..329 and y 45..224. For example, k = 5 lands at (50 + 265, 45 + 220 %
    // 180) = (315, 85) with direction 41·5 + 5 = 210. Every k with k % 9 == 4 (4, 13, 22, 31) has
    // no direction.
    for (int k = 0; k < 40; ++k) {
        const QPoint at(50 + (k * 53) % 280, 45 + (k * 29 + k * k * 3) % 180);
        const double direction = k % 9 == 4 ? kUnset : std::fmod(k * 41.0 + 5.0, 360.0);
        PlacedPhoto& entry =
            scene.Add(k + 1, at, direction, k % 7 == 3, QStringLiteral("No.%1").arg(k), k % 11 != 6);
        // Every fourth mark from k = 1 has its label moved 20 down, and sideways by −30, 0 or 30
        // as k % 3 is 0, 1 or 2 (k = 5 gives +30).
        if (k % 4 == 1)
            entry.labelOffset = Point2((k % 3 - 1) * 30.0, 20.0);
    }
}

// One pass of the scene's grey dots and marks by the drawer.
QImage Pass(ViewMap& drawer, MarkScene& scene)
{
    PixelCanvas canvas;
    canvas.Paint([&](QPainter& p) {
        // The transform must point at the scene's map before Begin; each pass sets it again.
        drawer.transform = &scene.map.transform;
        // A failed assertion here leaves only the lambda, so the pass still returns the blank
        // canvas.
        ASSERT_TRUE(drawer.Begin(&p));
        std::vector<QPoint> dots;
        for (const PlacedPhoto& entry : scene.map.photos.entries)
            dots.push_back(QPoint(int(entry.x) + 7, int(entry.y) - 9));
        drawer.DrawShotDots(dots);
        drawer.DrawMapPhotos(scene.map, scene.photos);
        drawer.End();
    });
    return canvas.image;
}

TEST(MarkLayer, AChangedMarkOrLookIsDrawnAgain)
{
    // A generic lambda, so the same no-op fills both the scene and the look slot.
    const auto none = [](auto&) {};
    const struct
    {
        const char* what;
        std::function<void(MarkScene&)> scene;
        std::function<void(ViewMap&)> look;
    } changes[] = {
        {"nothing", none, none},
        {"a mark moved by a pixel", [](MarkScene& s) { s.map.photos.entries[0].x += 1; }, none},
        {"a photo selected", [](MarkScene& s) { s.photos.photos[0].flags |= PhotoRecord::kFlagSelected; },
         none},
        {"a direction turned", [](MarkScene& s) { s.map.photos.entries[2].direction = 90; }, none},
        {"a number", [](MarkScene& s) { s.map.photos.entries[1].numberText = QStringLiteral("No.9"); }, none},
        {"a label moved", [](MarkScene& s) { s.map.photos.entries[0].labelOffset = Point2(30, 10); }, none},
        {"a label dragged straight down", [](MarkScene& s) { s.map.photos.entries[0].labelOffset = Point2(0, 25); },
         none},
        {"a label dragged straight up", [](MarkScene& s) { s.map.photos.entries[1].labelOffset = Point2(0, -25); },
         none},
        {"a label dragged straight right", [](MarkScene& s) { s.map.photos.entries[0].labelOffset = Point2(25, 0); },
         none},
        {"the mark colour", none, [](ViewMap& d) { Prepare(d, 0x0000FF); }},
        {"arrows hidden", none,
         [](ViewMap& d) {
             d.style.showArrows = 0;
             d.SetupResources();
         }},
        {"leaders hidden", none,
         [](ViewMap& d) {
             d.style.showLeaders = 0;
             d.SetupResources();
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        MarkScene scene;
        Populate(scene);
        ViewMap kept;
        kept.keepMarkPictures = true;
        Prepare(kept, kGreen);
        const QImage before = Pass(kept, scene);
        // The second pass of an unchanged scene copies the kept picture, and it must give the same
        // pixels as the drawn first pass.
        EXPECT_TRUE(Pass(kept, scene) == before);  // copied from the kept pictures
        c.scene(scene);
        c.look(kept);

        // The same drawer after the change, against a new one that has kept nothing.
        const QImage after = Pass(kept, scene);
        ViewMap fresh;
        fresh.keepMarkPictures = true;
        Prepare(fresh, kGreen);
        // The fresh drawer gets the same look change after Prepare, so for the colour case both
        // drawers end with 0x0000FF.
        c.look(fresh);
        EXPECT_TRUE(after == Pass(fresh, scene));
        // Only the "nothing" case may give the old picture; every real change must show in the
        // pixels.
        EXPECT_EQ(after == before, std::string(c.what) == "nothing");
        // The kept drawer's label boxes must also match those of a drawer that kept nothing.
        EXPECT_EQ(kept.labelBoxes, fresh.labelBoxes);
    }
}

TEST(MarkLayer, MovedMarksAreDrawnAsADrawerThatKeptNothingDrawsThem)
{
    // Each move starts from where the last one left the marks; one mark may move its own way.
    const struct
    {
        const char* what;
        QPoint all;
        // Indices 12 and 30 name marks of the 40 made by PopulateDense.
        int other;  // the mark that moves otherwise, or -1
        QPoint otherMove;
    } moves[] = {
        {"a pixel right", {1, 0}, -1, {}},     {"a pixel up", {0, -1}, -1, {}},
        {"back and down", {-3, 2}, -1, {}},    {"one mark dragged away", {1, 0}, 12, {40, -25}},
        {"one mark held", {2, 1}, 30, {0, 0}}, {"further than the picture is wide", {170, 0}, -1, {}},
        {"back", {-170, 0}, -1, {}},           {"nothing", {0, 0}, -1, {}},
    };
    MarkScene scene;
    PopulateDense(scene);
    ViewMap kept;
    kept.keepMarkPictures = true;
    Prepare(kept, kGreen);
    (void)Pass(kept, scene);
    for (const auto& move : moves) {
        SCOPED_TRACE(move.what);
        for (size_t k = 0; k < scene.map.photos.entries.size(); ++k) {
            // The moves add up: after 170 right and then 170 back, the marks are where the earlier
            // moves left them.
            const QPoint by = int(k) == move.other ? move.otherMove : move.all;
            scene.map.photos.entries[k].x += by.x();
            scene.map.photos.entries[k].y += by.y();
        }
        const QImage moved = Pass(kept, scene);
        ViewMap fresh;
        fresh.keepMarkPictures = true;
        Prepare(fresh, kGreen);
        EXPECT_TRUE(moved == Pass(fresh, scene));
        EXPECT_EQ(kept.labelBoxes, fresh.labelBoxes);
    }
}

TEST(MarkLayer, ACopiedPassLeavesTheLabelBoxesAndThePainterAsADrawnPass)
{
    MarkScene scene;
    Populate(scene);
    ViewMap drawer;
    drawer.keepMarkPictures = true;
    Prepare(drawer, kGreen);
    // The pen and font are read before End, so each pass's left-over painter state is captured.
    QPen drawnPen, copiedPen;
    QFont drawnFont, copiedFont;
    const auto pass = [&](QPen& pen, QFont& font) {
        PixelCanvas canvas;
        canvas.Paint([&](QPainter& p) {
            drawer.transform = &scene.map.transform;
            ASSERT_TRUE(drawer.Begin(&p));
            drawer.DrawMapPhotos(scene.map, scene.photos);
            pen = p.pen();
            font = p.font();
            drawer.End();
        });
    };
    pass(drawnPen, drawnFont);
    const QHash<std::int32_t, Rect2i> drawnBoxes = drawer.labelBoxes;
    // One label box for each of the four marks in Populate.
    ASSERT_EQ(drawnBoxes.size(), 4);
    // The boxes are cleared so the copied pass has to make them again rather than keep the drawn
    // pass's boxes.
    drawer.labelBoxes.clear();
    pass(copiedPen, copiedFont);
    EXPECT_EQ(drawer.labelBoxes, drawnBoxes);
    EXPECT_EQ(copiedPen, drawnPen);
    EXPECT_EQ(copiedFont, drawnFont);
}

}  // namespace
