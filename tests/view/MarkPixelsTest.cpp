// The pixels of photo marks against reference pictures taken from the direct drawing of every part (disc,
// ring, arrow, label, leader line, number), so that a faster way of drawing the same marks keeps their look.
// Dense scenes put marks over each other, so the order of the layers across marks shows as well.
//
// To take new reference pictures after an intended change of the marks' look, run the test with
// KELVOR_WRITE_MARK_PICTURES=1 in the environment: it writes them into the source tree and passes.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "MarkScene.h"
#include "PixelCanvas.h"
#include "PixelDifference.h"
#include "fe/Unset.h"

using locmap::ViewMap;

namespace {

struct Look
{
    const char* name;  // the reference picture's file name, without ".png"
    int markKind;
    std::uint32_t color;
    bool icons;
    bool leaders;
    bool arrows;
    bool plain;
    double scale;       // SetScaled factor of an output picture; 1 for the screen
    double rotation;    // the map transform's rotation in radians
};

// Deterministic scattered marks, some on top of each other, of every state a mark can be in.
void AddMarks(MarkScene& scene, int count, QSize area)
{
    for (int k = 0; k < count; ++k) {
        const QPoint at(20 + (k * 97) % (area.width() - 40), 20 + (k * 61 + k * k * 7) % (area.height() - 40));
        const double direction = k % 9 == 4 ? kUnset : std::fmod(k * 47.3 + 3.7, 360.0);
        const QString number = k % 4 == 0 ? QStringLiteral("No.%1a").arg(k) : QStringLiteral("P%1").arg(k);
        PlacedPhoto& entry = scene.Add(k + 1, at, direction, k % 6 == 1, number, k % 13 != 7);
        if (k % 5 == 2)
            entry.labelOffset = Point2((k % 3 - 1) * 25.0, 18.0);
    }
}

// The scene drawn by a drawer that keeps its marks as pictures or not, over `passes` passes of the same
// drawer (later passes of a keeping drawer copy the kept picture), into `image`; the last pass's picture.
// Each pass fills the picture first, so one picture serves every pass and every scene. A drawer that
// `defers` its labels makes none in a pass: they are made after the first, which left them out.
const QImage& Render(const Look& look, bool keep, int passes, QImage& image, bool defers = false)
{
    const QSize area(480, 320);
    MarkScene scene;
    AddMarks(scene, 90, area);
    // The arrows and labels of a turned map turn by its transform's angle; the points stay.
    scene.map.transform.value = look.rotation;
    ViewMap drawer;
    drawer.keepMarkPictures = keep;
    if (defers)
        drawer.labelTimeLimitMs = 0;
    if (look.icons)
        drawer.LoadPointIcons(SourceDataFolder());
    MarkScene::Prepare(drawer, look.color);
    drawer.style.markKind = look.markKind;
    if (look.markKind == 1)
        drawer.style.markRadius = 11;
    if (look.scale != 1.0)
        drawer.style.SetScaled(look.scale);
    drawer.style.showLeaders = look.leaders ? 1 : 0;
    drawer.style.showArrows = look.arrows ? 1 : 0;
    drawer.style.plain = look.plain ? 1 : 0;
    drawer.SetupResources();

    if (image.size() != area)
        image = QImage(area, QImage::Format_RGB32);
    for (int pass = 0; pass < passes; ++pass) {
        image.fill(QColor(236, 233, 222));
        QPainter painter(&image);
        painter.setPen(QPen(QColor(120, 150, 110), 5));
        for (int x = 30; x < area.width(); x += 100)
            painter.drawLine(x, 0, x + 40, area.height());
        scene.Draw(drawer, painter);
        if (defers && pass == 0) {
            // Labelled marks leave every label out; numbered marks have none.
            EXPECT_EQ(drawer.LabelsMissing(), look.markKind == 0) << look.name;
            drawer.MakeMissingLabels();
        }
    }
    if (defers) {
        EXPECT_FALSE(drawer.LabelsMissing()) << look.name;
    }
    return image;
}

QString ReferencePath(const Look& look)
{
    return QStringLiteral(KELVOR_TEST_DATA_DIR "/marks/") + QString::fromUtf8(look.name) +
           QStringLiteral(".png");
}

TEST(MarkPixels, DenseScenesMatchTheirReferencePictures)
{
    const Look looks[] = {
        {"default-icons-leaders", 0, 204, true, true, true, false, 1.0, 0.0},
        {"colour-labels", 0, 0xC04000, false, false, true, false, 1.0, 0.0},
        {"plain-labels-no-arrows", 0, 0x00A000, false, true, false, true, 1.0, 0.0},
        {"turned-map", 0, 204, false, true, true, false, 1.0, 0.6},
        {"output-scale", 0, 204, true, true, true, false, 1.8, 0.0},
        {"numbered-discs", 1, 0x0000FF, false, false, true, false, 1.0, 0.0},
        {"hollow-numbered-discs", 1, 0x008080, false, false, true, true, 1.0, 0.0},
    };
    const bool write = qEnvironmentVariableIntValue("KELVOR_WRITE_MARK_PICTURES") == 1;
    // Drawn part by part, through a kept picture of the marks, and copied from that picture.
    const struct
    {
        const char* what;
        bool keep;
        int passes;
        bool defers;
    } ways[] = {{"parts", false, 1, false},
                {"kept picture drawn", true, 1, false},
                {"kept picture copied", true, 3, false},
                {"labels left for later, drawn again with them", true, 2, true}};
    QImage image;  // every scene is drawn into it
    for (const Look& look : looks) {
        // Read once for the three ways.
        QImage reference;
        for (const auto& way : ways) {
            SCOPED_TRACE(way.what);
            const QImage& now = Render(look, way.keep, way.passes, image, way.defers);
            if (write) {
                if (!way.keep) {
                    ASSERT_TRUE(now.save(ReferencePath(look))) << look.name;
                }
                continue;
            }
            if (reference.isNull())
                reference = QImage(ReferencePath(look)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(reference.isNull()) << look.name;
            ASSERT_EQ(reference.size(), now.size()) << look.name;
            // Small differences are allowed on a few pixels (ComparePixels says which).
            const auto [differing, largest] = ComparePixels(now, reference, 2);
            EXPECT_LE(differing, 20) << look.name << " (largest channel difference " << largest << ")";
            if (differing > 20)
                now.save(LookFolder() + QStringLiteral("marks-now-") + QString::fromUtf8(look.name) +
                         QStringLiteral(".png"));
        }
    }
}

}  // namespace
