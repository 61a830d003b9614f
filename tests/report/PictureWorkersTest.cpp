// The photo pictures of the Excel outputs made on worker threads: the pool hands every picture over in
// order and holds no more photos at once than it has workers; a report made on many threads is the same
// package, part for part, as on one; a cancel during a many-thread run leaves the earlier workbook whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "ListExportProject.h"
#include "ReportProject.h"
#include "TempFolder.h"
#include "WorkbookCheck.h"
#include "report/LedgerListReport.h"
#include "report/PhotoListReport.h"
#include "report/PhotoPicturePool.h"
#include "report/PhotoSetReport.h"
#include "report/ProjectPhotoSource.h"

namespace {

using report_test::kTemplate;
using report_test::ReportProject;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A maker that records how many pictures are in hand at once and how far past the last picture taken
// any was begun.
struct CountingMaker
{
    std::atomic<int> inHand{0};
    std::atomic<int> mostInHand{0};
    std::atomic<int> made{0};
    std::atomic<qsizetype> taken{0};
    std::atomic<qsizetype> farthestAhead{0};

    PhotoPicture Make(qsizetype index)
    {
        const int now = ++inHand;
        for (int most = mostInHand; now > most && !mostInHand.compare_exchange_weak(most, now);) {
        }
        for (qsizetype far = farthestAhead, ahead = index - taken;
             ahead > far && !farthestAhead.compare_exchange_weak(far, ahead);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ++made;
        --inHand;
        if (index % 7 == 3)
            throw std::runtime_error("unreadable");
        PhotoPicture picture;
        picture.made = true;
        picture.file = QString::number(index);
        return picture;
    }
};

TEST(PhotoPicturePool, EveryPictureComesInOrderWithNoMoreInHandThanWorkers)
{
    struct Case
    {
        int threads;
        qsizetype count;
        int workers;
    };
    const Case cases[] = {
        {1, 20, 0}, {2, 20, 2}, {4, 37, 4}, {8, 5, 5}, {4, 1, 0}, {4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " photos");
        CountingMaker maker;
        PhotoPicturePool pool(
            c.count, [&](qsizetype k) { return maker.Make(k); }, c.threads);
        EXPECT_EQ(pool.Workers(), c.workers);
        for (qsizetype k = 0; k < c.count; ++k) {
            const PhotoPicture picture = pool.Take(k);
            maker.taken = k + 1;
            // A maker that threw gives a picture that was not made; the others come in their order.
            EXPECT_EQ(picture.made, k % 7 != 3) << k;
            EXPECT_EQ(picture.file, picture.made ? QString::number(k) : QString()) << k;
        }
        EXPECT_EQ(maker.made, c.count);
        EXPECT_LE(maker.mostInHand, std::max(1, c.workers));
        if (c.workers > 1) {
            EXPECT_LE(maker.farthestAhead, 2 * c.workers);
        }
        EXPECT_FALSE(pool.Take(c.count).made);
    }
}

TEST(PhotoPicturePool, SkippedPlacesAreDroppedAndAnEarlyEndStopsTheWorkers)
{
    CountingMaker maker;
    {
        PhotoPicturePool pool(
            400, [&](qsizetype k) { return maker.Make(k); }, 4);
        EXPECT_EQ(pool.Take(0).file, "0");
        EXPECT_EQ(pool.Take(5).file, "5");
        EXPECT_FALSE(pool.Take(4).made);  // behind the last one taken
        EXPECT_EQ(pool.Take(6).file, "6");
    }
    // The pool ended after a few pictures: the workers stopped within their lead instead of making all.
    EXPECT_LE(maker.made, 7 + 2 * 4 + 4);
    EXPECT_EQ(maker.inHand, 0);
}

// A project whose photos exercise every way a picture is made: turned photos, a cropped one, a photo
// whose file is missing (the placeholder) and an entry whose photo is gone.
ReportProject& MixedProject(ReportProject& f, int photos)
{
    f.AddPhotos(photos);
    f.project.photos.photos[2].rotation = 90;
    f.project.photos.photos[4].rotation = 270;
    f.project.photos.photos[9].rotation = 180;
    f.AddPictureMap(QStringLiteral("工区"), photos);
    std::vector<PlacedPhoto>& entries = f.project.maps.maps[0].photos.entries;
    entries[1].frame = Rect2(40, 30, 200, 150);
    PlacedPhoto gone = entries[0];
    gone.photoId = 99;
    entries.insert(entries.begin() + 6, gone);
    EXPECT_TRUE(QFile::remove(f.project.PhotoFolder() + PhotoFileName(8)));
    f.project.outputOptions.outputPhotoList = 1;
    f.project.outputOptions.listOriginalFileName = 1;
    // The map picture is drawn on the run's own thread at its box's size: the workers make the photos'.
    f.project.outputOptions.mapQuality = 0;
    f.project.outputOptions.placePhotos = 1;
    f.project.outputOptions.placePhotoComments = 1;
    return f;
}

TEST(PictureWorkers, TheReportOnManyThreadsIsTheReportOnOne)
{
    struct Case
    {
        int mapLayout, ledgerLayout, quality;
    };
    // Photos around an A3 map with comments, the 3 × 4 ledger with inset pictures, the highest quality
    // (stored photos go in as they are); photos beside a portrait map, the three-slot ledger, standard.
    const Case cases[] = {{2, 5, 2}, {0, 0, 0}, {1, 3, 1}};
    ReportProject f;
    MixedProject(f, 26);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.mapLayout << ", ledger " << c.ledgerLayout);
        f.project.outputOptions.mapLayout = c.mapLayout;
        f.project.outputOptions.ledgerLayout = c.ledgerLayout;
        f.project.outputOptions.photoQuality = c.quality;
        QJsonObject parts[2];
        for (const int threads : {1, 4}) {
            const QString folder = f.parent.path() + QStringLiteral("/threads%1").arg(threads);
            LocationMapReport report(f.project, kTemplate);
            report.pictureThreads = threads;
            ASSERT_EQ(report.Run(folder), LocationMapReport::kDone) << report.errorText.toStdString();
            parts[threads == 1 ? 0 : 1] = workbook_check::PartDigests(folder + QStringLiteral("/1工区.xlsx"));
        }
        ASSERT_FALSE(parts[0].isEmpty());
        // The map picture and, on the sheets of the map, ledger and list, a picture per photo but the gone
        // one (the same picture is stored once).
        EXPECT_GE(workbook_check::PictureCount(parts[0]), 26);
        EXPECT_EQ(parts[1], parts[0]);
    }
}

TEST(PictureWorkers, TheListWorkbooksOnManyThreadsAreTheOnesOnOne)
{
    TempFolder folder;
    Project project;
    ASSERT_TRUE(list_export::MakeProject(folder.path(), project));
    // The photos written again at 64 x 48, each still in a colour of its own: a list picture is never
    // made larger than its photo, so each is decoded, drawn and stored at a twenty-fifth of the pixels,
    // and a picture out of its place still shows in the parts.
    ASSERT_TRUE(list_export::WritePhotoFiles(project.Folders(), QSize(64, 48)));
    ASSERT_TRUE(QFile::remove(project.PhotoFolder() + PhotoFileName(6)));
    ProjectPhotoSource source(project);
    struct Case
    {
        const char* name;
        std::function<int(int threads, const QString& out)> write;
    };
    const auto run = [](ListReportWriter& writer, int threads, const QString& out) {
        writer.pictureThreads = threads;
        writer.folder = out;
        writer.fileName = QStringLiteral("book");
        return writer.WriteBook();
    };
    const Case cases[] = {
        {"photo list",
         [&](int threads, const QString& out) {
             PhotoListReport writer(&project, &source);
             return run(writer, threads, out);
         }},
        {"photo set",
         [&](int threads, const QString& out) {
             PhotoSetReport writer(&project, &source, project.photos.photos);
             return run(writer, threads, out);
         }},
        {"ledger list",
         [&](int threads, const QString& out) {
             LedgerListReport writer(&project, &source, 0);
             return run(writer, threads, out);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject parts[2];
        for (const int threads : {1, 3}) {
            const QString out =
                folder.file(QStringLiteral("%1-%2").arg(QString::fromUtf8(c.name)).arg(threads));
            ASSERT_TRUE(QDir().mkpath(out));
            ASSERT_EQ(c.write(threads, out), kListWritten);
            parts[threads == 1 ? 0 : 1] = workbook_check::PartDigests(out + QStringLiteral("/book.xlsx"));
        }
        EXPECT_GE(workbook_check::PictureCount(parts[0]), 10);
        EXPECT_EQ(parts[1], parts[0]);
    }
}

// The scratch pictures a report's run has saved so far.
int ScratchPictures(LocationMapReport& report)
{
    const QString folder = report.Cache().Path();
    return folder.isEmpty() ? 0 : int(QDir(folder).entryList(QDir::Files).size());
}

// A progress window whose cancel button is pressed once the run's picture workers have saved a few
// pictures, so that the cancel comes while they are busy; `pressed` keeps how many there were then.
class CancelAmidPictures : public ReportProgress
{
public:
    CancelAmidPictures(LocationMapReport& report, int& pressed) : m_report(report), m_pressed(pressed) {}
    void SetTitle(const QString&) override {}
    void SetRange(int) override {}
    void SetPosition(int) override {}
    void Advance() override {}
    bool Cancelled() const override
    {
        if (m_pressed == 0 && ScratchPictures(m_report) >= 5)
            m_pressed = ScratchPictures(m_report);
        return m_pressed != 0;
    }

private:
    LocationMapReport& m_report;
    int& m_pressed;
};

TEST(PictureWorkers, CancellingAManyThreadRunKeepsTheEarlierWorkbookWhole)
{
    ReportProject f;
    MixedProject(f, 40);
    f.project.outputOptions.outputMapSheets = 0;
    // Standard quality: every photo is still drawn into a scratch picture (the highest would put stored
    // photos in as they are), at 640 × 480 instead of 1200 × 900.
    f.project.outputOptions.photoQuality = 0;
    const QString book = f.Book(QStringLiteral("1工区.xlsx"));
    // The earlier workbook of the name holds the ledger only: the cancelled run must leave it as it is,
    // whatever it holds, and a run without the list makes half the pictures.
    f.project.outputOptions.outputPhotoList = 0;
    ASSERT_EQ(f.Run(), LocationMapReport::kDone);
    f.project.outputOptions.outputPhotoList = 1;
    const QByteArray earlier = ReadAll(book);
    ASSERT_FALSE(earlier.isEmpty());

    LocationMapReport report(f.project, kTemplate);
    report.pictureThreads = 4;
    int pressed = 0;
    report.SetProgressFactory([&] { return std::make_unique<CancelAmidPictures>(report, pressed); });
    const int result = report.Run(f.Out());
    EXPECT_EQ(result, LocationMapReport::kCancelled);
    EXPECT_EQ(report.ResultMessage(result), QStringLiteral("Excel出力がキャンセルされました。"));
    EXPECT_EQ(ReadAll(book), earlier);
    EXPECT_EQ(QDir(f.Out()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("1工区.xlsx")}));
    // The cancel came amid the ledger's pictures, and the workers stopped within their lead instead of
    // making the ledger's and the list's 78 pictures.
    EXPECT_GE(pressed, 5);
    EXPECT_LT(ScratchPictures(report), 30);
}

}  // namespace
