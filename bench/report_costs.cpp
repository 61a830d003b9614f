// Costs inside the outputs that grow with what they hold:
// - texts fitted into the cells of the shipped template's location-map sheet (each asks for its cell's
//   font and size);
// - the site location map workbook of one site map over cached tiles (its picture is drawn at the size
//   it prints at);
// - photos read as the project reads them: small thumbnails whole, and 3000 × 2000 photos at a ledger
//   box's size beside the same photos decoded whole, and the pictures of the list workbooks at the highest
//   photo quality, where the stored photo itself goes into the workbook.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "TexturedPicture.h"
#include "fe/AppFolders.h"
#include "fe/geo/GeoPoint.h"
#include "fe/img/Image.h"
#include "fe/img/PictureRead.h"
#include "model/Project.h"
#include "report/ExcelReportWriter.h"
#include "report/LocationMapReport.h"
#include "report/ProjectPhotoSource.h"
#include "report/SiteMapReport.h"

namespace {

void StartApplication()
{
    // Measuring text needs the GUI application; the offscreen platform needs no display.
    static int argc = 1;
    static char name[] = "bench_report_costs";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    (void)offscreen;
}

// 500 texts fitted into cells of the location-map sheet, one page of the template: names of places that
// are shrunk and broken into lines (long:1), or dates that fit their cells at once (long:0).
void BM_FittedTexts(benchmark::State& state)
{
    StartApplication();
    QTemporaryDir dir;
    fe::SetWritableFolder(dir.path() + QStringLiteral("/writable/"));
    const QString templatePath = LocationMapReport::DefaultTemplatePath();
    const bool longTexts = state.range(0) != 0;
    CExcelReportWriter writer(nullptr);
    if (writer.StartFromTemplate(templatePath) != 0 || writer.BeginTemplatePage(QStringLiteral("#写真位置図V")) != 0) {
        state.SkipWithError("the template did not open");
        return;
    }
    for (auto _ : state) {
        for (int k = 0; k < 500; ++k) {
            const QString cell = QStringLiteral("%1%2").arg(QChar(u'B' + k % 8)).arg(30 + k / 8);
            writer.PutFittedText(cell, longTexts ? QStringLiteral("県道%1号線 法面崩落箇所 (No.%2+15.5)").arg(k).arg(k * 7)
                                                 : QStringLiteral("5/%1").arg(k % 30 + 1));
        }
    }
    benchmark::DoNotOptimize(writer.errorText);
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_FittedTexts)->ArgName("long")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct SiteFixture
{
    QTemporaryDir dir;
    Project project;

    SiteFixture()
    {
        fe::SetWritableFolder(dir.path() + QStringLiteral("/writable/"));
        QDir().mkpath(fe::GetWritableFolder());
        (void)project.CreateNew(QStringLiteral("bench"), dir.path());
        // Three local tile sites that answer nothing: every tile comes from the cache.
        QFile list(fe::GetWritableFolder() + QStringLiteral("TileSiteList.txt"));
        (void)list.open(QIODevice::WriteOnly);
        list.write("{ \"標準T\", \"http://127.0.0.1:9\", \"/std\", \".png\", 2, 18, false }\r\n"
                   "{ \"淡色T\", \"http://127.0.0.1:9\", \"/pale\", \".png\", 2, 18, false }\r\n"
                   "{ \"写真T\", \"http://127.0.0.1:9\", \"/photo\", \".jpg\", 2, 15, false }\r\n");
        list.close();
        const Rect2 box(139.70, 35.66, 139.72, 35.67);
        const int zoom = 15;
        (void)project.maps.AddWebMap(LocationMap::kWebStandard, Rect2(139.705, 35.663, 139.712, 35.667), zoom, false);
        (void)project.AddSiteMap(LocationMap::kWebStandard, box, zoom);
        QImage tile(256, 256, QImage::Format_RGB32);
        QRandomGenerator random(7);
        const Point2 a = fe::geo::GeoPoint(box.x0, box.y1).ToWorldPixel(zoom);
        const Point2 b = fe::geo::GeoPoint(box.x1, box.y0).ToWorldPixel(zoom);
        for (int x = int(a.x / 256) - 1; x <= int(b.x / 256) + 1; ++x) {
            const QString folder = fe::GetWritableFolder() + QStringLiteral("geocache/_std/%1/%2").arg(zoom).arg(x);
            QDir().mkpath(folder);
            for (int y = int(a.y / 256) - 1; y <= int(b.y / 256) + 1; ++y) {
                // Roads and blocks: a tile with lines a reader must see sharp.
                tile.fill(QColor(236, 232, 224));
                QPainter painter(&tile);
                painter.setPen(QPen(QColor(random.bounded(256), 120, 90), 3));
                for (int k = 0; k < 12; ++k)
                    painter.drawLine(random.bounded(256), random.bounded(256), random.bounded(256),
                                     random.bounded(256));
                painter.end();
                tile.save(QStringLiteral("%1/%2.png").arg(folder).arg(y));
            }
        }
    }
};

void BM_SiteMapBook(benchmark::State& state)
{
    StartApplication();
    static SiteFixture f;
    const QString out = f.dir.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    for (auto _ : state) {
        SiteMapReport report(nullptr, &f.project);
        report.folder = out;
        report.fileName = QStringLiteral("現場位置図");
        if (!report.WriteSiteMapBook()) {
            state.SkipWithError(report.errorText.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_SiteMapBook)->Unit(benchmark::kMillisecond)->UseRealTime();


struct PhotoFixture
{
    static constexpr int kThumbs = 500;
    static constexpr int kPhotos = 20;
    QTemporaryDir dir;
    Project project;

    PhotoFixture()
    {
        fe::SetWritableFolder(dir.path() + QStringLiteral("/writable/"));
        (void)project.CreateNew(QStringLiteral("bench"), dir.path());
        QDir().mkpath(project.ThumbFolderS());
        const QImage thumb = TexturedPicture(QSize(160, 120), 3);
        const QImage photo = TexturedPicture(QSize(3000, 2000), 5);
        for (int k = 1; k <= kThumbs; ++k) {
            PhotoRecord record(k);
            project.photos.photos.push_back(record);
            thumb.save(project.ThumbFolderS() + record.FileName(), "JPEG", 85);
            if (k <= kPhotos)
                photo.save(project.PhotoFolder() + record.FileName(), "JPEG", 90);
        }
        project.photos.IdsChanged();
    }
};

PhotoFixture& Photos()
{
    StartApplication();
    static PhotoFixture f;
    return f;
}

// The small thumbnails of 500 photos, as the photo list and the panes read them.
void BM_ThumbnailReads(benchmark::State& state)
{
    PhotoFixture& f = Photos();
    for (auto _ : state) {
        for (int k = 0; k < PhotoFixture::kThumbs; ++k) {
            fe::img::Image picture;
            benchmark::DoNotOptimize(f.project.LoadPhotoThumbnail(picture, k));
        }
    }
    state.SetItemsProcessed(state.iterations() * PhotoFixture::kThumbs);
}
BENCHMARK(BM_ThumbnailReads)->Unit(benchmark::kMillisecond);

// 20 photos of 3000 × 2000 read for a ledger box of 445 × 330 pixels, and the same photos decoded whole.
void BM_PhotoReadForBox(benchmark::State& state)
{
    PhotoFixture& f = Photos();
    const QSize box = state.range(0) ? QSize(445, 330) : QSize();
    for (auto _ : state) {
        for (int k = 0; k < PhotoFixture::kPhotos; ++k) {
            fe::img::Image picture;
            benchmark::DoNotOptimize(f.project.LoadPhotoImage(picture, k, box));
        }
    }
    state.SetItemsProcessed(state.iterations() * PhotoFixture::kPhotos);
}
BENCHMARK(BM_PhotoReadForBox)->ArgName("boxed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The list workbooks' photo pictures of 20 photos at the highest quality in an 80 × 60 mm box: each stored
// photo goes into the workbook as it is, once it is known to read.
void BM_StoredPhotoPictures(benchmark::State& state)
{
    PhotoFixture& f = Photos();
    f.project.outputOptions.photoQuality = 2;
    ProjectPhotoSource source(f.project);
    CExcelReportWriter writer(&source);
    for (auto _ : state) {
        for (int k = 1; k <= PhotoFixture::kPhotos; ++k) {
            const PhotoPicture picture = writer.MakePhotoPicture(k, 80, 60);
            if (!picture.made) {
                state.SkipWithError("no picture");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * PhotoFixture::kPhotos);
}
BENCHMARK(BM_StoredPhotoPictures)->Unit(benchmark::kMillisecond);

}  // namespace
