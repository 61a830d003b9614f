// How many thumbnails the wall holds and which it lets go: as many as its memory budget allows (never fewer
// than 128), so that scrolling back over cells just shown reads no file again, and the pictures shown
// longest ago go first, counted when a cell is drawn, not when its file was read.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <set>

#include "TempFolder.h"
#include "WallFixture.h"
#include "app/controls/ExpButton.h"
#include "app/doc/TavrelDoc.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "app/thumbs/ThumbPictures.h"
#include "model/AppSettings.h"
#include "model/PhotoRecord.h"

namespace {

using app::CPhotoGridViewerDlg;
using app::ThumbPictures;

// One small thumbnail's bytes, written under every photo's name.
QByteArray ThumbnailBytes()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "JPG", 90));
    return bytes;
}

void WriteThumbnails(const QString& folder, int count)
{
    const QByteArray bytes = ThumbnailBytes();
    for (int id = 1; id <= count; ++id) {
        QFile file(folder + PhotoFileName(id));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
}

// How many pictures of a cell the budget pays for: 24 bits a pixel, never fewer than 128.
int PicturesTheBudgetAllows(QSize cell)
{
    return int(std::max<qint64>(128, ThumbPictures::kBudgetBytes / (qint64(cell.width()) * cell.height() * 3)));
}

// Lets the loop turn until the pictures asked for are read and taken over.
bool WaitForReads(const ThumbPictures& pictures)
{
    QElapsedTimer waited;
    waited.start();
    while (pictures.Reading()) {
        QCoreApplication::processEvents();
        if (waited.elapsed() > 120000)
            return false;
        QTest::qWait(2);
    }
    QCoreApplication::processEvents();
    return true;
}

// A project of photos whose large thumbnails are written, the wall open on it at 大.
struct LargeWall
{
    TempFolder temp;
    AppSettings docSettings = AppSettings::Defaults();
    CTavrelDoc doc{docSettings};
    RecordedPhotoSetExports exports;
    std::unique_ptr<CPhotoGridViewerDlg> dialog;

    explicit LargeWall(int count)
    {
        const ProjectChangeOutcome made = doc.Change(ProjectChange::Photos, [&](Project& project) {
            EXPECT_EQ(project.CreateNew(QStringLiteral("現場"), temp.path()), kProjectOk);
            for (int k = 0; k < count; ++k) {
                PhotoRecord photo(project.photos.nextId++);
                photo.date = QStringLiteral("2024/05/01");
                photo.time = QStringLiteral("%1:%2:00").arg(8 + k / 60, 2, 10, QLatin1Char('0')).arg(k % 60, 2, 10, QLatin1Char('0'));
                project.photos.photos.push_back(photo);
            }
            WriteThumbnails(project.ThumbFolderL(), count);
            return true;
        });
        EXPECT_TRUE(made.Ok());
        dialog = std::make_unique<CPhotoGridViewerDlg>(doc, -1, std::vector<std::int32_t>{}, exports);
        dialog->resize(1000, 700);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QTest::mouseClick(dialog->SizeButton(0), Qt::LeftButton);
        EXPECT_EQ(dialog->SizeIndex(), 0);
        EXPECT_TRUE(WaitForShownPictures(*dialog));
    }

    QScrollBar& Bar() const { return *dialog->List()->verticalScrollBar(); }

    // A key pressed on the wall, and the pictures of the cells it shows then read.
    void Press(Qt::Key key) const
    {
        QTest::keyClick(dialog->List(), key);
        ASSERT_TRUE(WaitForShownPictures(*dialog));
    }

    std::vector<std::int32_t> ShownIds() const
    {
        std::vector<std::int32_t> ids;
        for (int row : ShownRows(*dialog))
            ids.push_back(dialog->Wall().IdAt(row));
        return ids;
    }
    int Reads() const { return dialog->Pictures().Reads(); }
};

}  // namespace

// Paged down over nearly as many photos as the budget pays for at 大, then paged back up to the top, the
// wall reads no file again; paged on past the budget, it lets go of the cells drawn longest ago (the
// deepest ones, drawn last on the way down and first on the way back), not of the top's, read first but
// drawn again last.
TEST(WallPicturesHeld, ScrollingBackReadsNothingAndThePicturesDrawnLongestAgoGoFirst)
{
    const int allowed = PicturesTheBudgetAllows(app::ThumbCellSize(0));
    LargeWall wall(allowed + 120);
    const std::vector<std::int32_t> top = wall.ShownIds();
    ASSERT_FALSE(top.empty());
    std::set<std::int32_t> seen(top.begin(), top.end());
    std::vector<std::int32_t> deepest;
    // Down while the next screen still fits the budget with room for one more.
    while (int(seen.size() + 2 * top.size()) <= allowed) {
        ASSERT_LT(wall.Bar().value(), wall.Bar().maximum()) << "the wall is too short";
        wall.Press(Qt::Key_PageDown);
        deepest = wall.ShownIds();
        seen.insert(deepest.begin(), deepest.end());
    }
    ASSERT_GT(int(seen.size()), allowed / 2);
    EXPECT_EQ(wall.dialog->Pictures().Held(), int(seen.size()));
    const int readsDown = wall.Reads();
    while (wall.Bar().value() > 0)
        wall.Press(Qt::Key_PageUp);
    EXPECT_EQ(wall.ShownIds(), top);
    EXPECT_EQ(wall.Reads(), readsDown) << "paging back over " << seen.size() << " photos read files again";

    // Past the budget from the bottom up: the pictures drawn longest ago go, the top's stay.
    wall.Press(Qt::Key_End);
    for (;;) {
        const std::vector<std::int32_t> shown = wall.ShownIds();
        seen.insert(shown.begin(), shown.end());
        if (wall.dialog->Pictures().Held() < int(seen.size()))
            break;  // some were let go
        ASSERT_GT(wall.Bar().value(), 0) << "nothing was let go";
        wall.Press(Qt::Key_PageUp);
    }
    EXPECT_LE(wall.dialog->Pictures().Held(), wall.dialog->Pictures().Capacity());
    for (std::int32_t id : deepest)
        EXPECT_FALSE(wall.dialog->Pictures().Holds(id)) << "photo " << id << ", drawn longest ago, is held";
    for (std::int32_t id : top)
        EXPECT_TRUE(wall.dialog->Pictures().Holds(id)) << "photo " << id << ", drawn last but one screen, is not held";
    const int readsUp = wall.Reads();
    wall.Press(Qt::Key_Home);
    EXPECT_EQ(wall.Reads(), readsUp) << "the top's pictures were read again";
}

// At a cell so large that the budget pays for fewer than 128 pictures, 128 are held all the same: asked for
// again, none is read again.
TEST(WallPicturesHeld, NeverFewerThan128PicturesAreHeld)
{
    const QSize cell(420, 420);
    ASSERT_LT(ThumbPictures::kBudgetBytes / (cell.width() * cell.height() * 3), 128);
    TempFolder temp;
    const QString folder = temp.path() + QStringLiteral("/");
    WriteThumbnails(folder, 128);
    ThumbPictures pictures;
    pictures.Reset(folder, cell);
    std::vector<std::int32_t> ids;
    for (int id = 1; id <= 128; ++id)
        ids.push_back(id);
    // A screenful at a time, as the wall asks.
    for (size_t first = 0; first < ids.size(); first += 16) {
        pictures.Want(std::vector<std::int32_t>(ids.begin() + std::ptrdiff_t(first), ids.begin() + std::ptrdiff_t(first + 16)));
        ASSERT_TRUE(WaitForReads(pictures));
    }
    EXPECT_EQ(pictures.Reads(), 128);
    EXPECT_EQ(pictures.Held(), 128);
    pictures.Want(ids);
    ASSERT_TRUE(WaitForReads(pictures));
    EXPECT_EQ(pictures.Reads(), 128) << "pictures within the least number held were read again";
}
