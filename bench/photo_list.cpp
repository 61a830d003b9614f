// The photo list workbook of a project of 5,000 photos (stored as 640 × 480 JPEGs), standard quality,
// against zipping the same parts with libzip alone (pictures stored, XML deflated at the workbook's level,
// the file and its folder flushed to disk), as the workbook library's own benchmark measures it. Each
// iteration is one pair, the export and the plain zip written one after the other in this process, the
// order swapped from one pair to the next, so that the machine's load at the moment falls on both alike.
// Each export gives its whole time, the share of it the writer spent making the photos' pictures (reading,
// reducing and saving each one, or waiting for a worker to: its own timer, taken in the same export), and
// the export without that picture making; the ratio of that to its pair's plain zip is taken per pair and
// given as the median over the pairs with its spread.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "SameWayWrite.h"
#include "model/Project.h"
#include "report/PhotoListReport.h"
#include "report/ProjectPhotoSource.h"
#include "xlsx/ZipPackage.h"
#include "xlsx/ZipReader.h"

namespace {

constexpr int kPhotos = 5000;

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
            photo.sourceName = QStringLiteral("DSC%1.JPG").arg(id);
            photo.position = fe::geo::GeoPoint(139.0 + id * 1e-5, 35.0 + id * 1e-5);
            photo.direction = id % 360;
            photo.date = QStringLiteral("2024/05/01");
            photo.time = QStringLiteral("09:00:00");
            project.photos.photos.push_back(photo);
            QImage image(640, 480, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(id * 7 % 360, 200, 200));
            for (int k = 0; k < 2000; ++k)
                image.setPixel((k * 37 + id * 11) % 640, (k * 53 + id * 7) % 480,
                               qRgb(k % 256, id % 256, 255 - k % 256));
            image.save(project.PhotoFolder() + PhotoFileName(id), "JPEG", 85);
        }
        project.photos.nextId = kPhotos + 1;
    }
    QString Out() const { return dir.path(); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

using Parts = std::vector<std::pair<std::string, std::string>>;

// The parts of a written workbook in the order it holds them; empty if it does not read.
Parts PartsOf(const QString& book)
{
    Parts parts;
    xlsx::ZipReader reader;
    std::string error;
    if (!reader.Open(book.toStdString(), error))
        return {};
    zip_t* source = zip_open(book.toStdString().c_str(), ZIP_RDONLY, nullptr);
    for (zip_int64_t i = 0; source && i < zip_get_num_entries(source, 0); ++i) {
        const std::string name = zip_get_name(source, i, 0);
        std::string data;
        if (!reader.Read(name, data, error))
            parts.clear();
        parts.emplace_back(name, std::move(data));
    }
    if (source)
        zip_close(source);
    return parts;
}

// Zips the parts with libzip alone; seconds taken, or -1.
double ZipParts(const Parts& parts, const QString& out)
{
    const std::string path = (out + "/plain.zip").toStdString();
    const auto start = std::chrono::steady_clock::now();
    std::remove(path.c_str());
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (const auto& [name, data] : parts) {
        zip_source_t* buffer = zip_source_buffer(z, data.data(), data.size(), 0);
        const zip_int64_t index = zip_file_add(z, name.c_str(), buffer, ZIP_FL_ENC_UTF_8);
        const bool picture = name.rfind("xl/media/", 0) == 0;
        // The workbook's own settings: pictures stored, XML deflated at zlib's standard level.
        zip_set_file_compression(z, index, picture ? ZIP_CM_STORE : ZIP_CM_DEFLATE, picture ? 0 : 6);
    }
    // Ended as the workbook's save ends: the file and its folder flushed to disk.
    if (zip_close(z) != 0 || !FlushFileAndFolder(QString::fromStdString(path)))
        return -1;
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The value at the fraction q (0 to 1) of the sorted values, by the nearest rank.
double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * double(values.size() - 1) + 0.5)];
}

void BM_PhotoListOf5000Photos(benchmark::State& state)
{
    Fixture& f = Shared();
    ProjectPhotoSource photos(f.project);
    std::vector<double> exports, pictures, zips, withoutPictures, ratios, wholeRatios;
    Parts parts;
    // One export; seconds taken and the share spent on pictures, or -1.
    const auto exportOnce = [&](double& pictureSeconds) {
        PhotoListReport writer(&f.project, &photos);
        writer.folder = f.Out();
        writer.fileName = QStringLiteral("list");
        const auto start = std::chrono::steady_clock::now();
        if (writer.WritePhotoList() != kListWritten)
            return -1.0;
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        pictureSeconds = Seconds(writer.PhotoPictureTime());
        return seconds;
    };
    for (auto _ : state) {
        // The first pair writes the workbook first, as the plain zip needs its parts; later pairs alternate.
        const bool zipFirst = !parts.empty() && exports.size() % 2 == 1;
        double zip = zipFirst ? ZipParts(parts, f.Out()) : 0;
        double picture = 0;
        const double exportSeconds = exportOnce(picture);
        if (exportSeconds <= 0) {
            state.SkipWithError("export failed");
            return;
        }
        if (parts.empty())
            parts = PartsOf(f.Out() + "/list.xlsx");
        if (!zipFirst)
            zip = ZipParts(parts, f.Out());
        if (parts.empty() || picture <= 0 || zip <= 0) {
            state.SkipWithError("yardstick failed");
            return;
        }
        state.SetIterationTime(exportSeconds);
        exports.push_back(exportSeconds);
        pictures.push_back(picture);
        zips.push_back(zip);
        withoutPictures.push_back(exportSeconds - picture);
        ratios.push_back((exportSeconds - picture) / zip);
        wholeRatios.push_back(exportSeconds / zip);
    }
    double exportTotal = 0, pictureTotal = 0;
    for (size_t i = 0; i < exports.size(); ++i) {
        exportTotal += exports[i];
        pictureTotal += pictures[i];
    }
    state.counters["pairs"] = double(exports.size());
    state.counters["export_s"] = Quantile(exports, 0.5);
    state.counters["pictures_s"] = Quantile(pictures, 0.5);
    state.counters["without_pictures_s"] = Quantile(withoutPictures, 0.5);
    state.counters["plain_zip_s"] = Quantile(zips, 0.5);
    state.counters["picture_share"] = pictureTotal / exportTotal;
    state.counters["export_to_zip"] = Quantile(wholeRatios, 0.5);
    // The ratio of the export without its pictures to its pair's plain zip: median, quartiles, extremes,
    // and the first pair's, which carries the process's first export.
    state.counters["without_pictures_to_zip"] = Quantile(ratios, 0.5);
    state.counters["without_pictures_to_zip_q1"] = Quantile(ratios, 0.25);
    state.counters["without_pictures_to_zip_q3"] = Quantile(ratios, 0.75);
    state.counters["without_pictures_to_zip_min"] = Quantile(ratios, 0);
    state.counters["without_pictures_to_zip_max"] = Quantile(ratios, 1);
    state.counters["without_pictures_to_zip_first"] = ratios.front();
}
BENCHMARK(BM_PhotoListOf5000Photos)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(16);

// The same workbook's parts put into a package by the workbook's own package writer against libzip alone,
// in alternated pairs as above: the save's share of the export, apart from making the parts.
void BM_PhotoListPartsSaved(benchmark::State& state)
{
    Fixture& f = Shared();
    ProjectPhotoSource photos(f.project);
    PhotoListReport writer(&f.project, &photos);
    writer.folder = f.Out();
    writer.fileName = QStringLiteral("list");
    const Parts parts = writer.WritePhotoList() == kListWritten ? PartsOf(f.Out() + "/list.xlsx") : Parts();
    if (parts.empty()) {
        state.SkipWithError("export failed");
        return;
    }
    const std::string path = (f.Out() + "/saved.xlsx").toStdString();
    const auto save = [&] {
        std::vector<xlsx::PackagePart> package;
        for (const auto& [name, data] : parts)
            package.emplace_back(name, std::make_shared<const std::string>(data),
                                 name.rfind("xl/media/", 0) != 0);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        for (xlsx::PackagePart& part : package)
            xlsx::StartDeflate(part);  // as the workbook starts its large parts while it makes the others
        return xlsx::WritePackage(path, package, error) ? Seconds(std::chrono::steady_clock::now() - start)
                                                        : -1;
    };
    std::vector<double> saves, zips, ratios;
    for (auto _ : state) {
        const bool zipFirst = saves.size() % 2 == 1;
        double zip = zipFirst ? ZipParts(parts, f.Out()) : 0;
        const double saved = save();
        if (!zipFirst)
            zip = ZipParts(parts, f.Out());
        if (saved <= 0 || zip <= 0) {
            state.SkipWithError("write failed");
            return;
        }
        state.SetIterationTime(saved);
        saves.push_back(saved);
        zips.push_back(zip);
        ratios.push_back(saved / zip);
    }
    state.counters["saved_s"] = Quantile(saves, 0.5);
    state.counters["plain_zip_s"] = Quantile(zips, 0.5);
    state.counters["saved_to_zip"] = Quantile(ratios, 0.5);
    state.counters["saved_to_zip_q1"] = Quantile(ratios, 0.25);
    state.counters["saved_to_zip_q3"] = Quantile(ratios, 0.75);
}
BENCHMARK(BM_PhotoListPartsSaved)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
