// The survey workbook of one map whose tables hold 500, 2,000 and 16,000 photo rows (a table takes up to
// 2,000 of them, so 16,000 rows are eight tables of 2,000), each row a photo of its own (stored as
// 640 × 480 JPEGs, standard quality), beside the photo list workbook of the same photos with its pictures
// made at the survey's picture size, in one run: each row of both is a picture and a few cells, so the
// survey's time per row should stay near the list's and the same as the table grows.
//
// With $KELVOR_BENCH_READERS=1 each workbook is also read back by openpyxl (a process of its own, its
// address space bounded at 8 GB), giving its seconds and peak memory twice: its load alone (*_load_*: what
// the workbook's parts cost the reader) and its load with a walk over every row (*_read_*: the walk makes a
// cell for every empty place of the sheets' used rectangles too); $KELVOR_BENCH_KEEP=1 keeps the workbooks
// and prints their folder.
//
// The photos are made once into $KELVOR_LARGE_JOBS (or the temporary folder) and kept for later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "model/Project.h"
#include "report/PhotoListReport.h"
#include "report/ProjectPhotoSource.h"
#include "reservoir/ReservoirTables.h"
#include "reservoir/RsBookReport.h"

namespace {

constexpr int kMostRows = 16000;
constexpr int kRowsPerTable = 2000;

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

QString PhotoFolder()
{
    const QString chosen = qEnvironmentVariable("KELVOR_LARGE_JOBS");
    return (chosen.isEmpty() ? QDir::temp().filePath(QStringLiteral("kelvor-large-jobs")) : chosen) +
           QStringLiteral("/survey-photos-%1/").arg(kMostRows);
}

// Photo `id` as the fixtures of the report benchmarks make it: a plain colour strewn with points, so that
// every photo is a JPEG of its own.
bool MakePhoto(int id, const QString& path)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(id * 7 % 360, 200, 200));
    for (int k = 0; k < 2000; ++k)
        image.setPixel((k * 37 + id * 11) % 640, (k * 53 + id * 7) % 480,
                       qRgb(k % 256, id % 256, 255 - k % 256));
    return image.save(path, "JPEG", 85);
}

// The folder of the made photos, made on first use; empty when they could not be made.
QString MadePhotos()
{
    const QString folder = PhotoFolder();
    if (QFile::exists(folder + QStringLiteral("done")))
        return folder;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> makers;
    std::vector<char> made(size_t(threads), 1);
    for (int t = 0; t < threads; ++t) {
        makers.emplace_back([&, t] {
            for (int id = 1 + t; id <= kMostRows; id += threads)
                made[size_t(t)] &= MakePhoto(id, folder + PhotoFileName(id)) ? 1 : 0;
        });
    }
    for (std::thread& maker : makers)
        maker.join();
    if (std::count(made.begin(), made.end(), 0) > 0)
        return QString();
    QFile done(folder + QStringLiteral("done"));
    return done.open(QIODevice::WriteOnly) ? folder : QString();
}

// A project of `rows` photos whose pond's table 5 lists every one of them once, in order.
struct Fixture
{
    QTemporaryDir dir;
    Project project;

    explicit Fixture(int rows)
    {
        project.folder = QDir(dir.path()).filePath(QStringLiteral("site")) + '/';
        project.name = QStringLiteral("site");
        QDir().mkpath(project.PhotoFolder());
        project.outputOptions.photoQuality = 0;
        const QString made = MadePhotos();
        for (int id = 1; id <= rows; ++id) {
            PhotoRecord photo(id);
            photo.sourceName = QStringLiteral("DSC%1.JPG").arg(id);
            photo.position = fe::geo::GeoPoint(139.0 + id * 1e-5, 35.0 + id * 1e-5);
            photo.direction = id % 360;
            photo.date = QStringLiteral("2024/05/01");
            photo.time = QStringLiteral("09:00:00");
            project.photos.photos.push_back(photo);
            QFile::link(made + PhotoFileName(id), project.PhotoFolder() + PhotoFileName(id));
        }
        project.photos.nextId = rows + 1;
        LocationMap map(1, 1);
        map.name = QStringLiteral("池");
        // Table 5 first, then the others, each up to kRowsPerTable rows.
        for (int id = 1; id <= rows; ++id) {
            const int table = (5 + (id - 1) / kRowsPerTable) % kReservoirTableCount;
            map.reservoir.items[size_t(table)].photoRows.push_back(
                {id, QStringLiteral("写真 %1").arg(id), 0});
        }
        project.maps.maps.push_back(map);
        if (qEnvironmentVariableIntValue("KELVOR_BENCH_KEEP") == 1)
            dir.setAutoRemove(false);
    }
    QString Out() const { return dir.path(); }
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Ends the benchmark with the writer's own text of what went wrong.
void Skip(benchmark::State& state, const QString& why)
{
    // The library keeps the text's address until the run's report is printed.
    static std::string kept;
    kept = why.toStdString();
    state.SkipWithError(kept.c_str());
}

// openpyxl's read of the workbook in a process of its own, its address space bounded at 8 GB, with a walk
// over every row of every sheet or its load alone: the seconds it took and its peak memory in MB; negative
// when it failed (or ran out of its memory).
std::pair<double, double> ReadBack(const QString& path, bool walk)
{
    QProcess reader;
    const QString script =
        QStringLiteral(
            "import sys, time, openpyxl\n"
            "t = time.time()\n"
            "book = openpyxl.load_workbook(sys.argv[1])\n") +
        (walk ? QStringLiteral("cells = sum(1 for sheet in book.worksheets for row in "
                               "sheet.iter_rows() for c in row)\n")
              : QStringLiteral("cells = sum(len(sheet._cells) for sheet in book.worksheets)\n")) +
        QStringLiteral("print(time.time() - t, cells)\n");
    reader.start(
        QStringLiteral("/usr/bin/prlimit"),
        {QStringLiteral("--as=8589934592"), QStringLiteral("/usr/bin/time"), QStringLiteral("-f"),
         QStringLiteral("peak %M"), QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), script, path});
    if (!reader.waitForFinished(-1) || reader.exitCode() != 0)
        return {-1, -1};
    const QStringList out = QString::fromUtf8(reader.readAllStandardOutput()).split(u' ');
    const QString err = QString::fromUtf8(reader.readAllStandardError());
    const qsizetype at = err.lastIndexOf(QStringLiteral("peak "));
    const double peakMb = at < 0 ? -1 : err.mid(at + 5).trimmed().toDouble() / 1024;
    return {out.value(0).toDouble(), peakMb};
}

// Both workbooks of the same rows, one after the other in each repetition: the survey's time per row, the
// list's, and their ratio.
void BM_SurveyBesidePhotoList(benchmark::State& state)
{
    App();
    const int rows = int(state.range(0));
    Fixture f(rows);
    if (MadePhotos().isEmpty()) {
        state.SkipWithError("the photos could not be made");
        return;
    }
    ProjectPhotoSource photos(f.project);
    double survey = 0, list = 0, surveyPictures = 0, listPictures = 0;
    int runs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        RsBookReport report(f.project, RsBookReport::DefaultTemplatePath());
        report.folder = f.Out();
        if (!report.WriteRsBook() || report.writtenCount != 1) {
            Skip(state, "the survey workbook was not written: " + report.errorText);
            return;
        }
        const double surveySeconds = Seconds(std::chrono::steady_clock::now() - start);
        surveyPictures += Seconds(report.PhotoPictureTime());

        start = std::chrono::steady_clock::now();
        PhotoListReport writer(&f.project, &photos);
        writer.folder = f.Out();
        writer.fileName = QStringLiteral("list");
        // The list's pictures at the survey's size, so that a row of each costs the same to picture.
        writer.standardSize = RsBookReport::kPhotoPixelsStandard;
        writer.highSize = RsBookReport::kPhotoPixelsHigh;
        if (writer.WritePhotoList() != kListWritten) {
            Skip(state, "the photo list workbook was not written: " + writer.errorText);
            return;
        }
        const double listSeconds = Seconds(std::chrono::steady_clock::now() - start);
        listPictures += Seconds(writer.PhotoPictureTime());
        state.SetIterationTime(surveySeconds + listSeconds);
        survey += surveySeconds;
        list += listSeconds;
        ++runs;
    }
    if (qEnvironmentVariableIntValue("KELVOR_BENCH_READERS") == 1) {
        const QString surveyFile = QDir(f.Out()).filePath(
            RsBookReport::WorkbookName(0, QStringLiteral("池")) + QStringLiteral(".xlsx"));
        const QString listFile = QDir(f.Out()).filePath(QStringLiteral("list.xlsx"));
        for (const bool walk : {false, true}) {
            const std::string kind = walk ? "_read_" : "_load_";
            const auto [surveySeconds, surveyPeak] = ReadBack(surveyFile, walk);
            const auto [listSeconds, listPeak] = ReadBack(listFile, walk);
            state.counters["survey" + kind + "s"] = surveySeconds;
            state.counters["survey" + kind + "mb"] = surveyPeak;
            state.counters["list" + kind + "s"] = listSeconds;
            state.counters["list" + kind + "mb"] = listPeak;
        }
    }
    if (qEnvironmentVariableIntValue("KELVOR_BENCH_KEEP") == 1)
        std::fprintf(stderr, "workbooks kept in %s\n", qPrintable(f.Out()));
    state.counters["rows"] = rows;
    state.counters["survey_s"] = survey / runs;
    state.counters["list_s"] = list / runs;
    state.counters["survey_row_ms"] = survey * 1000 / runs / rows;
    state.counters["list_row_ms"] = list * 1000 / runs / rows;
    state.counters["survey_to_list"] = survey / list;
    state.counters["survey_pictures_s"] = surveyPictures / runs;
    state.counters["list_pictures_s"] = listPictures / runs;
}
BENCHMARK(BM_SurveyBesidePhotoList)
    ->ArgName("rows")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(16000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
