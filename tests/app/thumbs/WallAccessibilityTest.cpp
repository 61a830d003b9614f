// What assistive technology sees of the thumbnail wall of 2,000 photos: a screenful of its cells as the
// list's children, each named by its photo as a screen reader reads it, following the wall as it scrolls;
// the focused cell among them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <iostream>

#include "AccessibleTree.h"
#include "PlacedPhotosProject.h"
#include "TempFolder.h"
#include "WallFixture.h"
#include "app/controls/Spread7U.h"
#include "app/thumbs/PhotoGridViewerDlg.h"

namespace {

using namespace app;

constexpr int kPhotos = 2000;
constexpr int kPlaced = 1500;  // the first photos are on the map; the others have no number text there

// A project of 2,000 photos without thumbnail files (each cell shows the missing picture), the first 1,500
// numbered "No.<k>" on its map.
struct LongWall
{
    TempFolder temp;
    AppSettings settings = AppSettings::Defaults();
    CTavrelDoc doc{settings};
    RecordedPhotoSetExports exports;
    std::unique_ptr<CPhotoGridViewerDlg> dialog;

    LongWall()
    {
        (void)doc.Change(ProjectChange::Photos | ProjectChange::Maps, [&](Project& project) {
            EXPECT_TRUE(MakePhotosPlacedOnAWebMap(project, temp.path(), kPhotos, kPlaced,
                                                  [](int k, const PhotoRecord&) {
                                                      return QStringLiteral("No.%1").arg(k + 1);
                                                  }));
            return true;
        });
        dialog = std::make_unique<CPhotoGridViewerDlg>(doc, 0, std::vector<std::int32_t>{}, exports);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // What a screen reader is to read for the photo at a place of the wall.
    QString NameOf(int row) const
    {
        const PhotoRecord& photo = dialog->Wall().Photos().photos[size_t(row)];
        const int k = int(photo.id) - 1;
        return k < kPlaced ? QStringLiteral("No.%1").arg(k + 1) : photo.FileName();
    }

    // The names of the list's children, first to last, checking that each is a child of the list at its
    // place; and the rows the wall shows, found from its layout.
    QStringList ChildNames(QAccessibleInterface* list) const
    {
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            if (child == nullptr) {
                ADD_FAILURE() << "no child " << i;
                continue;
            }
            EXPECT_EQ(child->role(), QAccessible::ListItem);
            EXPECT_EQ(child->parent(), list);
            EXPECT_EQ(list->indexOfChild(child), i);
            EXPECT_FALSE(child->state().invisible) << i;
            names << child->text(QAccessible::Name);
        }
        return names;
    }
    QStringList ShownNames() const
    {
        QStringList names;
        for (int row : ShownRows(*dialog))
            names << NameOf(row);
        return names;
    }
};

}  // namespace

TEST(WallAccessibility, TheWallShowsItsCellsInViewNamedByTheirPhotos)
{
    LongWall wall;
    ThumbListView& list = *wall.dialog->List();
    ASSERT_EQ(list.model()->rowCount(), kPhotos);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);

    // A screenful: the cells in view, named by their number texts.
    const QStringList shown = wall.ShownNames();
    ASSERT_GT(shown.size(), 0);
    ASSERT_LT(shown.size(), 200);
    EXPECT_EQ(wall.ChildNames(iface), shown);
    EXPECT_EQ(shown.front(), QStringLiteral("No.1"));

    // The whole dialog's tree stays a screenful's size, where Qt's list of the same rows has a child each.
    const int size = AccessibleTreeSize(QAccessible::queryAccessibleInterface(wall.dialog.get()));
    QListView plain;
    plain.setModel(list.model());
    const int every = QAccessible::queryAccessibleInterface(&plain)->childCount();
    std::cout << "the wall's accessible tree: " << size << " interfaces (" << iface->childCount()
              << " cells); Qt's list of the same " << kPhotos << " photos exposes " << every << " children\n";
    EXPECT_LT(size, shown.size() + 200);
    EXPECT_GE(every, kPhotos);

    // Scrolled by its scroll bar to the end, the children are the last cells: photos off the map are named
    // by their files.
    QTest::keyClick(list.verticalScrollBar(), Qt::Key_End);
    QCoreApplication::processEvents();
    const QStringList last = wall.ShownNames();
    ASSERT_GT(last.size(), 0);
    EXPECT_NE(last, shown);
    EXPECT_EQ(wall.ChildNames(iface), last);
    EXPECT_EQ(last.back(), wall.NameOf(kPhotos - 1));
    EXPECT_TRUE(last.back().endsWith(QStringLiteral(".jpg"))) << last.back().toStdString();

    // A point on a cell finds that cell.
    const std::vector<int> rows = ShownRows(*wall.dialog);
    const int middle = rows[rows.size() / 2];
    const QPoint at = list.viewport()->mapToGlobal(list.visualRect(list.model()->index(middle, 0)).center());
    QAccessibleInterface* hit = iface->childAt(at.x(), at.y());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->text(QAccessible::Name), wall.NameOf(middle));
}

// The focused cell as a screen reader finds it among the children: the one clicked, its tick told; the keys
// that move the wall change the children. (The offscreen display has no assistive technology listening,
// so the announcements themselves are not heard here.)
TEST(WallAccessibility, TheFocusedCellIsAChildAndTheKeysMoveTheChildren)
{
    LongWall wall;
    ThumbListView& list = *wall.dialog->List();
    wall.dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wall.dialog.get()));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(iface, nullptr);

    const std::vector<int> rows = ShownRows(*wall.dialog);
    ASSERT_GE(rows.size(), 3u);
    const QRect third = list.visualRect(list.model()->index(rows[2], 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third.center());
    QAccessibleInterface* focused = nullptr;
    for (int i = 0; i < iface->childCount(); ++i)
        if (iface->child(i)->state().focused)
            focused = iface->child(i);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), wall.NameOf(rows[2]));
    EXPECT_EQ(focused->text(QAccessible::Description), QStringLiteral("選択中"));

    // Page Down moves the wall: the cells in view are others.
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(&list, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    EXPECT_EQ(wall.ChildNames(iface), wall.ShownNames());
    EXPECT_FALSE(wall.ChildNames(iface).contains(wall.NameOf(rows[2])));
}

// Asking for the viewport's interface of an item view (as a screen reader's hit test may) neither puts Qt's
// list of every cell in the view's place nor an interface of the view under another name: the view keeps the
// interface its cells name as their parent. Walked over every item view of the program.
TEST(WallAccessibility, AViewsViewportLeavesTheViewItsOwnInterface)
{
    LongWall wall;
    app::CSpread7U grid;
    grid.SetCols(4);
    grid.SetRows(kPhotos);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QAbstractItemView* const views[] = {&grid, wall.dialog->List()};
    for (QAbstractItemView* view : views) {
        SCOPED_TRACE(view->metaObject()->className());
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(own, nullptr);
        const int children = own->childCount();
        ASSERT_GT(children, 0);
        ASSERT_LT(children, 400);
        QAccessibleInterface* cell = own->child(children - 1);
        ASSERT_NE(cell, nullptr);
        QAccessibleInterface* viewport = QAccessible::queryAccessibleInterface(view->viewport());
        ASSERT_NE(viewport, nullptr);
        EXPECT_EQ(viewport->object(), view->viewport());
        EXPECT_EQ(viewport->childCount(), 0);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(view), own);
        EXPECT_EQ(cell->parent(), own);
        EXPECT_EQ(own->indexOfChild(cell), children - 1);
    }
}
