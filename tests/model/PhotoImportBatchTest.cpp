#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <map>

#include "CameraPhotos.h"
#include "DamagedJpeg.h"
#include "FileBytes.h"
#include "FlushLog.h"
#include "PeakRss.h"
#include "TempFolder.h"
#include "model/PhotoImportBatch.h"
#include "model/Project.h"

namespace {

CameraShot Shot(const char* dateTime, int orientation)
{
    CameraShot shot;
    shot.longitude = 139.5;
    shot.latitude = 35.25;
    shot.direction = 10.0 * orientation;
    shot.dateTime = QString::fromLatin1(dateTime);
    shot.orientation = orientation;
    return shot;
}

// A camera card of good, turned, duplicate, damaged and foreign files, in the order a folder lists them.
QStringList MakeCard(const TempFolder& temp)
{
    const QString card = temp.file(QStringLiteral("card/"));
    QStringList files;
    const auto add = [&](const QString& name) {
        files.append(card + name);
        return card + name;
    };
    for (int i = 1; i <= 8; ++i) {
        const int orientation = (i % 4 == 1) ? 1 : (i % 4 == 2) ? 6 : (i % 4 == 3) ? 3 : 8;
        EXPECT_TRUE(MakeCameraPhoto(add(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))),
                                    200 + 16 * i, 150, Shot("2020:04:01 09:05:07", orientation)));
    }
    // The same name and shot time again from a second folder, and the same name at another time.
    EXPECT_TRUE(
        MakeCameraPhoto(add(QStringLiteral("again/IMG_0003.JPG")), 64, 48, Shot("2020:04:01 09:05:07", 1)));
    EXPECT_TRUE(
        MakeCameraPhoto(add(QStringLiteral("later/IMG_0004.JPG")), 64, 48, Shot("2020:04:02 10:00:00", 1)));
    const QByteArray good = damagedjpeg::Plain(320, 240);
    WriteAll(add(QStringLiteral("truncated.jpg")), damagedjpeg::TruncatedWithEnd(good));
    WriteAll(add(QStringLiteral("huge.jpg")), damagedjpeg::ClaimingSize(good, 16000, 16000));
    WriteAll(add(QStringLiteral("notes.jpg")), "not a picture\r\n");
    WriteAll(add(QStringLiteral("plain.png")), good);
    add(QStringLiteral("missing.jpg"));
    EXPECT_TRUE(
        MakeCameraPhoto(add(QStringLiteral("IMG_0013.JPG")), 300, 400, Shot("2020:04:03 08:00:00", 1)));
    // The first file once more: refused as a duplicate of a photo imported in the same batch.
    files.append(files.first());
    return files;
}

struct Imported
{
    TempFolder parent;
    Project project;
    std::vector<bool> results;

    // With `onlyDay`, the import takes only the photos shot on that day ("yyyy/MM/dd").
    Imported(const QStringList& files, int threads, const QString& onlyDay = QString())
    {
        EXPECT_EQ(project.CreateNew(QStringLiteral("現場"), parent.path()), 0);
        project.importSettings.skipSameName = 1;
        project.importSettings.alsoSameShotTime = 1;
        if (!onlyDay.isEmpty()) {
            project.importSettings.dateFilter = 1;
            project.importSettings.fromDate = onlyDay;
            project.importSettings.toDate = onlyDay;
        }
        if (threads == 0) {
            for (const QString& file : files)
                results.push_back(project.ImportPhoto(file));
        } else {
            PhotoImportBatch batch(project, files, threads);
            while (!batch.AtEnd())
                results.push_back(batch.ImportNext());
        }
        EXPECT_EQ(project.Save(), 0);
    }

    // Every file of the project folder, by its path inside the folder: the project file holds every
    // record, the other folders the copies and thumbnails under their ids.
    std::map<QString, QByteArray> Files() const
    {
        std::map<QString, QByteArray> all;
        QDir folder(project.folder);
        for (const QString& sub : {QString(), QStringLiteral("photo"), QStringLiteral("photomini"),
                                   QStringLiteral("photominiM"), QStringLiteral("photominiL")}) {
            for (const QString& name :
                 QDir(folder.filePath(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
                all[sub + u'/' + name] = ReadAll(folder.filePath(sub + u'/' + name));
        }
        return all;
    }
};

}  // namespace

TEST(PhotoImportBatch, ImportsTheSameIdsRecordsAndFilesAsOneByOneWhateverTheThreads)
{
    TempFolder temp;
    const QStringList files = MakeCard(temp);
    const Imported oneByOne(files, 0);
    const auto expectedFiles = oneByOne.Files();
    ASSERT_EQ(oneByOne.project.photos.photos.size(), 10u);
    EXPECT_EQ(expectedFiles.size(), 1u + 4u * 10u);  // the project file and four files a photo

    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        const Imported batch(files, threads);
        EXPECT_EQ(batch.results, oneByOne.results);
        EXPECT_EQ(batch.project.photos.nextId, oneByOne.project.photos.nextId);
        const auto got = batch.Files();
        EXPECT_EQ(got.size(), expectedFiles.size());
        for (const auto& [name, bytes] : expectedFiles) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(got.count(name));
            EXPECT_TRUE(got.at(name) == bytes);
        }
    }
}

TEST(PhotoImportBatch, TakesOnlyThePhotosShotWithinTheDateFilter)
{
    TempFolder temp;
    const QStringList card = MakeCard(temp);
    const QStringList files = {card.first(), card.filter(QStringLiteral("IMG_0013")).first()};  // 4/1 and 4/3
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const Imported batch(files, threads, QStringLiteral("2020/04/01"));
        EXPECT_EQ(batch.results, (std::vector<bool>{true, false}));
        EXPECT_EQ(batch.project.photos.photos.size(), 1u);
    }
}

TEST(PhotoImportBatch, StoppingEarlyLeavesOnlyTheFilesImportedSoFar)
{
    TempFolder temp;
    const QStringList files = MakeCard(temp);
    TempFolder parent;
    Project project;
    ASSERT_EQ(project.CreateNew(QStringLiteral("p"), parent.path()), 0);
    {
        PhotoImportBatch batch(project, files, 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(batch.ImportNext());
        EXPECT_EQ(batch.NextFile(), files[3]);
    }  // the workers had prepared and staged files ahead: none of them may leave a trace
    EXPECT_EQ(project.photos.photos.size(), 3u);
    EXPECT_EQ(project.photos.nextId, 4);
    for (const QString& folder : {project.PhotoFolder(), project.ThumbFolderS(), project.ThumbFolderL()})
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"p000001.jpg", "p000002.jpg", "p000003.jpg"}));
}

// While a batch works, its flusher flushes the file system of the photo folder each time photos were put in
// place, so that the closing flush finds little left: after each photo the caller imports, a flush of the
// photo folder follows before the batch ends, with or without workers. The test waits for each such flush
// with a bound only a hang reaches.
TEST(PhotoImportBatch, TheFlusherFlushesEachPhotoPutInPlaceWhileTheBatchWorks)
{
    TempFolder temp;
    QStringList files;
    for (int i = 1; i <= 6; ++i) {
        files.append(temp.file(QStringLiteral("card/IMG_%1.JPG").arg(i)));
        ASSERT_TRUE(MakeCameraPhoto(files.back(), 64 + 8 * i, 48, Shot("2020:04:01 09:05:07", 1)));
    }
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        TempFolder parent;
        Project project;
        ASSERT_EQ(project.CreateNew(QStringLiteral("p"), parent.path()), 0);
        project.importSettings.skipSameName = 0;
        const QString photoFolder = QFileInfo(project.PhotoFolder()).canonicalFilePath();
        FlushLog log([] { return 0; });
        const auto folderFlushes = [&] {
            int count = 0;
            for (const FlushEvent& flush : log.Events())
                count += flush.call == QStringLiteral("syncfs") && flush.path == photoFolder;
            return count;
        };
        PhotoImportBatch batch(project, files, threads);
        for (int k = 0; k < files.size(); ++k) {
            SCOPED_TRACE(k);
            const int before = folderFlushes();
            ASSERT_TRUE(batch.ImportNext());
            QElapsedTimer waited;
            waited.start();
            while (folderFlushes() <= before && waited.elapsed() < 60000)
                QThread::msleep(2);
            ASSERT_GT(folderFlushes(), before) << "no flush of the photo folder after photo " << k + 1;
        }
        const int whileWorking = folderFlushes();
        EXPECT_EQ(batch.Finish(), 0);
        EXPECT_GE(whileWorking, files.size());
        EXPECT_EQ(project.photos.photos.size(), size_t(files.size()));
    }
}

// A camera card and a new project "p" with its photo folder and three thumbnail folders.
struct CardAndProject
{
    TempFolder temp;
    const QStringList files = MakeCard(temp);
    TempFolder parent;
    Project project;
    QStringList folders;

    CardAndProject()
    {
        EXPECT_EQ(project.CreateNew(QStringLiteral("p"), parent.path()), 0);
        folders = {project.PhotoFolder(), project.ThumbFolderS(), project.ThumbFolderM(), project.ThumbFolderL()};
    }
};

TEST(PhotoImportBatch, StartingRemovesStagedFilesAKilledImportLeftAndNothingElse)
{
    CardAndProject card;
    const QStringList& files = card.files;
    Project& project = card.project;
    const QStringList& folders = card.folders;
    // Only the exact names an import makes go; a user's files that merely look alike stay.
    const QStringList kept = {".import-0000000000deadbeef.tmp", ".import-00000000DEADBEEF.tmp",
                              ".import-notes.tmp", "import-kept.tmp"};
    for (const QString& folder : folders) {
        WriteAll(folder + QStringLiteral(".import-00000000deadbeef.tmp"), "half a photo");
        for (const QString& name : kept)
            WriteAll(folder + name, "not staged by an import");
    }
    {
        PhotoImportBatch batch(project, files.mid(0, 1), 1);
        EXPECT_TRUE(batch.ImportNext());
    }
    for (const QString& folder : folders)
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList(kept)
                                                                                      << "p000001.jpg");
}

// A photo folder that is a symbolic link leads to files the project may not own: the sweep deletes
// nothing through it, not even names an import makes.
TEST(PhotoImportBatch, TheSweepNeverDeletesThroughALinkedFolder)
{
    TempFolder parent;
    Project project;
    ASSERT_EQ(project.CreateNew(QStringLiteral("p"), parent.path()), 0);
    const QString elsewhere = parent.file(QStringLiteral("elsewhere/"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QStringList names = {".import-00000000deadbeef.tmp", "p000001.jpg"};
    for (const QString& name : names)
        WriteAll(elsewhere + name, "another folder's file");
    for (const QString& folder : {project.PhotoFolder(), project.ThumbFolderS()}) {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QFile::link(elsewhere, QDir::cleanPath(folder)));
    }
    {
        PhotoImportBatch batch(project, {}, 1);
    }
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
}

namespace {

// The photo files of a folder, by name.
QStringList JpegsIn(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        files.append(folder + u'/' + name);
    return files;
}

constexpr qsizetype kMegabyte = 1024 * 1024;

// Three small photos, the middle one padded to `middleSize` bytes: a.jpg, b-padded.jpg, c.jpg.
void WriteThreePhotos(const TempFolder& folder, qsizetype middleSize)
{
    const QByteArray picture = damagedjpeg::Plain(64, 48);
    WriteAll(folder.file(QStringLiteral("a.jpg")), picture);
    WriteAll(folder.file(QStringLiteral("b-padded.jpg")),
             damagedjpeg::PaddedWithComments(picture, middleSize));
    WriteAll(folder.file(QStringLiteral("c.jpg")), picture);
}

// Imports the three photos of the folder (a.jpg, the one that fails, c.jpg) into a new project: the middle
// one is refused for the reason and leaves nothing, the others are stored under ids 1 and 2, and the project
// saves.
void ImportThreePhotos(const QString& folder, int threads, PhotoRefusal middle)
{
    TempFolder parent;
    Project project;
    ASSERT_EQ(project.CreateNew(QStringLiteral("p"), parent.path()), 0);
    project.importSettings.skipSameName = 0;
    std::vector<PhotoRefusal> refusals;
    PhotoImportBatch batch(project, JpegsIn(folder), threads);
    while (!batch.AtEnd()) {
        (void)batch.ImportNext();
        refusals.push_back(batch.LastRefusal());
    }
    EXPECT_EQ(batch.Finish(), 0);
    EXPECT_EQ(refusals, (std::vector<PhotoRefusal>{PhotoRefusal::None, middle, PhotoRefusal::None}));
    EXPECT_EQ(QDir(project.PhotoFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"p000001.jpg", "p000002.jpg"}));
    EXPECT_EQ(ReadAll(project.PhotoFolder() + "p000002.jpg"), ReadAll(folder + "/c.jpg"));
    EXPECT_EQ(project.Save(), kProjectOk);
}
// The memory budget of the batch measured below, and the size of its photos.
constexpr qint64 kTestBudget = 32 * kMegabyte;
constexpr qsizetype kPaddedPhoto = 24 * kMegabyte;

}  // namespace

// Eight photos padded to 24 MB imported by eight workers: the files held at once are bounded by the budget
// as a whole, not by the workers times the file size (which takes 8 × 24 MB and more).
TEST(PhotoImportBatch, ThePhotosHeldAtOnceStayWithinTheMemoryBudget)
{
    TempFolder temp;
    // One padded file written under eight names: padding whole comment segments, the sizes asked for
    // (24 MB and up to 7 bytes more) all gave these same bytes.
    const QByteArray padded = damagedjpeg::PaddedWithComments(damagedjpeg::Plain(64, 48), kPaddedPhoto);
    for (int k = 0; k < 8; ++k)
        WriteAll(temp.file(QStringLiteral("padded%1.jpg").arg(k)), padded);
    peak_rss::ExpectPeakBelow("PhotoImportBatch.DISABLED_ImportsTheFolderOnEightWorkers", temp.path(), 150);
}

TEST(PhotoImportBatch, DISABLED_ImportsTheFolderOnEightWorkers)
{
    peak_rss::RunAsChild([](const QString& folder) {
        TempFolder parent;
        Project project;
        ASSERT_EQ(project.CreateNew(QStringLiteral("p"), parent.path()), 0);
        project.importSettings.skipSameName = 0;
        const QStringList files = JpegsIn(folder);
        PhotoImportBatch batch(project, files, 8, kTestBudget);
        while (!batch.AtEnd())
            EXPECT_TRUE(batch.ImportNext()) << int(batch.LastRefusal());
        EXPECT_EQ(batch.Finish(), 0);
        EXPECT_EQ(project.photos.photos.size(), size_t(files.size()));
    });
}

// A photo whose memory cannot be had is refused with its reason; the others of the batch are imported and
// the program goes on (in a child whose allocations above 48 MB fail).
TEST(PhotoImportBatch, APhotoWhoseMemoryCannotBeHadIsRefused)
{
    TempFolder temp;
    WriteThreePhotos(temp, 80 * kMegabyte);
    EXPECT_GT(peak_rss::OfTest("PhotoImportBatch.DISABLED_ImportsWithAllocationsLimited", temp.path(),
                               "allocator_may_return_null=1:max_allocation_size_mb=48"),
              0)
        << "the child did not pass";
}

TEST(PhotoImportBatch, DISABLED_ImportsWithAllocationsLimited)
{
    peak_rss::RunAsChild([](const QString& folder) {
#if !defined(__SANITIZE_ADDRESS__)
        // Without AddressSanitizer (which takes its limit from its options) the address space is limited.
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
        const qint64 inUse = peak_rss::OwnVirtualSize();
        ASSERT_GT(inUse, 0);
        limit.rlim_cur = rlim_t(inUse + 64 * kMegabyte);
        ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
#endif
        ImportThreePhotos(folder, 2, PhotoRefusal::OutOfMemory);
    });
}

// Under a file-size limit a photo larger than the limit cannot be stored: the write fails as a write (the
// program is not ended by SIGXFSZ), no cut file is left, the photo is reported as not stored and the next
// photo takes its id. Run in a child with the limit.
TEST(PhotoImportBatch, UnderAFileSizeLimitALargerPhotoIsNotStoredAndLeavesNothing)
{
    TempFolder temp;
    WriteThreePhotos(temp, 3 * kMegabyte);
    EXPECT_GT(peak_rss::OfTest("PhotoImportBatch.DISABLED_ImportsUnderAFileSizeLimit", temp.path()), 0)
        << "the child did not pass or was ended by a signal";
}

TEST(PhotoImportBatch, DISABLED_ImportsUnderAFileSizeLimit)
{
    peak_rss::RunAsChild([](const QString& folder) {
        const rlimit limit{rlim_t(2 * kMegabyte), rlim_t(2 * kMegabyte)};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        for (const int threads : {1, 2}) {
            SCOPED_TRACE(threads);
            ImportThreePhotos(folder, threads, PhotoRefusal::NotStored);
        }
    });
}

// The workers stage the files ahead of the caller under hidden names, the names the clean-up at the start
// of an import looks for: staged files seen while a batch runs, put back after it ended as an import
// killed at that moment would have left them, are removed when the next batch starts.
TEST(PhotoImportBatch, FilesStagedAheadAreHiddenAndTheNextImportRemovesThem)
{
    CardAndProject card;
    const QStringList& files = card.files;
    Project& project = card.project;
    const QStringList& folders = card.folders;
    // What a folder holds beside the photos' own files.
    const auto foreign = [](const QString& folder) {
        QStringList names;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (!QRegularExpression(QStringLiteral("^p\\d{6}\\.jpg$")).match(name).hasMatch())
                names.append(folder + name);
        return names;
    };
    std::map<QString, QByteArray> staged;
    {
        PhotoImportBatch batch(project, files.mid(0, 8), 4);
        ASSERT_TRUE(batch.ImportNext());
        // The caller waits: the workers stage the next files and stop a few files ahead.
        QElapsedTimer waited;
        waited.start();
        while (staged.empty() && waited.elapsed() < 20000) {
            QThread::msleep(20);
            for (const QString& folder : folders)
                for (const QString& path : foreign(folder))
                    staged[path] = ReadAll(path);
        }
    }
    ASSERT_FALSE(staged.empty()) << "no file was staged ahead";
    for (const auto& [path, bytes] : staged) {
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u'.')) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();  // the batch dropped what it staged
        WriteAll(path, bytes);
    }
    {
        PhotoImportBatch next(project, files.mid(8, 1), 1);
        for (const QString& folder : folders)
            EXPECT_EQ(foreign(folder), QStringList()) << folder.toStdString();
    }
}
