// The thumbnail wall as it opens: whole columns fill its width at 大, 中 and 小, and the captions of a
// photo stay a strip along the foot of its picture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "WallFixture.h"
#include "app/controls/ExpButton.h"
#include "app/thumbs/PhotoGridViewerDlg.h"

namespace {

using namespace app;

TEST(WallLayout, WholeColumnsFillTheWidthAtEverySize)
{
    WallFixture wall(40);
    CPhotoGridViewerDlg dialog(wall.doc, -1, {}, wall.exports);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const char* names[kThumbSizeCount] = {"large", "medium", "small"};
    for (int size : {0, 1, 2}) {
        SCOPED_TRACE(names[size]);
        dialog.SizeButton(size)->click();
        QTest::qWait(50);
        QListView& list = *dialog.List();
        const int width = list.viewport()->width();
        const QRect first = list.visualRect(list.model()->index(0, 0));
        int columns = 0;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            columns += list.visualRect(list.model()->index(row, 0)).top() == first.top() ? 1 : 0;
        ASSERT_GE(columns, 1);
        // What is left beside the last column: at most the room of a scroll bar that does not show.
        const int left = width - columns * list.gridSize().width();
        EXPECT_GE(left, 0);
        EXPECT_LE(left, list.verticalScrollBar()->sizeHint().width() + columns) << columns << " columns";
        // The cells keep about their own size.
        const double scale = double(dialog.ShownCellSize().width()) / dialog.CellSize().width();
        EXPECT_GT(scale, 0.75);
        EXPECT_LT(scale, 1.3);
        dialog.grab().save(
            QDir::current().filePath(QStringLiteral("wall-%1.png").arg(QString::fromUtf8(names[size]))));
    }
}

TEST(WallLayout, CaptionsStayAStripAlongThePicturesFoot)
{
    WallFixture wall(3);
    CPhotoGridViewerDlg dialog(wall.doc, -1, {}, wall.exports);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (int k = 0; k < 3; ++k)
        dialog.CaptionBox(k)->setChecked(true);
    for (int size : {0, 1}) {
        SCOPED_TRACE(size);
        dialog.SizeButton(size)->click();
        ASSERT_TRUE(WaitForShownPictures(dialog));
        // The first photo has a position and a shot time: all three captions apply.
        QImage cell(dialog.CellSize(), QImage::Format_RGB32);
        cell.fill(Qt::black);
        QPainter painter(&cell);
        dialog.PaintCell(painter, QPoint(0, 0), 0);
        painter.end();
        dialog.grab().save(QDir::current().filePath(QStringLiteral("wall-captions-%1.png").arg(size)));
        // Rows where the lightened caption ground spans at least a fifth of the cell.
        const QColor base = WallFixture::Colour(0);
        int lightRows = 0;
        for (int y = 0; y < cell.height(); ++y) {
            int light = 0;
            for (int x = 0; x < cell.width(); ++x) {
                const QColor c = cell.pixelColor(x, y);
                light +=
                    c.red() + c.green() + c.blue() > base.red() + base.green() + base.blue() + 60 ? 1 : 0;
            }
            lightRows += light >= cell.width() / 5 ? 1 : 0;
        }
        EXPECT_GT(lightRows, 0) << "no caption";
        EXPECT_LE(lightRows, cell.height() / 3)
            << "the caption covers " << lightRows << " of " << cell.height() << " rows";
    }
}

}  // namespace

namespace {

// The box of the pixels of `cell` (a part of the grabbed viewport) that show the picture's colour.
QRect PictureBox(const QImage& shot, const QRect& cell, const QColor& colour)
{
    QRect box;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                40)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

// However wide the wall is, a cell widened to fill its column grows as high as its proportions ask: the
// picture shown keeps the proportions of the thumbnail, and the captions stay a strip along its foot.
TEST(WallLayout, WidenedCellsKeepTheirProportionsAndTheirCaptionStrip)
{
    WallFixture wall(6);
    CPhotoGridViewerDlg dialog(wall.doc, -1, {}, wall.exports);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QColor base = WallFixture::Colour(0);
    const auto setCaptions = [&](bool on) {
        for (int k = 0; k < 3; ++k)
            if (dialog.CaptionBox(k)->isChecked() != on)
                QTest::mouseClick(dialog.CaptionBox(k), Qt::LeftButton, {},
                                  dialog.CaptionBox(k)->rect().center());
    };
    for (int width : {800, 1100, 1500}) {
        dialog.resize(width, 700);
        for (int size : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "wall " << width << " wide, size " << size);
            QTest::mouseClick(dialog.SizeButton(size), Qt::LeftButton);
            if (size != 2)
                setCaptions(false);
            ASSERT_TRUE(WaitForShownPictures(dialog));
            QListView& list = *dialog.List();
            const QRect item = list.visualRect(list.model()->index(0, 0));
            // The picture of the first photo, a thumbnail of the cell's own proportions, as it is shown.
            const QRect picture = PictureBox(list.viewport()->grab().toImage(), item, base);
            const QSize own = dialog.CellSize();
            ASSERT_FALSE(picture.isEmpty());
            EXPECT_NEAR(picture.width(), dialog.ShownCellSize().width(), 2);
            EXPECT_NEAR(picture.height(), double(picture.width()) * own.height() / own.width(), 2.5)
                << picture.width() << " x " << picture.height() << " shown for " << own.width() << " x "
                << own.height();
            if (size == 2)
                continue;  // no captions at 小
            // Rows of the picture where the lightened caption ground spans at least a fifth of it: one
            // run that ends at the picture's foot, at most a third of its height.
            setCaptions(true);
            QCoreApplication::processEvents();
            const QImage shot = list.viewport()->grab().toImage();
            std::vector<int> rows;
            for (int y = picture.top(); y <= picture.bottom(); ++y) {
                int light = 0;
                for (int x = picture.left(); x <= picture.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    light +=
                        c.red() + c.green() + c.blue() > base.red() + base.green() + base.blue() + 60 ? 1 : 0;
                }
                if (light >= picture.width() / 5)
                    rows.push_back(y);
            }
            ASSERT_FALSE(rows.empty()) << "no caption";
            EXPECT_EQ(rows.back() - rows.front() + 1, int(rows.size())) << "the caption is not one strip";
            EXPECT_GE(rows.back(), picture.bottom() - picture.height() / 20 - 2)
                << "the caption is off the foot";
            EXPECT_LE(int(rows.size()), picture.height() / 3);
        }
    }
}

namespace {

// The dark pixels (text) of the grabbed viewport inside an area.
int DarkPixels(const QImage& shot, const QRect& area)
{
    int dark = 0;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

}  // namespace

// What the wall draws around each picture as it shows it: the number text centred under the picture, cut
// at the cell's sides; the tick in the check box of a ticked photo only. Painted as the wall paints its
// viewport, at each size.
TEST(WallLayout, TheNumberUnderEachCellAndTheTickOfTheTickedAreDrawn)
{
    WallFixture wall(4);
    const std::int32_t ticked = wall.Id(0);
    const QString longText = QString(60, QLatin1Char('W'));
    (void)wall.doc.Change(ProjectChange::Maps, [&](Project& project) {
        LocationMap map(1);
        map.kind = LocationMap::kWebStandard;
        const QString texts[] = {QStringLiteral("12"), longText};
        for (int k = 0; k < 2; ++k) {
            PlacedPhoto entry;
            entry.photoId = wall.Id(k);
            entry.numberText = texts[k];
            map.photos.entries.push_back(entry);
        }
        project.maps.maps.push_back(map);
        return true;
    });
    CPhotoGridViewerDlg dialog(wall.doc, 0, {ticked}, wall.exports);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (int size : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        QTest::mouseClick(dialog.SizeButton(size), Qt::LeftButton);
        ASSERT_TRUE(WaitForShownPictures(dialog));
        QListView& list = *dialog.List();
        const QImage shot = list.viewport()->grab().toImage();
        const QSize shown = dialog.ShownCellSize();
        const double scale = double(shown.width()) / dialog.CellSize().width();
        const struct
        {
            int row;
            bool label;  // a number text under it
            bool tick;
        } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
        // Row 1's number is far wider than its cell: where row 2 stands beside it, nothing of it may show
        // under row 2.
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << c.row);
            const QRect item = list.visualRect(list.model()->index(c.row, 0));
            const QPoint topLeft(item.x() + (item.width() - shown.width()) / 2, item.y() + 2);
            const QRect under(item.left(), topLeft.y() + shown.height() + 2, item.width(),
                              item.bottom() - topLeft.y() - shown.height() - 1);
            EXPECT_EQ(DarkPixels(shot, under) > 0, c.label);
            // Inside the check box's frame (3 to 16 of the cell's own pixels, scaled as shown).
            const QRect box(topLeft + QPoint(int(std::ceil(5 * scale)), int(std::ceil(5 * scale))),
                            QSize(int(9 * scale), int(9 * scale)));
            EXPECT_EQ(DarkPixels(shot, box) > 0, c.tick);
        }
        // The short number stands centred under its cell.
        const QRect first = list.visualRect(list.model()->index(0, 0));
        const QRect under(first.left(), first.top() + shown.height() + 4, first.width(),
                          first.bottom() - first.top() - shown.height() - 3);
        int left = under.right(), right = under.left();
        for (int y = under.top(); y <= under.bottom(); ++y)
            for (int x = under.left(); x <= under.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_NEAR((left + right) / 2.0, first.center().x(), 3);
    }
}
