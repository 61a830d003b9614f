// The thumbnail wall as it opens: whole columns fill its width at 大, 中 and 小, and the captions of a
// photo stay a strip along the foot of its picture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "WallFixture.h"
#include "app/controls/ExpButton.h"
#include "app/thumbs/PhotoGridViewerDlg.h"

namespace {

using namespace app;

TEST(WallLayout, WholeColumnsFillTheWidthAtEverySize)
{
    WallFixture wall(40);
    CPhotoGridViewerDlg dialog(wall.doc, -1, {});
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
        dialog.grab().save(QDir::current().filePath(QStringLiteral("wall-%1.png").arg(QString::fromUtf8(names[size]))));
    }
}

TEST(WallLayout, CaptionsStayAStripAlongThePicturesFoot)
{
    WallFixture wall(3);
    CPhotoGridViewerDlg dialog(wall.doc, -1, {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (int k = 0; k < 3; ++k)
        dialog.CaptionBox(k)->setChecked(true);
    for (int size : {0, 1}) {
        SCOPED_TRACE(size);
        dialog.SizeButton(size)->click();
        QTest::qWait(50);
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
                light += c.red() + c.green() + c.blue() > base.red() + base.green() + base.blue() + 60 ? 1 : 0;
            }
            lightRows += light >= cell.width() / 5 ? 1 : 0;
        }
        EXPECT_GT(lightRows, 0) << "no caption";
        EXPECT_LE(lightRows, cell.height() / 3) << "the caption covers " << lightRows << " of " << cell.height()
                                                << " rows";
    }
}

}  // namespace
