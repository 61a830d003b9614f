// The survey workbook of one map whose table 5 holds 250, 500, 1,000 and 2,000 photo rows (photos of
// 640 × 480 stored as JPEGs, standard quality), in one run: the time per row should stay the same as the
// table grows, so that a table of the most rows a sheet can print is written in a time that grows with it
// and no faster.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>

#include "model/Project.h"
#include "reservoir/RsBookReport.h"

namespace {

constexpr int kPhotos = 200;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_survey_book";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Fixture
{
    QTemporaryDir dir;
    Project project;

    Fixture()
    {
        project.folder = QDir(dir.path()).filePath(QStringLiteral("site")) + '/';
        project.name = QStringLiteral("site");
        QDir().mkpath(project.PhotoFolder());
        project.outputOptions.photoQuality = 0;
        for (int id = 1; id <= kPhotos; ++id) {
            PhotoRecord photo(id);
            photo.date = QStringLiteral("2024/05/01");
            project.photos.photos.push_back(photo);
            QImage image(640, 480, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(id * 7 % 360, 200, 200));
            for (int k = 0; k < 2000; ++k)
                image.setPixel((k * 37 + id * 11) % 640, (k * 53 + id * 7) % 480, qRgb(k % 256, id % 256, 255 - k % 256));
            image.save(project.PhotoFolder() + PhotoFileName(id), "JPEG", 85);
        }
        project.photos.nextId = kPhotos + 1;
        LocationMap map(1, 1);
        map.name = QStringLiteral("池");
        project.maps.maps.push_back(map);
    }
    QString Out() const { return dir.path(); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_SurveyTableOfRows(benchmark::State& state)
{
    App();
    Fixture& f = Shared();
    const int rows = int(state.range(0));
    Project project = f.project;
    ReservoirItem& table = project.maps.maps[0].reservoir.items[5];
    for (int k = 0; k < rows; ++k)
        table.photoRows.push_back({1 + k % kPhotos, QStringLiteral("写真 %1").arg(k + 1), 0});
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        RsBookReport report(project, RsBookReport::DefaultTemplatePath());
        report.folder = f.Out();
        const auto start = std::chrono::steady_clock::now();
        if (!report.WriteRsBook()) {
            state.SkipWithError("the survey workbook was not written");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++runs;
    }
    state.counters["rows"] = rows;
    state.counters["per_row_ms"] = total * 1000 / runs / rows;
}
BENCHMARK(BM_SurveyTableOfRows)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
