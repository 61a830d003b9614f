// The photo list in the main frame with its real view: the view keeps at least half of the window on
// every map kind, the list scrolls sideways to the columns the pane has no room for, and a wide window
// shows them whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "../frame/OfflineView.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"

using namespace app;

namespace {

// The visible columns that do not lie whole inside the list's viewport, or whose header does not fit.
QStringList CutColumns(const CSpread7U& grid)
{
    QStringList cut;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        const QString title = PhotoColumnTitle(c + 1).split(u'\n').join(u' ');
        const int left = grid.columnViewportPosition(c);
        if (left < 0 || left + grid.columnWidth(c) > grid.viewport()->width())
            cut << title;
        for (const QString& line : PhotoColumnTitle(c + 1).split(u'\n'))
            if (grid.horizontalHeader()->fontMetrics().horizontalAdvance(line) >= grid.columnWidth(c))
                cut << title + QStringLiteral(" (header)");
    }
    return cut;
}

// Every visible column, brought into view by the list's sideways scroll, lies whole in the viewport.
QStringList ColumnsNotReachable(CSpread7U& grid)
{
    QStringList unreachable;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        grid.scrollTo(grid.model()->index(0, c));
        const int left = grid.columnViewportPosition(c);
        if (left < 0 || left + grid.columnWidth(c) > grid.viewport()->width())
            unreachable << PhotoColumnTitle(c + 1).split(u'\n').join(u' ');
    }
    grid.horizontalScrollBar()->setValue(0);
    return unreachable;
}

}  // namespace

TEST(PhotoPaneLayout, TheMapKeepsHalfTheWindowAndTheListScrollsSideways)
{
    PhotoFrame f(12);
    // Shot times of the widest form, as a camera writes them.
    (void)f.document.Change(ProjectChange::Photos, [](Project& project) {
        for (PhotoRecord& photo : project.photos.photos) {
            photo.date = QStringLiteral("2024/12/28");
            photo.time = QStringLiteral("23:58:59");
            photo.position = fe::geo::GeoPoint(-139.123456, -35.123456);
            photo.direction = 359.5;
        }
        return true;
    });
    InstallOfflineView(f);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    EXPECT_EQ(f.frame->size(), QSize(1024, 720));  // the size of a first start
    auto* pane = qobject_cast<CPanePhotoDlg*>(f.frame->PhotoPane()->widget());
    ASSERT_NE(pane, nullptr);
    CSpread7U& grid = *pane->Grid();
    const auto mapWidth = [&] { return f.frame->centralWidget()->width(); };
    const auto settle = [&] {
        pane->FillList();
        QTest::qWait(100);
    };

    // The overview, then a registered picture map in a plane zone with its placed and plane-coordinate
    // columns: at the first start's size the view keeps half of the window, the pane its buttons, and
    // every column is reached by scrolling the list sideways.
    for (DisplayMode mode : {DisplayMode::Overview, DisplayMode::PlaneMap}) {
        pane->ApplyViewMode(mode, 0);
        settle();
        f.frame->grab().save(QDir::current().filePath(QStringLiteral("photo-pane-mode%1.png").arg(int(mode))));
        EXPECT_GE(mapWidth(), f.frame->width() / 2) << "mode " << int(mode);
        EXPECT_EQ(ColumnsNotReachable(grid).join(u',').toStdString(), "") << "mode " << int(mode);
        for (CExpButton* button : pane->findChildren<CExpButton*>())
            EXPECT_TRUE(pane->rect().contains(button->geometry())) << "mode " << int(mode);
    }
    EXPECT_FALSE(grid.isColumnHidden(kColPlaneXY - 1));

    // Ctrl+A selects every photo and leaves the list where it is.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pane->GetSelectedRows().size(), 12u);
    QTest::qWait(50);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);

    // A wide window shows the overview's columns whole, beside a view that still has its half; narrowed
    // again, the pane gives the width back.
    pane->ApplyViewMode(DisplayMode::Overview, 0);
    f.frame->resize(1600, 1000);
    settle();
    f.frame->grab().save(QDir::current().filePath("photo-pane-wide.png"));
    EXPECT_EQ(CutColumns(grid).join(u',').toStdString(), "");
    EXPECT_GE(mapWidth(), f.frame->width() / 2);
    const int shotTime = kColShotTime - 1;
    EXPECT_GE(grid.columnWidth(shotTime), grid.fontMetrics().horizontalAdvance(QStringLiteral("2024/12/28")));
    f.frame->resize(1024, 720);
    settle();
    EXPECT_GE(mapWidth(), f.frame->width() / 2);
}
