// The pixels of the site overview's photo marks against reference pictures of the direct drawing of every
// mark, at each arrow level, with and without the point icons, in several selections: drawn afresh, and by a
// view's drawer that keeps its marks and follows one selection after another, drawing again only where a
// selection changed, with the labels of the other selection made ahead between passes. Dense scenes put marks, labels and map outlines over each other, so the order of the
// layers shows as well.
//
// To take new reference pictures after an intended change of the marks' look, run the test with
// KELVOR_WRITE_MARK_PICTURES=1 in the environment: it writes them into the source tree and passes.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <functional>

#include "PixelCanvas.h"
#include "PixelDifference.h"
#include "model/LocationMapList.h"
#include "model/PhotoRecord.h"
#include "view/ViewGsi.h"

using locmap::ViewGsi;

namespace {

const QSize kArea(480, 320);
const fe::geo::GeoPoint kCentre(139.7, 35.6);

// The selections the scenes are drawn in, one after another.
const struct
{
    const char* name;
    std::function<bool(int)> selected;  // by the photo's place in the list
} kSelections[] = {
    {"some", [](int k) { return k % 6 == 1; }},
    {"one-less-two-more", [](int k) { return (k % 6 == 1 && k != 13) || k == 40 || k == 41; }},
    {"all", [](int) { return true; }},
    {"none", [](int) { return false; }},
    {"one", [](int k) { return k == 77; }},
};

struct Scene
{
    int zoom;
    PhotoList photos;
    LocationMapList maps;

    // Scattered photos facing every way, some on top of each other, some without a direction, one hidden,
    // and two map outlines across them.
    explicit Scene(int z) : zoom(z)
    {
        const double degrees = 360.0 / (256.0 * (1 << z));
        const auto at = [&](double x, double y) {
            return fe::geo::GeoPoint(kCentre.longitude + (x - kArea.width() / 2) * degrees,
                                     kCentre.latitude - (y - kArea.height() / 2) * degrees * 0.813);
        };
        for (int k = 0; k < 150; ++k) {
            PhotoRecord photo(k + 1);
            photo.position = at(20 + (k * 97) % (kArea.width() - 40), 20 + (k * 61 + k * k * 7) % (kArea.height() - 40));
            photo.direction = k % 9 == 4 ? kUnset : std::fmod(k * 47.3 + 3.7, 360.0);
            photo.flags = k == 30 ? 0u : 1u;
            photos.photos.push_back(photo);
        }
        const fe::geo::GeoPoint a = at(60, 50), b = at(300, 250), c = at(200, 120), d = at(460, 300);
        EXPECT_TRUE(maps.AddWebMap(2, Rect2(a.longitude, b.latitude, b.longitude, a.latitude), 16, false));
        EXPECT_TRUE(maps.AddWebMap(2, Rect2(c.longitude, d.latitude, d.longitude, c.latitude), 16, false));
        maps.maps[0].name = QStringLiteral("北の区間");
    }

    void Select(int selection)
    {
        for (size_t k = 0; k < photos.photos.size(); ++k) {
            std::uint32_t& flags = photos.photos[k].flags;
            flags = kSelections[selection].selected(int(k)) ? flags | PhotoRecord::kFlagSelected
                                                           : flags & ~PhotoRecord::kFlagSelected;
        }
    }
};

struct Look
{
    const char* name;
    int zoom;
    bool icons;
};

void Prepare(ViewGsi& drawer, const Look& look)
{
    drawer.viewport.Set(look.zoom, kCentre, kArea.width(), kArea.height());
    if (look.icons)
        drawer.LoadPointIcons(SourceDataFolder());
    drawer.style.Reset();
    drawer.UseOverviewPalette();
    drawer.SetupResources();
}

// One pass of the overview by the drawer over a ground of lines, into `image` (of kArea, reused from one
// pass to the next: each pass fills it first).
const QImage& Pass(ViewGsi& drawer, const Scene& scene, QImage& image)
{
    if (image.size() != kArea)
        image = QImage(kArea, QImage::Format_RGB32);
    image.fill(QColor(236, 233, 222));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(120, 150, 110), 5));
    for (int x = 30; x < kArea.width(); x += 100)
        painter.drawLine(x, 0, x + 40, kArea.height());
    EXPECT_TRUE(drawer.BeginAtZoom(&painter, scene.zoom));
    drawer.DrawOverview(scene.photos, scene.maps, scene.zoom, true, true);
    drawer.End();
    painter.end();
    return image;
}

QString ReferencePath(const Look& look, int selection)
{
    return QStringLiteral(KELVOR_TEST_DATA_DIR "/marks/overview-%1-%2.png")
        .arg(QString::fromUtf8(look.name), QString::fromUtf8(kSelections[selection].name));
}

// The reference picture of the look in the selection, in the format of the passes' pictures (null when
// it cannot be read).
QImage Reference(const Look& look, int selection)
{
    const QImage reference(ReferencePath(look, selection));
    return reference.isNull() ? reference : reference.convertToFormat(QImage::Format_RGB32);
}

// How many pixels differ from the reference by more than rounding; the picture is kept to look at then.
int Differing(const QImage& now, const QImage& reference, const Look& look, int selection, int& largest)
{
    if (reference.isNull() || reference.size() != now.size())
        return now.width() * now.height();
    const PixelDifference difference = ComparePixels(now, reference, 2);
    const int differing = difference.differing;
    largest = difference.largest;
    if (differing > 20)
        now.save(LookFolder() + QStringLiteral("overview-now-%1-%2.png")
                                    .arg(QString::fromUtf8(look.name), QString::fromUtf8(kSelections[selection].name)));
    return differing;
}

TEST(OverviewPixels, DenseScenesMatchTheirReferencePicturesThroughEverySelection)
{
    const Look looks[] = {{"no-arrows", 12, false}, {"arrows", 14, false}, {"labels", 15, false},
                          {"labels-icons", 15, true}};
    const bool write = qEnvironmentVariableIntValue("KELVOR_WRITE_MARK_PICTURES") == 1;
    const int selections = int(std::size(kSelections));
    QImage image;  // every pass draws into it
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        Scene scene(look.zoom);
        // The view's drawer follows the selections one after another, keeping its marks between passes.
        ViewGsi kept;
        kept.keepMarkPictures = true;
        Prepare(kept, look);
        for (int s = 0; s < selections; ++s) {
            SCOPED_TRACE(kSelections[s].name);
            scene.Select(s);
            ViewGsi fresh;
            Prepare(fresh, look);
            const QImage& drawn = Pass(fresh, scene, image);
            if (write) {
                ASSERT_TRUE(drawn.save(ReferencePath(look, s)));
                continue;
            }
            // Read once for the three passes.
            const QImage reference = Reference(look, s);
            int largest = 0;
            EXPECT_LE(Differing(drawn, reference, look, s, largest), 20)
                << "drawn afresh, largest difference " << largest;
            EXPECT_LE(Differing(Pass(kept, scene, image), reference, look, s, largest), 20)
                << "followed by a kept drawer, largest difference " << largest;
            EXPECT_LE(Differing(Pass(kept, scene, image), reference, look, s, largest), 20)
                << "copied by a kept drawer, largest difference " << largest;
            // The labels the next selections draw are made ahead, as the view makes them while idle.
            while (kept.LabelsWaiting())
                kept.MakeWaitingLabels(50);
        }
    }
}

TEST(OverviewPixels, LabelsAPassHadNoTimeForAreLeftOutUntilMadeThenDrawnWhole)
{
    // A view's drawer that may make no label in a pass: each selection's labels new to it wait, the pass
    // shows the marks without them, and once they are made the next pass shows the whole picture.
    const Look look{"labels", 15, false};
    Scene scene(look.zoom);
    ViewGsi kept;
    kept.keepMarkPictures = true;
    kept.labelTimeLimitMs = 0;
    Prepare(kept, look);
    QImage image;
    for (const int s : {0, 2}) {
        SCOPED_TRACE(kSelections[s].name);
        scene.Select(s);
        const QImage reference = Reference(look, s);
        ASSERT_FALSE(reference.isNull());
        int largest = 0;
        EXPECT_GT(Differing(Pass(kept, scene, image), reference, look, s, largest), 20)
            << "the labels were made within a pass allowed none";
        ASSERT_TRUE(kept.LabelsMissing());
        kept.MakeMissingLabels();
        EXPECT_FALSE(kept.LabelsMissing());
        EXPECT_LE(Differing(Pass(kept, scene, image), reference, look, s, largest), 20)
            << "drawn again with its labels, largest difference " << largest;
        EXPECT_FALSE(kept.LabelsMissing());
    }
}

}  // namespace
