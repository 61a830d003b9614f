// A selection change costs what it changes: a view's drawer that keeps its marks draws again only the marks
// around those selected or let go, on a location map and on the site overview, gives the pixels of a drawer
// that kept nothing, and measures each label's text once, not at every pass.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <functional>

#include "MarkScene.h"
#include "PixelCanvas.h"
#include "model/LocationMapList.h"
#include "view/ViewGsi.h"

namespace {

const QSize kArea(760, 460);
const fe::geo::GeoPoint kCentre(139.7, 35.6);
constexpr int kMarks = 480;

// The point of mark k, spread over the area in a lattice with some jitter.
QPoint MarkPoint(int k)
{
    return QPoint(30 + (k % 30) * 23 + (k * 7) % 5, 30 + (k / 30) * 25 + (k * 11) % 7);
}

// An overview drawer that counts the texts it measures.
class CountingOverview : public locmap::ViewGsi
{
public:
    bool MeasureText(const QString& text, QSize& size) const override
    {
        ++measured;
        return ViewGsi::MeasureText(text, size);
    }
    mutable int measured = 0;
};

struct Overview
{
    PhotoList photos;
    LocationMapList maps;
    CountingOverview drawer;

    Overview()
    {
        const double degrees = 360.0 / (256.0 * (1 << 16));
        for (int k = 0; k < kMarks; ++k) {
            PhotoRecord photo(k + 1);
            const QPoint at = MarkPoint(k);
            photo.position = fe::geo::GeoPoint(kCentre.longitude + (at.x() - kArea.width() / 2) * degrees,
                                               kCentre.latitude - (at.y() - kArea.height() / 2) * degrees * 0.813);
            photo.direction = std::fmod(k * 47.3, 360.0);
            photos.photos.push_back(photo);
        }
    }
    void Select(const std::function<bool(int)>& selected)
    {
        for (size_t k = 0; k < photos.photos.size(); ++k)
            photos.photos[k].flags = 1u | (selected(int(k)) ? PhotoRecord::kFlagSelected : 0u);
    }
    static void Prepare(locmap::ViewGsi& d)
    {
        d.viewport.Set(16, kCentre, kArea.width(), kArea.height());
        d.style.Reset();
        d.UseOverviewPalette();
        d.SetupResources();
    }
    QImage Pass(locmap::ViewGsi& d)
    {
        PixelCanvas canvas(kArea.width(), kArea.height());
        canvas.Paint([&](QPainter& p) {
            ASSERT_TRUE(d.BeginAtZoom(&p, 16));
            d.DrawOverview(photos, maps, 16, true, true);
            d.End();
        });
        return canvas.image;
    }
};

struct Map
{
    MarkScene scene;
    locmap::ViewMap drawer;

    Map()
    {
        for (int k = 0; k < kMarks; ++k)
            scene.Add(k + 1, MarkPoint(k), std::fmod(k * 47.3, 360.0), false, QStringLiteral("%1").arg(k + 1));
    }
    void Select(const std::function<bool(int)>& selected)
    {
        for (size_t k = 0; k < scene.photos.photos.size(); ++k)
            scene.photos.photos[k].flags = 1u | (selected(int(k)) ? PhotoRecord::kFlagSelected : 0u);
    }
    static void Prepare(locmap::ViewMap& d) { MarkScene::Prepare(d, 204); }
    QImage Pass(locmap::ViewMap& d)
    {
        PixelCanvas canvas(kArea.width(), kArea.height());
        canvas.Paint([&](QPainter& p) { scene.Draw(d, p); });
        return canvas.image;
    }
};

// The selections followed one after another, and how many marks' parts each may draw again at most: the
// few around the marks it changed, or all of them.
const struct
{
    const char* what;
    std::function<bool(int)> selected;
    bool fewParts;
} kSteps[] = {
    {"one photo selected", [](int k) { return k == 220; }, true},
    {"another photo instead", [](int k) { return k == 433; }, true},
    {"a second one added", [](int k) { return k == 433 || k == 75; }, true},
    {"every photo", [](int) { return true; }, false},
    {"every photo but one", [](int k) { return k != 300; }, true},
    {"none", [](int) { return false; }, false},
};

template <class Subject, class Drawer>
void FollowSelections(Subject& subject, Drawer& kept)
{
    kept.keepMarkPictures = true;
    Subject::Prepare(kept);
    subject.Select([](int) { return false; });
    (void)subject.Pass(kept);
    const int whole = kept.PartsDrawn();
    ASSERT_GT(whole, 2 * kMarks);
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.what);
        subject.Select(step.selected);
        const int before = kept.PartsDrawn();
        const QImage followed = subject.Pass(kept);
        const int drawn = kept.PartsDrawn() - before;
        if (step.fewParts) {
            EXPECT_LT(drawn, whole / 8) << "of " << whole;
        }
        Drawer fresh;
        fresh.keepMarkPictures = true;
        Subject::Prepare(fresh);
        EXPECT_TRUE(followed == subject.Pass(fresh));
        // Drawn again as it is, the pass copies what it keeps.
        const int copiedFrom = kept.PartsDrawn();
        EXPECT_TRUE(subject.Pass(kept) == followed);
        EXPECT_EQ(kept.PartsDrawn(), copiedFrom);
        // The labels of the other selection are made ahead every other step, as the view makes them while
        // idle; the next selection draws them copied.
        while ((&step - kSteps) % 2 == 0 && kept.LabelsWaiting())
            kept.MakeWaitingLabels(40);
    }
}

TEST(SelectionRedraw, OnALocationMapASelectionChangeDrawsOnlyAroundTheMarksItChanged)
{
    Map map;
    FollowSelections(map, map.drawer);
}

TEST(SelectionRedraw, OnTheOverviewASelectionChangeDrawsOnlyAroundTheMarksItChanged)
{
    Overview overview;
    FollowSelections(overview, overview.drawer);
}

TEST(SelectionRedraw, TheOverviewMeasuresEachLabelOnce)
{
    Overview overview;
    CountingOverview& drawer = overview.drawer;
    drawer.keepMarkPictures = true;
    Overview::Prepare(drawer);
    overview.Select([](int k) { return k % 2 == 0; });
    (void)overview.Pass(drawer);
    // Each label's text once (zoom 16 labels every photo), whatever it was selected.
    EXPECT_LE(drawer.measured, kMarks + 10);
    EXPECT_GE(drawer.measured, kMarks);
    const int first = drawer.measured;
    // Made ahead while the view is idle, the selected labels are drawn without a text measured.
    ASSERT_TRUE(drawer.LabelsWaiting());
    while (drawer.LabelsWaiting())
        drawer.MakeWaitingLabels(40);
    EXPECT_EQ(drawer.measured, first);
    // Selections and a view moved by a pixel draw the labels again without measuring them.
    overview.Select([](int k) { return k % 3 == 0; });
    (void)overview.Pass(drawer);
    drawer.viewport.Set(16, fe::geo::GeoPoint(kCentre.longitude + 0.00001, kCentre.latitude), kArea.width(),
                        kArea.height());
    (void)overview.Pass(drawer);
    EXPECT_LE(drawer.measured - first, 10);
}

}  // namespace
