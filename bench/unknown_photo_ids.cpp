// Opening a project whose map places photos of ids no photo has (a damaged or hand-edited file), and
// selecting such ids: both grow with the number of ids, not with its square (the complexity line).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "model/Project.h"
#include "model/ProjectFile.h"
#include "model/ProjectResult.h"

namespace {

constexpr int kPhotos = 1000;

// A saved project of kPhotos photos and one picture map placing `unknown` ids of none of them.
QString SaveProjectWithUnknownIds(const QTemporaryDir& folder, int unknown)
{
    Project project;
    project.folder = folder.path() + QLatin1Char('/');
    project.name = QStringLiteral("site%1").arg(unknown);
    for (int k = 0; k < kPhotos; ++k)
        project.photos.photos.emplace_back(project.photos.nextId++);
    LocationMap map = project.maps.MakeNewMap();
    map.kind = LocationMap::kPicture;
    for (int k = 0; k < unknown; ++k) {
        PlacedPhoto entry;
        entry.photoId = 100000 + k;
        map.photos.entries.push_back(entry);
    }
    project.maps.Append(map);
    if (project.Save() != kProjectOk)
        std::abort();
    return project.ProjectFilePath();
}

void BM_OpenWithUnknownPlacedIds(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = SaveProjectWithUnknownIds(folder, int(state.range(0)));
    for (auto _ : state) {
        Project project;
        if (LoadProject(project, path) != kProjectOk)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(project);
    }
    state.SetComplexityN(state.range(0));
}

void BM_SelectUnknownIds(benchmark::State& state)
{
    PhotoList list;
    for (int k = 0; k < kPhotos; ++k)
        list.photos.emplace_back(list.nextId++);
    std::vector<std::int32_t> ids;
    for (int k = 0; k < state.range(0); ++k)
        ids.push_back(100000 + k);
    for (auto _ : state) {
        list.SelectIds(ids);
        benchmark::DoNotOptimize(list);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_OpenWithUnknownPlacedIds)->RangeMultiplier(2)->Range(2500, 20000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectUnknownIds)->RangeMultiplier(2)->Range(2500, 20000)->Complexity()->Unit(benchmark::kMillisecond);
