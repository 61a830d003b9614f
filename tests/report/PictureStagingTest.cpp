// Workbooks whose pictures cannot be saved into the run's picture folder, and workbooks that cannot be
// written, on a real full disk (a tmpfs of the child's own, or a file-size limit where none can be
// mounted): every writer that puts pictures in fails the run with the reason and keeps the earlier
// workbook of its name, and a failed write says what failed and where.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <functional>

#include "FullDisk.h"
#include "ListExportProject.h"
#include "ReportProject.h"
#include "RsBookProject.h"
#include "TempFolder.h"
#include "fe/AppFolders.h"
#include "report/LedgerListReport.h"
#include "report/PhotoListReport.h"
#include "report/PhotoSetReport.h"
#include "report/ProjectPhotoSource.h"
#include "report/SiteMapReport.h"
#include "reservoir/RsBookReport.h"

namespace {

const QByteArray kEarlier = "an earlier workbook";

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

// A photo of noise, whose pictures stay large however they are encoded: past the file-size limit even
// at the writers' own JPEG quality. Made once, as a JPEG's bytes; 320 × 240, the size of the projects'
// own photos, is enough for that and decodes and renders in a quarter of the time of a larger one.
const QByteArray& NoisyPhoto()
{
    static const QByteArray bytes = [] {
        QImage picture(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            // A line of noise at a time: the shared generator takes a lock at every call.
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            QRandomGenerator::global()->fillRange(line, picture.width());
            for (int x = 0; x < picture.width(); ++x)
                line[x] |= 0xFF000000u;
        }
        QByteArray jpeg, plain;
        QBuffer photo(&jpeg), asWritten(&plain);
        const bool saved = photo.open(QIODevice::WriteOnly) && picture.save(&photo, "JPEG", 95) &&
                           asWritten.open(QIODevice::WriteOnly) && picture.save(&asWritten, "JPEG");
        return saved && plain.size() > full_disk::kFileSizeLimit ? jpeg : QByteArray();
    }();
    return bytes;
}

// The project's photo files become the photo of noise.
void MakeNoisyPhotos(const Project& project)
{
    ASSERT_FALSE(NoisyPhoto().isEmpty()) << "the photo of noise encodes smaller than the file-size limit";
    for (const PhotoRecord& photo : project.photos.photos)
        ASSERT_TRUE(WriteAll(project.PhotoFolder() + photo.FileName(), NoisyPhoto()));
}

// Tiles over the site map's box in the writable folder's cache, from three local sites that answer nothing.
void PrepareSiteMapTiles(const Rect2& box, int zoom)
{
    const QString writable = fe::GetWritableFolder();
    ASSERT_TRUE(WriteAll(writable + QStringLiteral("TileSiteList.txt"),
                         "{ \"標準T\", \"http://127.0.0.1:9\", \"/std\", \".png\", 2, 18, false }\r\n"
                         "{ \"淡色T\", \"http://127.0.0.1:9\", \"/pale\", \".png\", 2, 18, false }\r\n"
                         "{ \"写真T\", \"http://127.0.0.1:9\", \"/photo\", \".jpg\", 2, 15, false }\r\n"));
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(200, 220, 200));
    const Point2 a = fe::geo::GeoPoint(box.x0, box.y1).ToWorldPixel(zoom);
    const Point2 b = fe::geo::GeoPoint(box.x1, box.y0).ToWorldPixel(zoom);
    for (int x = int(a.x / 256) - 1; x <= int(b.x / 256) + 1; ++x) {
        const QString folder = writable + QStringLiteral("geocache/_std/%1/%2").arg(zoom).arg(x);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int y = int(a.y / 256) - 1; y <= int(b.y / 256) + 1; ++y)
            ASSERT_TRUE(tile.save(QStringLiteral("%1/%2.png").arg(folder).arg(y)));
    }
}

// One run of a writer: its result (true: it said it was done) and its message.
struct Outcome
{
    bool done = false;
    QString message;
};

struct WriterCase
{
    const char* what;
    QString target;                   // the workbook it would replace
    std::function<Outcome()> run;
};

}  // namespace

TEST(PictureStaging, WorkbooksWhosePicturesCannotBeSavedAreRefusedOnAFullDisk)
{
    EXPECT_TRUE(full_disk::RunTest("PictureStaging.DISABLED_OnAFullDisk"));
}

TEST(PictureStaging, DISABLED_OnAFullDisk)
{
    const std::optional<full_disk::Disk> disk = full_disk::ChildDisk();
    if (!disk)
        GTEST_SKIP() << "run in a child on a full disk by the test above";
    // The pictures' folder lies in the writable folder, on the disk that becomes full; the projects and
    // the workbooks lie elsewhere, where there is room.
    fe::SetWritableFolder(disk->folder);
    TempFolder root;
    Project lists;
    ASSERT_TRUE(list_export::MakeProject(root.path(), lists));
    MakeNoisyPhotos(lists);
    ProjectPhotoSource listPhotos(lists);
    const QString out = root.file(QStringLiteral("out"));

    report_test::ReportProject maps;
    maps.AddPhotos(4);
    maps.AddPictureMap(QStringLiteral("平面図"), 4);
    maps.project.outputOptions.outputPhotoList = 1;
    maps.project.outputOptions.placePhotos = 1;
    // The map picture is made at its box's size, not enlarged to the high quality's 4000 × 2050: it is
    // staged all the same, and the photos' pictures past it are refused under the file-size limit too.
    maps.project.outputOptions.mapQuality = 0;
    MakeNoisyPhotos(maps.project);

    Project site;
    const Rect2 siteBox(139.70, 35.66, 139.72, 35.67);
    ASSERT_TRUE(site.maps.AddWebMap(LocationMap::kWebStandard, siteBox, 15, false));
    ASSERT_TRUE(site.AddSiteMap(LocationMap::kWebStandard, siteBox, 15));
    PrepareSiteMapTiles(siteBox, 15);

    Project survey;
    ASSERT_TRUE(rsbook_project::MakeProject(root.file(QStringLiteral("survey")), survey));
    MakeNoisyPhotos(survey);

    const auto listRun = [&](auto writer, const QString& name, auto write) {
        writer.folder = out;
        writer.fileName = name;
        const int result = write(writer);
        return Outcome{result == kListWritten || result == kListDone, writer.errorText};
    };
    const WriterCase cases[] = {
        {"photo set", out + QStringLiteral("/set.xlsx"),
         [&] {
             return listRun(PhotoSetReport(&lists, &listPhotos, lists.photos.photos), QStringLiteral("set"),
                            [](PhotoSetReport& w) { return w.WritePhotoSet(); });
         }},
        {"photo list", out + QStringLiteral("/list.xlsx"),
         [&] {
             PhotoListReport writer(&lists, &listPhotos);
             writer.folder = out;
             writer.fileName = QStringLiteral("list");
             const int result = writer.WritePhotoList();
             return Outcome{result == kListWritten, writer.errorText};
         }},
        {"ledger list", out + QStringLiteral("/ledger.xlsx"),
         [&] {
             return listRun(LedgerListReport(&lists, &listPhotos, 0), QStringLiteral("ledger"),
                            [](LedgerListReport& w) { return w.WriteLedgerList(); });
         }},
        {"location maps, ledger and photo list", maps.Book(QStringLiteral("1平面図.xlsx")),
         [&] {
             LocationMapReport report(maps.project, report_test::kTemplate);
             const int result = report.Run(maps.Out());
             return Outcome{result == LocationMapReport::kDone, report.ResultMessage(result)};
         }},
        {"site map", out + QStringLiteral("/現場位置図.xlsx"),
         [&] {
             SiteMapReport report(nullptr, &site);
             report.folder = out;
             report.fileName = QStringLiteral("現場位置図");
             const bool done = report.WriteSiteMapBook();
             return Outcome{done, report.errorText};
         }},
        {"survey", out + QStringLiteral("/1池_劣化状況評価調査表.xlsx"),
         [&] {
             RsBookReport report(survey, QStringLiteral(KELVOR_SOURCE_DIR "/data/Systems/RsBook.xlsx"));
             report.folder = out;
             const bool done = report.WriteRsBook();
             return Outcome{done, report.errorText};
         }},
    };
    for (const WriterCase& c : cases)
        ASSERT_TRUE(WriteAll(c.target, kEarlier)) << c.what;

    disk->Fill();
    const QString reason =
        disk->tmpfs ? QStringLiteral("ディスクの空き容量が足りません。") : QStringLiteral("ファイルの大きさが上限を超えます。");
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = c.run();
        EXPECT_FALSE(outcome.done);
        EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Excel出力に失敗しました。\n"))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("一時フォルダに保存できなかった"))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(reason)) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QDir::toNativeSeparators(disk->folder))) << outcome.message.toStdString();
        EXPECT_EQ(ReadAll(c.target), kEarlier);
    }
}

TEST(WorkbookWrites, AWorkbookThatCannotBeWrittenSaysWhyAndWhere)
{
    EXPECT_TRUE(full_disk::RunTest("WorkbookWrites.DISABLED_OnAFullDisk"));
}

TEST(WorkbookWrites, DISABLED_OnAFullDisk)
{
    const std::optional<full_disk::Disk> disk = full_disk::ChildDisk();
    if (!disk)
        GTEST_SKIP() << "run in a child on a full disk by the test above";
    // Now the workbooks' folder is on the full disk, and the pictures have room.
    TempFolder root;
    fe::SetWritableFolder(root.file(QStringLiteral("writable")));
    Project lists;
    ASSERT_TRUE(list_export::MakeProject(root.path(), lists));
    MakeNoisyPhotos(lists);
    ProjectPhotoSource listPhotos(lists);
    Project site;
    const Rect2 siteBox(139.70, 35.66, 139.72, 35.67);
    ASSERT_TRUE(site.maps.AddWebMap(LocationMap::kWebStandard, siteBox, 15, false));
    ASSERT_TRUE(site.AddSiteMap(LocationMap::kWebStandard, siteBox, 15));
    PrepareSiteMapTiles(siteBox, 15);
    const QString out = disk->folder + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(out));
    const WriterCase cases[] = {
        {"photo set", out + QStringLiteral("/set.xlsx"),
         [&] {
             PhotoSetReport writer(&lists, &listPhotos, lists.photos.photos);
             writer.folder = out;
             writer.fileName = QStringLiteral("set");
             return Outcome{writer.WritePhotoSet() == kListWritten, writer.errorText};
         }},
        // The site map once blamed an open workbook for a full disk.
        {"site map", out + QStringLiteral("/現場位置図.xlsx"),
         [&] {
             SiteMapReport report(nullptr, &site);
             report.folder = out;
             report.fileName = QStringLiteral("現場位置図");
             return Outcome{report.WriteSiteMapBook(), report.errorText};
         }},
    };
    for (const WriterCase& c : cases)
        ASSERT_TRUE(WriteAll(c.target, kEarlier)) << c.what;

    disk->Fill();
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = c.run();
        EXPECT_FALSE(outcome.done);
        if (disk->tmpfs) {
            EXPECT_EQ(outcome.message, QStringLiteral("Excelが出力できませんでした。\nディスクの空き容量が足りません。\n\n") +
                                           QDir::toNativeSeparators(c.target));
        } else {
            // Under a file-size limit the pictures are refused too; the reason is the limit either way.
            EXPECT_TRUE(outcome.message.contains(QStringLiteral("ファイルの大きさが上限を超えます。")))
                << outcome.message.toStdString();
        }
        EXPECT_FALSE(outcome.message.contains(QStringLiteral("開いている"))) << outcome.message.toStdString();
        EXPECT_EQ(ReadAll(c.target), kEarlier);
    }
}

// Without a full disk: a folder gone, a target marked read-only, a folder in the target's place.
TEST(WorkbookWrites, EachFailureNamesItsReasonAndTheFile)
{
    TempFolder root;
    Project lists;
    ASSERT_TRUE(list_export::MakeProject(root.path(), lists));
    ProjectPhotoSource listPhotos(lists);
    const QString out = root.file(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    struct Case
    {
        const char* what;
        QString folder;
        std::function<void(const QString& target)> prepare;
        QString reason;
    };
    const Case cases[] = {
        {"the folder is gone", root.file(QStringLiteral("gone")), [](const QString&) {},
         QStringLiteral("フォルダまたはファイルが見つかりません。")},
        {"the workbook is read-only", out,
         [](const QString& target) {
             ASSERT_TRUE(WriteAll(target, kEarlier));
             ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
         },
         QStringLiteral("アクセスする権限がありません。")},
        {"a folder has the workbook's name", out,
         [](const QString& target) {
             QFile::remove(target);
             ASSERT_TRUE(QDir().mkpath(target));
         },
         QStringLiteral("同じ名前のフォルダがあります。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = c.folder + QStringLiteral("/set.xlsx");
        c.prepare(target);
        PhotoSetReport writer(&lists, &listPhotos, lists.photos.photos);
        writer.folder = c.folder;
        writer.fileName = QStringLiteral("set");
        EXPECT_EQ(writer.WritePhotoSet(), kListFailed);
        EXPECT_EQ(writer.errorText, QStringLiteral("Excelが出力できませんでした。\n") + c.reason + QStringLiteral("\n\n") +
                                        QDir::toNativeSeparators(target));
    }
}
