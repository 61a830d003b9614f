// The wall of a large job scrolled from its top to its bottom: however many photos pass by, it holds no more
// pictures than its bound, and every thumbnail it shows is the one of the photo its cell stands for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <iostream>
#include <set>

#include "LargeProject.h"
#include "TempFolder.h"
#include "WallFixture.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/ProjectOpener.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "model/AppSettings.h"

namespace {

using app::CPhotoGridViewerDlg;

TEST(WallMemory, ScrolledThroughFiveThousandPhotosItHoldsBoundedPicturesEachTheRightOne)
{
    constexpr int kPhotos = 5000;
    TempFolder temp;
    large_project::Shape shape;
    shape.photos = kPhotos;
    shape.maps = 0;
    shape.photoFiles = false;
    shape.photoSize = QSize(160, 120);
    shape.thumbnails[0] = shape.thumbnails[2] = false;  // the wall opens at 中
    const QString file = large_project::Write(temp.path(), QStringLiteral("job"), shape);
    ASSERT_FALSE(file.isEmpty());
    AppSettings docSettings = AppSettings::Defaults();
    CTavrelDoc doc{docSettings};
    ASSERT_EQ(app::ProjectOpener(doc, nullptr).Open(file), app::kOpened);

    RecordedPhotoSetExports exports;
    CPhotoGridViewerDlg dialog(doc, -1, {}, exports);
    dialog.resize(1400, 1000);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.CellSize(), QSize(160, 120));
    QListView& list = *dialog.List();
    QScrollBar& bar = *list.verticalScrollBar();
    // The bound bites: far fewer pictures than photos, within the wall's memory budget (each picture of
    // the cell's size, 24 bits a pixel).
    const int bound = dialog.Pictures().Capacity();
    ASSERT_LT(bound, kPhotos / 4);
    ASSERT_LE(qint64(bound) * 160 * 120 * 3, app::ThumbPictures::kBudgetBytes);

    std::set<std::int32_t> checked;
    int steps = 0, mostHeld = 0;
    // The screen's pixels of the viewport, drawn again at each step where unread cells show. One picture
    // kept over the steps: a fresh one per step costs its every page again.
    QImage shot(list.viewport()->size(), QImage::Format_RGB32);
    for (int lastValue = -1;; ++steps) {
        ASSERT_LT(steps, kPhotos) << "the wall never reached its bottom";
        if (bar.value() != lastValue) {
            lastValue = bar.value();
            ASSERT_TRUE(WaitForShownPictures(dialog));
            // The cells shown whose thumbnails were not read yet, taken from the screen in one piece.
            const QSize cell = dialog.ShownCellSize();
            std::vector<std::pair<int, QRect>> unread;
            QRect area;
            for (int row : ShownRows(dialog)) {
                if (checked.count(dialog.Wall().IdAt(row)))
                    continue;
                const QRect item = list.visualRect(list.model()->index(row, 0));
                const QRect picture(item.x() + (item.width() - cell.width()) / 2, item.y() + 2, cell.width(),
                                    cell.height());
                unread.emplace_back(row, picture);
                area |= picture;
            }
            area &= list.viewport()->rect();
            ASSERT_EQ(shot.size(), list.viewport()->size());
            if (!area.isEmpty())
                list.viewport()->render(&shot, area.topLeft(), QRegion(area));
            for (const auto& [row, picture] : unread) {
                // A cell cut by the viewport's edge is read when its mark shows whole; only the area just
                // drawn is read.
                const int id = area.contains(picture.intersected(list.viewport()->rect()))
                                   ? large_project::ReadIdMark(shot, picture)
                                   : -1;
                if (id < 0 && !list.viewport()->rect().contains(picture))
                    continue;
                ASSERT_EQ(id, dialog.Wall().IdAt(row)) << "row " << row;
                checked.insert(id);
            }
            mostHeld = std::max(mostHeld, dialog.Pictures().Held());
            ASSERT_LE(dialog.Pictures().Held(), bound);
        }
        if (bar.value() == bar.maximum())
            break;
        // One turn of the mouse wheel down over the wall.
        const QPoint at = list.viewport()->rect().center();
        QWheelEvent wheel(at, list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list.viewport(), &wheel);
    }
    EXPECT_EQ(checked.size(), size_t(kPhotos));
    EXPECT_GT(mostHeld, 0);
    std::cout << "scrolled in " << steps << " steps; at most " << mostHeld << " of " << bound
              << " pictures held" << std::endl;
}

}  // namespace
