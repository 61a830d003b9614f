// A long photo list is written a slice at a time while the window answers: the rows a user sees are right at
// once, wherever the list is scrolled, and once the slices are through every row shows its photo with the
// colours it must have, through a selection made meanwhile, a sort and a deletion made before the slices end.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <QWheelEvent>

#include "LargeProject.h"
#include "SettleEvents.h"
#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Profile.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"
#include "model/AppSettings.h"

namespace {

constexpr int kPhotos = 1000;  // well past the rows written at once
constexpr int kHangMs = 120000;

struct LongList
{
    TempFolder temp;
    app::ScriptedPrompts prompts;
    AppSettings settings;
    CTavrelDoc document{settings};
    std::unique_ptr<CMainFrame> frame;

    LongList()
    {
        QFile::remove(app::ProfilePath());
        large_project::Shape shape;
        shape.photos = kPhotos;
        shape.maps = 0;
        shape.photoFiles = false;
        shape.thumbnails[0] = shape.thumbnails[1] = false;
        shape.photoSize = QSize(65, 48);
        const QString file = large_project::Write(temp.path(), QStringLiteral("job"), shape);
        EXPECT_FALSE(file.isEmpty());
        frame = std::make_unique<CMainFrame>(document);
        frame->resize(1400, 900);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        prompts.QueueFiles({file});
        frame->Action(app::kCmdFileOpen)->trigger();
        // The fill that waits runs; the slices after it are left to the timers.
        SettleEvents();
    }

    const std::vector<PhotoRecord>& Photos() const { return document.GetProject().photos.photos; }
    app::CPanePhotoDlg& Pane() { return frame->PhotoListPane(); }
    // The grid as the user sees it: read without settling the pane's fill.
    app::CSpread7U& Grid() { return *Pane().findChild<app::CSpread7U*>(QStringLiteral("PhotoGrid")); }
};

// Whether the row shows the photo of its place: its number and the photo's file name.
bool RowShowsItsPhoto(LongList& f, int row)
{
    return app::GetSpreadCellText(f.Grid(), app::kColPhotoNumber, row) == QString::number(row) &&
           app::GetSpreadCellText(f.Grid(), app::kColFileName, row) == f.Photos()[size_t(row - 1)].FileName();
}

// The rows whose cells show in the list's viewport.
std::vector<int> RowsInView(app::CSpread7U& grid)
{
    std::vector<int> rows;
    for (int row = grid.rowAt(0); row >= 0 && row < grid.rowCount(); ++row) {
        if (grid.rowViewportPosition(row) >= grid.viewport()->height())
            break;
        rows.push_back(row + 1);
    }
    return rows;
}

void ExpectRowsInViewRight(LongList& f)
{
    const std::vector<int> rows = RowsInView(f.Grid());
    ASSERT_GE(rows.size(), 3u);
    for (int row : rows)
        EXPECT_TRUE(RowShowsItsPhoto(f, row)) << "row " << row << " in view";
}

// Waits until every row shows its photo (only a hang reaches the bound), then checks every row's colours:
// the numbers yellow on the selected rows and white elsewhere, the thumbnail column grey.
void ExpectEveryRowRightOnceWritten(LongList& f)
{
    int row = 1;
    const auto everyRowWritten = [&] {
        if (f.Grid().Rows() != int(f.Photos().size()))
            return false;
        while (row <= f.Grid().Rows() && RowShowsItsPhoto(f, row))
            ++row;
        return row > f.Grid().Rows();
    };
    QTRY_VERIFY_WITH_TIMEOUT(everyRowWritten(), kHangMs);
    const std::vector<int> selected = f.Pane().GetSelectedRows(true);
    const auto colour = [&f](int col, int r) {
        f.Grid().SetCol(col);
        f.Grid().SetRow(r);
        return f.Grid().BackColor();
    };
    for (int r = 1; r <= f.Grid().Rows(); ++r) {
        const bool on = std::binary_search(selected.begin(), selected.end(), r);
        const QColor number = on ? QColor(255, 242, 0) : QColor(Qt::white);
        ASSERT_EQ(colour(app::kColPhotoNumber, r), number) << "row " << r;
        ASSERT_EQ(colour(app::kColMapNumber, r), number) << "row " << r;
        ASSERT_EQ(colour(app::kColThumbnail, r), QColor(230, 230, 230)) << "row " << r;
        ASSERT_EQ(colour(app::kColShotTime, r), QColor(Qt::white)) << "row " << r;
    }
}

// The wheel turned down over the list until its top row is past `row`.
void ScrollPast(app::CSpread7U& grid, int row)
{
    for (int turn = 0; turn < 1000 && grid.TopRow() <= row; ++turn) {
        const QPoint at = grid.viewport()->rect().center();
        QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
    }
    ASSERT_GT(grid.TopRow(), row);
}

void ClickRow(app::CSpread7U& grid, int row)
{
    const QRect cell = grid.visualRect(grid.model()->index(row - 1, app::kColFileName - 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

TEST(PhotoListLongFill, RowsInViewAtOnceAndEveryRowRightThroughSelectionSortAndDeletion)
{
    LongList f;
    ASSERT_EQ(int(f.Photos().size()), kPhotos);
    app::CSpread7U& grid = f.Grid();
    ASSERT_EQ(grid.Rows(), kPhotos);
    {
        SCOPED_TRACE("opened");
        ExpectRowsInViewRight(f);
    }
    // Scrolled past the rows written first, before the slices reach them.
    ScrollPast(grid, kPhotos / 2);
    {
        SCOPED_TRACE("scrolled to the middle");
        ExpectRowsInViewRight(f);
    }
    // A row chosen there keeps its colour when the slices write it.
    const int chosen = grid.TopRow() + 2;
    ClickRow(grid, chosen);
    ASSERT_EQ(f.Pane().GetSelectedRows(), std::vector<int>{chosen});
    {
        SCOPED_TRACE("a row selected while the list was written");
        ExpectEveryRowRightOnceWritten(f);
    }

    // A sort writes the list again: the rows in view at once.
    QHeaderView& header = *grid.horizontalHeader();
    const int section = app::kColShotTime - 1;
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.sectionViewportPosition(section) + header.sectionSize(section) / 2,
                             header.height() / 2));
    ASSERT_EQ(f.Pane().SortColumn(), app::kColShotTime);
    {
        SCOPED_TRACE("sorted");
        ExpectRowsInViewRight(f);
    }
    // A photo deleted before the sort's slices are through: the list is written again without it.
    const int gone = grid.TopRow() + 1;
    const std::int32_t goneId = f.Photos()[size_t(gone - 1)].id;
    ClickRow(grid, gone);
    ASSERT_EQ(f.Pane().GetSelectedRows(), std::vector<int>{gone});
    f.prompts.QueueAnswer(app::PromptAnswer::Ok);
    QTest::mouseClick(f.Pane().Button(app::kButtonDelete), Qt::LeftButton);
    ASSERT_EQ(int(f.Photos().size()), kPhotos - 1);
    ASSERT_LT(f.document.GetProject().photos.IndexOfId(goneId), 0);
    {
        SCOPED_TRACE("a photo deleted while the list was written");
        ExpectEveryRowRightOnceWritten(f);
    }
}

}  // namespace
