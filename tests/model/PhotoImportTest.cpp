/*
 * Tests importing single photos into a project: the camera file is copied under a numbered id,
 * three thumbnails are fitted and turned by the orientation, and damaged, duplicate, out-of-range,
 * undated or id-less photos are refused without leaving files. It also tests deleting and taking
 * out photos, including their references in the project's maps. ProjectFixture lays out a project
 * folder by hand in a temporary folder, and Shot gives the camera metadata that MakeCameraPhoto
 * writes into each source. Each test calls Project::ImportPhoto, PreparePhoto, ThumbnailSize,
 * DeletePhoto, TakeOutPhotos, RemakeThumbnails or PhotoImportBatch, then checks records, ids and
 * what the folders hold.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "BinaryBytes.h"
#include "CameraPhotos.h"
#include "DamagedJpeg.h"
#include "TempFolder.h"
#include "model/PhotoImport.h"
#include "model/PhotoRemoval.h"
#include "model/PhotoImportBatch.h"
#include "model/Project.h"
#include "model/ProjectFile.h"

namespace {

// A project folder with its sub-folders, made in the test's temporary folder.
struct ProjectFixture
{
    // Holds both the project folder and the camera sources, so each fixture starts empty.
    TempFolder temp;
    Project project;

    // The project is not made with CreateNew: only its name and folder are set, and the photo
    // folder and three thumbnail folders are made here. The folder ends in a slash because the
    // folder getters are joined directly to file names, as in PhotoFolder() + "p000001.jpg".
    ProjectFixture()
    {
        project.name = QStringLiteral("現場");
        project.folder = temp.path() + QStringLiteral("/現場/");
        for (const QString& folder :
             {project.PhotoFolder(), project.ThumbFolderS(), project.ThumbFolderM(), project.ThumbFolderL()})
            EXPECT_TRUE(QDir().mkpath(folder));
    }

    // A camera file under "camera/"; a name may carry sub-folders, such as "card2/IMG_0001.JPG".
    QString Source(const QString& name) const { return temp.file(QStringLiteral("camera/") + name); }
    // Names only, sorted; without QDir::Hidden, hidden files are not listed.
    QStringList PhotoFiles() const { return QDir(project.PhotoFolder()).entryList(QDir::Files, QDir::Name); }
    // Decodes the thumbnail of the id from its file in the given folder.
    QSize ThumbSize(const QString& folder, int id) const { return QImage(folder + PhotoFileName(id)).size(); }
};

// Position and direction are fixed; dateTime uses the camera form "yyyy:MM:dd hh:mm:ss".
CameraShot Shot(const QString& dateTime, int orientation = 1)
{
    CameraShot shot;
    shot.longitude = 139.5;
    shot.latitude = 35.25;
    shot.direction = 123.5;
    shot.dateTime = dateTime;
    shot.orientation = orientation;
    return shot;
}

}  // namespace

// Both duplicate options are on, so a photo with the same name and the same shot time as an
// imported one is refused.
TEST(PhotoImport, AFolderOfCameraFilesImportsTheGoodPhotosAndLeavesNothingOfTheRefusedOnes)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 1;
    p.importSettings.alsoSameShotTime = 1;

    struct File
    {
        const char* name;
        int width, height;
        CameraShot shot;
        bool imported;
        // Sizes in the small and large thumbnail folders after turning, e.g. 4000x3000 fits the
        // small box as 64x48 and orientation 6 turns it to 48x64; 300x200 becomes 65x43 small and
        // 320x213 large, so small pictures are enlarged.
        QSize small, large;  // thumbnails, turned
        // Degrees taken from the orientation: 3 gives 180, 6 gives 270, 8 gives 90, and 1 or no
        // EXIF gives 0.
        int rotation;
    };
    // photo.Jpg is the only entry expected to be refused; its picture and shot are like those of
    // the accepted entries, so its refusal rests on its name.
    const File files[] = {
        {"IMG_0001.JPG", 640, 480, Shot("2020:04:01 09:05:07", 1), true, {64, 48}, {320, 240}, 0},
        {"IMG_0002.jpg", 640, 480, Shot("2020:04:01 09:06:00", 3), true, {64, 48}, {320, 240}, 180},
        {"IMG_0003.jpeg", 4000, 3000, Shot("2020:04:01 09:07:00", 6), true, {48, 64}, {240, 320}, 270},
        {"IMG_0004.JPEG", 480, 640, Shot("2020:04:02 10:00:00", 8), true, {48, 36}, {240, 180}, 90},
        {"no-exif.jpg", 300, 200, CameraShot(), true, {65, 43}, {320, 213}, 0},
        {"photo.Jpg", 640, 480, Shot("2020:04:01 11:00:00"), false, {}, {}, 0},
    };
    for (const File& file : files)
        ASSERT_TRUE(MakeCameraPhoto(f.Source(file.name), file.width, file.height, file.shot));
    // A truncated photo, a text file named like a photo, and the first photo again from another card.
    const QByteArray whole = ReadAll(f.Source("IMG_0002.jpg"));
    // Cut to two thirds with no end marker, so the picture data ends early.
    WriteAll(f.Source("truncated.jpg"), whole.left(whole.size() * 2 / 3));
    WriteAll(f.Source("notes.jpg"), "not a picture\r\n");
    // Same name and shot time as the first file, so it is refused later as a duplicate.
    ASSERT_TRUE(MakeCameraPhoto(f.Source("card2/IMG_0001.JPG"), 640, 480, Shot("2020:04:01 09:05:07")));

    // Ids follow the order of the accepted imports: the refused photo.Jpg takes none, so
    // no-exif.jpg gets id 5.
    int nextId = 1;
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(p.ImportPhoto(f.Source(file.name)), file.imported);
        if (!file.imported)
            continue;
        const PhotoRecord& photo = p.photos.photos.back();
        EXPECT_EQ(photo.id, nextId);
        EXPECT_EQ(photo.sourceName, QString(file.name));
        EXPECT_EQ(photo.rotation, file.rotation);
        // The stored copy is the source byte for byte, not a re-encoded picture.
        EXPECT_EQ(ReadAll(p.PhotoFolder() + photo.FileName()), ReadAll(f.Source(file.name)));
        EXPECT_EQ(f.ThumbSize(p.ThumbFolderS(), photo.id), file.small);
        EXPECT_EQ(f.ThumbSize(p.ThumbFolderL(), photo.id), file.large);
        ++nextId;
    }
    // missing.jpg is never written, so the import must fail on a file that does not exist.
    for (const char* refused : {"truncated.jpg", "notes.jpg", "card2/IMG_0001.JPG", "missing.jpg"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(p.ImportPhoto(f.Source(refused)));
    }

    ASSERT_EQ(p.photos.photos.size(), 5u);
    // Five accepted photos take ids 1 to 5; the later refusals raise nothing.
    EXPECT_EQ(p.photos.nextId, 6);
    EXPECT_EQ(f.PhotoFiles(),
              QStringList({"p000001.jpg", "p000002.jpg", "p000003.jpg", "p000004.jpg", "p000005.jpg"}));
    for (const QString& folder : {p.ThumbFolderS(), p.ThumbFolderM(), p.ThumbFolderL()})
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
    // Photo 3 (4000x3000, orientation 6): the medium thumbnail is its 160x120 fit turned a
    // quarter.
    EXPECT_EQ(f.ThumbSize(p.ThumbFolderM(), 3), QSize(120, 160));
    EXPECT_EQ(f.ThumbSize(p.ThumbFolderL(), 3), QSize(240, 320));

    const PhotoRecord& first = p.photos.photos[0];
    // The camera's "2020:04:01" becomes "2020/04/01"; the time is kept as shot.
    EXPECT_EQ(first.date, QStringLiteral("2020/04/01"));
    EXPECT_EQ(first.time, QStringLiteral("09:05:07"));
    EXPECT_NEAR(first.position.longitude, 139.5, 1e-6);
    EXPECT_NEAR(first.position.latitude, 35.25, 1e-6);
    EXPECT_NEAR(first.direction, 123.5, 1e-6);
    // A photo without EXIF has no date, no position and a direction of kUnset.
    const PhotoRecord& plain = p.photos.photos[4];
    EXPECT_TRUE(plain.date.isEmpty());
    EXPECT_FALSE(plain.HasPosition());
    EXPECT_EQ(plain.direction, kUnset);
}

TEST(PhotoImport, ThumbnailsAreTurnedByTheOrientationAfterFitting)
{
    ProjectFixture f;
    Project& p = f.project;
    // The stored picture's top rows are red. Orientation 6 turns it a quarter clockwise for viewing, so
    // the red edge is on the right; 8 puts it on the left; 3 at the bottom.
    struct Case
    {
        int orientation;
        // E.g. for orientation 6 the large thumbnail is 240x320 (800x600 fitted to 320x240, then
        // turned), so {98, 50} picks pixel (234, 159).
        QPoint redPixel;  // in the large thumbnail, as a fraction of its size times 100
    };
    const Case cases[] = {{1, {50, 2}}, {6, {98, 50}}, {8, {2, 50}}, {3, {50, 98}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QString source = f.Source(QStringLiteral("o%1.jpg").arg(c.orientation));
        ASSERT_TRUE(MakeCameraPhoto(source, 800, 600, Shot("2021:01:01 00:00:00", c.orientation)));
        ASSERT_TRUE(p.ImportPhoto(source));
        const QImage large(p.ThumbFolderL() + p.photos.photos.back().FileName());
        const QPoint at(c.redPixel.x() * (large.width() - 1) / 100,
                        c.redPixel.y() * (large.height() - 1) / 100);
        EXPECT_TRUE(IsRed(large.pixelColor(at)));
        // The centre must not be red, so only the edge named by the case carries the red rows.
        EXPECT_FALSE(IsRed(large.pixelColor(large.width() / 2, large.height() / 2)));
    }
}

TEST(PhotoImport, ThumbnailSizeFitsTheBoxInSinglePrecision)
{
    struct Case
    {
        QSize picture;
        int boxWidth, boxHeight;
        QSize expected;
    };
    // The fitted size is truncated, not rounded: 6000x4000 into 160x120 scales by 160/6000, giving
    // 106.67 rows and so 106; a 0x0 picture gives an empty size.
    const Case cases[] = {
        {{4000, 3000}, 65, 48, {64, 48}},
        {{6000, 4000}, 65, 48, {65, 43}},
        {{3000, 4000}, 65, 48, {36, 48}},
        {{4000, 3000}, 320, 240, {320, 240}},
        {{6000, 4000}, 160, 120, {160, 106}},
        {{100, 50}, 320, 240, {320, 160}},
        {{0, 0}, 65, 48, {}},
    };
    // A picture smaller than the box is scaled up, as 100x50 becomes 320x160.
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailSize(c.picture, c.boxWidth, c.boxHeight), c.expected) << c.picture.width();
}

TEST(PhotoImport, DuplicatesAreNamesComparedCaseSensitivelyAndOptionallyShotTimes)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 1;
    p.importSettings.alsoSameShotTime = 1;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("a/IMG_0001.JPG"), 64, 48, Shot("2020:04:01 09:05:07")));
    ASSERT_TRUE(MakeCameraPhoto(f.Source("b/IMG_0001.JPG"), 64, 48, Shot("2020:04:01 09:05:07")));
    ASSERT_TRUE(MakeCameraPhoto(f.Source("c/IMG_0001.JPG"), 64, 48, Shot("2020:04:01 12:00:00")));
    ASSERT_TRUE(MakeCameraPhoto(f.Source("d/img_0001.jpg"), 64, 48, Shot("2020:04:01 09:05:07")));
    ASSERT_TRUE(p.ImportPhoto(f.Source("a/IMG_0001.JPG")));
    EXPECT_FALSE(p.ImportPhoto(f.Source("b/IMG_0001.JPG")));  // same name and shot time
    EXPECT_TRUE(p.ImportPhoto(f.Source("c/IMG_0001.JPG")));   // same name, another time
    // IMG_0001 and img_0001 count as different names.
    EXPECT_TRUE(p.ImportPhoto(f.Source("d/img_0001.jpg")));   // names differ in case

    // Without the shot-time option a name match alone refuses; without the name option nothing does.
    p.importSettings.alsoSameShotTime = 0;
    // With only the name option left on, the c photo, which was accepted before, is now refused.
    EXPECT_FALSE(p.ImportPhoto(f.Source("c/IMG_0001.JPG")));
    p.importSettings.skipSameName = 0;
    EXPECT_TRUE(p.ImportPhoto(f.Source("b/IMG_0001.JPG")));
    // a, c, d and the last b were imported.
    EXPECT_EQ(p.photos.photos.size(), 4u);
}

TEST(PhotoImport, TheDateFilterKeepsDatesWithinInclusiveLimits)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 0;
    // The filter is on with empty limits in the first cases: a dated photo passes and an undated
    // one is refused.
    p.importSettings.dateFilter = 1;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("mar31.jpg"), 64, 48, Shot("2020:03:31 23:59:59")));
    ASSERT_TRUE(MakeCameraPhoto(f.Source("apr01.jpg"), 64, 48, Shot("2020:04:01 00:00:00")));
    ASSERT_TRUE(MakeCameraPhoto(f.Source("apr02.jpg"), 64, 48, Shot("2020:04:02 12:00:00")));
    ASSERT_TRUE(MakeCameraPhoto(f.Source("undated.jpg"), 64, 48));
    struct Case
    {
        const char* from;
        const char* to;
        const char* source;
        bool imported;
    };
    // Each case sets both limits before importing; the limits are inclusive, so 2020/04/01 to
    // 2020/04/01 keeps a photo of 00:00:00 that day.
    const Case cases[] = {
        {"", "", "apr02.jpg", true},
        {"", "", "undated.jpg", false},
        {"2020/04/01", "2020/04/01", "apr01.jpg", true},
        {"2020/04/01", "2020/04/01", "mar31.jpg", false},
        {"2020/04/01", "2020/04/01", "apr02.jpg", false},
        {"0000/01/01", "2020/04/01", "mar31.jpg", true},  // a limit of year 0 is no limit
        {"いつでも", "2020/04/02", "apr02.jpg", true},    // a limit that does not parse is no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.source);
        p.importSettings.fromDate = QString::fromUtf8(c.from);
        p.importSettings.toDate = QString::fromUtf8(c.to);
        EXPECT_EQ(p.ImportPhoto(f.Source(c.source)), c.imported);
    }
    // Refused photos took no id and left no file.
    EXPECT_EQ(p.photos.nextId, 5);
    EXPECT_EQ(f.PhotoFiles().size(), 4);
}

// A photo the date range refuses is told apart from one that has no shot date to compare.
TEST(PhotoImport, TheDateRangeRefusesAnUndatedPhotoForItsMissingDate)
{
    ProjectFixture f;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("mar31.jpg"), 64, 48, Shot("2020:03:31 23:59:59")));
    ASSERT_TRUE(MakeCameraPhoto(f.Source("undated.jpg"), 64, 48));
    struct Case
    {
        const char* from;
        const char* source;
        PhotoRefusal refusal;
    };
    // An undated photo is NoShotDate whether or not a lower limit is given, and an empty upper
    // limit leaves mar31 within range of 2020/03/01.
    const Case cases[] = {
        {"2020/04/01", "mar31.jpg", PhotoRefusal::OutsideDates},
        {"2020/04/01", "undated.jpg", PhotoRefusal::NoShotDate},
        {"", "undated.jpg", PhotoRefusal::NoShotDate},
        {"2020/03/01", "mar31.jpg", PhotoRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.source);
        const QString from = QString::fromUtf8(c.from);
        const QString to;
        // PreparePhoto takes the limits by pointer and reports the refusal without touching a
        // project.
        EXPECT_EQ(PreparePhoto(f.Source(c.source), &from, &to).refusal, c.refusal);
    }
}

TEST(PhotoImport, DirectionIsDroppedUnlessTakenAndIdsAreNeverReused)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 0;
    // With direction not taken the record keeps its position but loses the direction.
    p.importSettings.takeDirection = 0;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("a.jpg"), 64, 48, Shot("2020:04:01 09:05:07")));
    ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    EXPECT_EQ(p.photos.photos[0].direction, kUnset);
    EXPECT_TRUE(p.photos.photos[0].HasPosition());

    ASSERT_TRUE(p.DeletePhoto(1));
    // A second delete of the same id finds nothing and fails.
    EXPECT_FALSE(p.DeletePhoto(1));
    // Deleting id 1 removes its copy and all three thumbnails, and leaves id 2's files alone.
    for (const QString& folder : {p.PhotoFolder(), p.ThumbFolderS(), p.ThumbFolderM(), p.ThumbFolderL()}) {
        EXPECT_FALSE(QFile::exists(folder + "p000001.jpg"));
        EXPECT_TRUE(QFile::exists(folder + "p000002.jpg"));
    }
    ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    // The new photo gets 3, not the freed 1.
    EXPECT_EQ(p.photos.photos.back().id, 3);
}

// A photo's id names its files. A project whose photos hold the top id (a damaged or foreign file, with a
// next id below the ids in use) reads with its ids used up: the import is refused and no photo's files are
// replaced, and the saved project still opens.
TEST(PhotoImport, PhotosAtTheTopIdAreRefusedAndNoPhotoFileIsReplaced)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 0;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("a.jpg"), 64, 48, Shot("2020:04:01 09:05:07")));
    ASSERT_TRUE(MakeCameraPhoto(f.Source("b.jpg"), 96, 64, Shot("2020:04:02 09:05:07")));
    ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    // The next photo takes the last id, after which no id is free.
    p.photos.nextId = kIdsUsedUp - 1;
    ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    EXPECT_EQ(p.photos.photos.back().id, kIdsUsedUp - 1);
    EXPECT_FALSE(p.photos.HasFreeId());
    // Refused with no id left; nextId stays at kIdsUsedUp.
    EXPECT_FALSE(p.ImportPhoto(f.Source("b.jpg")));
    EXPECT_EQ(p.photos.nextId, kIdsUsedUp);

    // The file as a damaged one stores it: the next id back at 1.
    p.photos.nextId = 1;
    // Saved with a next id of 1 while ids 1 and kIdsUsedUp - 1 are in use.
    ASSERT_EQ(p.Save(), kProjectOk);
    const QByteArray first = ReadAll(p.PhotoFolder() + PhotoFileName(1));
    Project read;
    ASSERT_EQ(LoadProject(read, p.ProjectFilePath()), kProjectOk);
    // Reading raises the next id above the ids in use, which here means the ids are used up.
    EXPECT_EQ(read.photos.nextId, kIdsUsedUp);
    {
        PhotoImportBatch batch(read, {f.Source("b.jpg")}, 1);
        EXPECT_FALSE(batch.ImportNext());
        EXPECT_EQ(batch.LastRefusal(), PhotoRefusal::NoIdLeft);
    }
    EXPECT_EQ(read.photos.photos.size(), 2u);
    // Photo 1's copy still holds its first bytes, so nothing was written under a reused id.
    EXPECT_EQ(ReadAll(read.PhotoFolder() + PhotoFileName(1)), first);
    EXPECT_EQ(f.PhotoFiles(), QStringList({PhotoFileName(1), PhotoFileName(kIdsUsedUp - 1)}));
    ASSERT_EQ(read.Save(), kProjectOk);
    Project again;
    // The project saved with its ids used up still loads, with both photos.
    EXPECT_EQ(LoadProject(again, read.ProjectFilePath()), kProjectOk);
    EXPECT_EQ(again.photos.photos.size(), 2u);
}

// The photo folder is a link to another folder of the user's (the photos of another project) that holds
// files under the names the project's next ids would take, and a thumbnail folder holds a file the
// project does not name. An import, one by one or as a batch, never puts a photo over such a file: the
// photo takes the next id whose names are all free, and the other files keep their bytes.
TEST(PhotoImport, APhotoIsNeverPutOverAFileTheProjectDoesNotName)
{
    // The same layout is imported once with ImportPhoto and once with a batch of one worker.
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "one by one");
        ProjectFixture f;
        Project& p = f.project;
        p.importSettings.skipSameName = 0;
        const QString other = f.temp.file(QStringLiteral("別の現場/photo/"));
        ASSERT_TRUE(QDir().mkpath(other));
        ASSERT_TRUE(QDir(p.PhotoFolder()).removeRecursively());
        // chopped(1) drops the trailing slash so the link is made in place of the removed folder.
        ASSERT_TRUE(QFile::link(QDir(other).absolutePath(), p.PhotoFolder().chopped(1)));
        WriteAll(other + PhotoFileName(1), "another project's first photo");
        WriteAll(other + PhotoFileName(2), "another project's second photo");
        WriteAll(p.ThumbFolderM() + PhotoFileName(3), "a thumbnail left by no photo of this project");
        // A dangling link still takes the name of id 4 in the large thumbnail folder.
        ASSERT_TRUE(
            QFile::link(f.temp.file(QStringLiteral("gone.jpg")), p.ThumbFolderL() + PhotoFileName(4)));
        ASSERT_TRUE(MakeCameraPhoto(f.Source("a.jpg"), 64, 48, Shot("2020:04:01 09:05:07")));
        if (batch) {
            PhotoImportBatch run(p, {f.Source("a.jpg"), f.Source("a.jpg")}, 1);
            EXPECT_TRUE(run.ImportNext());
            EXPECT_TRUE(run.ImportNext());
        } else {
            ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
            ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
        }
        ASSERT_EQ(p.photos.photos.size(), 2u);
        // Ids 1 to 4 each have at least one of their four names taken, so the first photo takes 5.
        EXPECT_EQ(p.photos.photos[0].id, 5);
        EXPECT_EQ(p.photos.photos[1].id, 6);
        EXPECT_EQ(p.photos.nextId, 7);
        EXPECT_EQ(ReadAll(other + PhotoFileName(1)), QByteArray("another project's first photo"));
        EXPECT_EQ(ReadAll(other + PhotoFileName(2)), QByteArray("another project's second photo"));
        EXPECT_EQ(ReadAll(p.ThumbFolderM() + PhotoFileName(3)),
                  QByteArray("a thumbnail left by no photo of this project"));
        EXPECT_TRUE(QFileInfo(p.ThumbFolderL() + PhotoFileName(4)).isSymLink());
        // The copy of id 5 is written through the link into the other folder.
        EXPECT_EQ(ReadAll(other + PhotoFileName(5)), ReadAll(f.Source("a.jpg")));
        for (const QString& folder : {p.ThumbFolderS(), p.ThumbFolderM(), p.ThumbFolderL()})
            EXPECT_FALSE(QImage(folder + PhotoFileName(6)).isNull()) << folder.toStdString();
    }
}

TEST(PhotoImport, ADateOffTheCalendarIsNoDate)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 0;
    const struct
    {
        const char* dateTime;
        const char* date;
    } cases[] = {
        {"0000:00:00 00:00:00", ""},
        {"2023:02:29 10:00:00", ""},
        {"2024:02:29 10:00:00", "2024/02/29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateTime);
        ASSERT_TRUE(MakeCameraPhoto(f.Source("d.jpg"), 64, 48, Shot(QString::fromLatin1(c.dateTime))));
        ASSERT_TRUE(p.ImportPhoto(f.Source("d.jpg")));
        EXPECT_EQ(p.photos.photos.back().date, QString::fromLatin1(c.date));
        // A dropped date does not drop the position.
        EXPECT_TRUE(p.photos.photos.back().HasPosition());
    }
}

TEST(PhotoImport, DeletingAPhotoRemovesEveryReferenceToItFromTheMapsButNotTheSiteMaps)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 0;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("a.jpg"), 64, 48, Shot("2020:04:01 09:05:07")));
    ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    LocationMap map;
    PlacedPhoto placed;
    for (std::int32_t id : {1, 2}) {
        placed.photoId = id;
        ASSERT_TRUE(map.photos.Add(placed));
    }
    // A survey item may show one photo in two rows; both rows go with the photo.
    map.reservoir.items[0].photoRows = {{1, "a"}, {2, "b"}, {1, "c"}};
    p.maps.maps.push_back(map);
    p.siteMaps.maps.push_back(map);

    ASSERT_TRUE(p.DeletePhoto(1));
    const LocationMap& after = p.maps.maps[0];
    // Photo 1 is gone from the placed photos and photo 2 moves to index 0.
    EXPECT_EQ(after.photos.IndexOfPhoto(1), -1);
    EXPECT_EQ(after.photos.IndexOfPhoto(2), 0);
    ASSERT_EQ(after.reservoir.items[0].photoRows.size(), 1u);
    EXPECT_EQ(after.reservoir.items[0].photoRows[0].photoId, 2);
    // Site maps still place both photos after the delete.
    EXPECT_EQ(p.siteMaps.maps[0].photos.Count(), 2);
}

// Taking photos out at once leaves the project as deleting them one by one does, but keeps their files and
// names them, for the caller to remove once the project without them is saved.
TEST(PhotoImport, TakingPhotosOutLeavesTheProjectAsDeletingThemButKeepsTheirFiles)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 0;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("a.jpg"), 64, 48, Shot("2020:04:01 09:05:07")));
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    LocationMap map;
    for (std::int32_t id : {4, 1, 3, 2}) {
        PlacedPhoto placed;
        placed.photoId = id;
        ASSERT_TRUE(map.photos.Add(placed));
    }
    map.reservoir.items[0].photoRows = {{1, "a"}, {2, "b"}, {3, "c"}, {1, "d"}};
    p.maps.maps.push_back(map);
    p.siteMaps.maps.push_back(map);

    // A copy of the project is taken before, to be brought to the same state by DeletePhoto for
    // comparison.
    Project deleted = p;
    // Unknown ids and ids given twice are passed over.
    const std::vector<QString> files = TakeOutPhotos(p, {3, 99, 1, 3});
    // Two photos taken out, each with its copy and three thumbnails.
    ASSERT_EQ(files.size(), 8u);
    for (const QString& folder : {p.PhotoFolder(), p.ThumbFolderS(), p.ThumbFolderM(), p.ThumbFolderL()})
        for (const char* name : {"p000001.jpg", "p000003.jpg"}) {
            EXPECT_NE(std::find(files.begin(), files.end(), folder + name), files.end()) << name;
            // The files are only named, not deleted.
            EXPECT_TRUE(QFile::exists(folder + name)) << name;
        }

    ASSERT_TRUE(deleted.DeletePhoto(3));
    ASSERT_TRUE(deleted.DeletePhoto(1));
    const auto photoIds = [](const Project& project) {
        std::vector<std::int32_t> ids;
        for (const PhotoRecord& photo : project.photos.photos)
            ids.push_back(photo.id);
        return ids;
    };
    EXPECT_EQ(photoIds(p), photoIds(deleted));
    EXPECT_EQ(photoIds(p), std::vector<std::int32_t>({2, 4}));
    const auto placedIds = [](const Project& project) {
        std::vector<std::int32_t> ids;
        for (const PlacedPhoto& entry : project.maps.maps[0].photos.entries)
            ids.push_back(entry.photoId);
        return ids;
    };
    EXPECT_EQ(placedIds(p), placedIds(deleted));
    // The remaining placed photos keep their order, 4 then 2.
    EXPECT_EQ(placedIds(p), std::vector<std::int32_t>({4, 2}));
    EXPECT_EQ(p.maps.maps[0].reservoir.items[0].photoRows, deleted.maps.maps[0].reservoir.items[0].photoRows);
    // As with DeletePhoto, site maps keep all four photos.
    EXPECT_EQ(p.siteMaps.maps[0].photos.Count(), 4);
    // An id that matches no photo names no files.
    EXPECT_TRUE(TakeOutPhotos(p, {99}).empty());
}

TEST(PhotoImport, RemakeThumbnailsWritesAllThreeFromTheStoredCopy)
{
    ProjectFixture f;
    Project& p = f.project;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("a.jpg"), 1200, 900, Shot("2020:04:01 09:05:07", 6)));
    // 1200x900 with orientation 6, so every thumbnail is taller than wide.
    ASSERT_TRUE(p.ImportPhoto(f.Source("a.jpg")));
    for (const QString& folder : {p.ThumbFolderS(), p.ThumbFolderM(), p.ThumbFolderL()})
        ASSERT_TRUE(QFile::remove(folder + "p000001.jpg"));
    // The argument is an index into the photos: 0 is the only photo, 1 and -1 are out of range and
    // fail.
    EXPECT_TRUE(p.RemakeThumbnails(0));
    // 1200x900 fits the small box as 64x48, then turned to 48x64.
    EXPECT_EQ(f.ThumbSize(p.ThumbFolderS(), 1), QSize(48, 64));
    EXPECT_EQ(f.ThumbSize(p.ThumbFolderM(), 1), QSize(120, 160));
    EXPECT_EQ(f.ThumbSize(p.ThumbFolderL(), 1), QSize(240, 320));
    EXPECT_FALSE(p.RemakeThumbnails(1));
    EXPECT_FALSE(p.RemakeThumbnails(-1));
    // Without its thumbnail folder, not every thumbnail can be written.
    ASSERT_TRUE(QDir(p.ThumbFolderM()).removeRecursively());
    EXPECT_FALSE(p.RemakeThumbnails(0));
}

TEST(PhotoImport, APhotoWhoseDataEndsEarlyOrThatClaimsTooManyPixelsIsRefused)
{
    ProjectFixture f;
    Project& p = f.project;
    p.importSettings.skipSameName = 0;
    ASSERT_TRUE(MakeCameraPhoto(f.Source("good.jpg"), 640, 480, Shot("2020:04:01 09:05:07")));
    const QByteArray good = ReadAll(f.Source("good.jpg"));
    const QByteArray small = damagedjpeg::Plain(32, 32);
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The first two are small files claiming huge picture sizes; the last two keep the size but
    // damage the data.
    const Case cases[] = {
        {"1 KB claiming 16000 x 16000", damagedjpeg::ClaimingSize(small, 16000, 16000)},
        {"1 KB claiming 12000 x 12000", damagedjpeg::ClaimingSize(small, 12000, 12000)},
        {"truncated, end marker appended", damagedjpeg::TruncatedWithEnd(good)},
        {"stray bytes", damagedjpeg::WithStrayBytes(good)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each bad file stays under 100 KB, so refusal comes from its content, not its size.
        ASSERT_LT(c.bytes.size(), 100 * 1024);
        WriteAll(f.Source("bad.jpg"), c.bytes);
        EXPECT_FALSE(p.ImportPhoto(f.Source("bad.jpg")));
    }
    // No refused file left a copy in the photo folder.
    EXPECT_TRUE(f.PhotoFiles().isEmpty());
    ASSERT_TRUE(p.ImportPhoto(f.Source("good.jpg")));
    // The refusals took no id, so the good photo gets 1.
    EXPECT_EQ(p.photos.photos.back().id, 1);
}
