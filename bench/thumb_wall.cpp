// The thumbnail wall (一覧選択) of 8,000 photos scrolled at 大, 中 and 小, every photo ticked as after select
// all and the wall opened on the map of 2,000 photos (so every cell has its tick and its number): each step
// paints the whole viewport as the wall shows it, beside the plain drawing of the same thumbnails (each held
// picture drawn scaled into its cell of a picture the viewport's size, nothing else), the floor of a step.
// Both are timed by the window's thread's processor time, one after the other at each step, so the
// machine's load falls on both alike; scroll_to_plain is their ratio over the steps.
//
// The project is made once by the tests' generator into $KELVOR_LARGE_JOBS (or the temporary folder); the
// wall shows on a display as the large-job benchmark's window does (LargeJobSupport.h).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "LargeJobSupport.h"
#include "app/controls/ExpButton.h"
#include "app/doc/TavrelDoc.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "app/thumbs/PhotoSetExporter.h"
#include "model/AppSettings.h"
#include "model/ProjectFile.h"

namespace {

constexpr int kPhotos = 8000;
constexpr int kSteps = 24;

QString MadeProject()
{
    large_project::Shape shape;
    shape.photos = kPhotos;
    shape.photoFiles = false;
    return large_job::MadeShape(QStringLiteral("wall-%1").arg(kPhotos), shape);
}

struct NoExport final : app::PhotoSetExporter
{
    void ExportPhotoSet(const PhotoList&, QWidget*) override {}
};

double ThreadSeconds()
{
    return large_job::ThreadCpuMs() / 1000;
}

// Lets the wall read the pictures of the cells it shows: the loop turns (the paint that asks for them, the
// workers' reads taken over on the window's thread) until every cell in view holds its picture. Bounded by
// time, not by turns: on a loaded machine the reads take long while the loop has nothing to do.
bool WaitForPictures(app::CPhotoGridViewerDlg& wall)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const std::vector<int> rows = wall.List()->RowsInView();
        if (!rows.empty() && std::all_of(rows.begin(), rows.end(), [&](int row) {
                return wall.Pictures().Holds(wall.Wall().IdAt(row));
            }))
            return true;
        QTest::qWait(2);
    }
    return false;
}

// The held pictures of the cells in view drawn scaled into their cells, as the wall draws a plain cell's
// picture, and nothing else.
void DrawPlain(app::CPhotoGridViewerDlg& wall, QImage& canvas)
{
    QListView& list = *wall.List();
    const QSize own = wall.CellSize();
    const QSize cell = wall.ShownCellSize();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect shown = list.viewport()->rect();
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QRect place = list.visualRect(list.model()->index(row, 0));
        if (place.top() > shown.bottom())
            break;
        if (!place.intersects(shown))
            continue;
        const QImage* picture = const_cast<app::ThumbPictures&>(wall.Pictures()).Find(wall.Wall().IdAt(row));
        if (picture == nullptr)
            continue;
        const QPoint topLeft(place.x() + (place.width() - cell.width()) / 2, place.y() + 2);
        painter.save();
        painter.translate(topLeft);
        painter.scale(double(cell.width()) / own.width(), double(cell.height()) / own.height());
        painter.drawImage(
            QPoint((own.width() - picture->width()) / 2, (own.height() - picture->height()) / 2), *picture);
        painter.restore();
    }
}

void BM_WallScroll(benchmark::State& state)
{
    (void)large_job::Application("bench_thumb_wall");
    const int size = int(state.range(0));
    const QString made = MadeProject();
    if (made.isEmpty()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    AppSettings settings = AppSettings::Defaults();
    CTavrelDoc document(settings);
    (void)document.Change(ProjectChange::Photos,
                          [&](Project& project) { return LoadProject(project, made) == kProjectOk; });
    const Project& project = document.GetProject();
    std::vector<std::int32_t> all;
    for (const PhotoRecord& photo : project.photos.photos)
        all.push_back(photo.id);
    NoExport exporter;
    app::CPhotoGridViewerDlg wall(document, 0, all, exporter);
    wall.resize(1600, 1000);
    wall.show();
    (void)QTest::qWaitForWindowExposed(&wall);
    if (size != 1)
        QTest::mouseClick(wall.SizeButton(size), Qt::LeftButton);
    QListView& list = *wall.List();
    QScrollBar* bar = list.verticalScrollBar();
    QImage shown(list.viewport()->size(), QImage::Format_RGB32);
    QImage plain(list.viewport()->size(), QImage::Format_RGB32);
    double scroll = 0, floor = 0;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            bar->setValue(bar->maximum() * step / (kSteps - 1));
            if (!WaitForPictures(wall)) {
                state.SkipWithError("the wall did not show its pictures");
                return;
            }
            // The step as the wall paints its viewport, and the floor, each twice in turn.
            for (int k = 0; k < 2; ++k) {
                double start = ThreadSeconds();
                list.viewport()->render(&shown);
                scroll += ThreadSeconds() - start;
                start = ThreadSeconds();
                plain.fill(Qt::white);
                DrawPlain(wall, plain);
                floor += ThreadSeconds() - start;
            }
        }
    }
    state.counters["step_ms"] = scroll * 1000 / double(state.iterations() * kSteps * 2);
    state.counters["plain_ms"] = floor * 1000 / double(state.iterations() * kSteps * 2);
    state.counters["scroll_to_plain"] = scroll / floor;
}
BENCHMARK(BM_WallScroll)
    ->ArgName("size")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
