// Ids of photos the project does not hold (a damaged map, a selection of photos deleted since) are looked
// up in the whole id index: a run of them costs one build of the index, not one each.
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "ProjectFileTestSupport.h"
#include "TempFolder.h"
#include "model/Project.h"
#include "model/ProjectFile.h"
#include "model/ProjectResult.h"

namespace {

constexpr int kUnknownIds = 20000;
// A look-up that rebuilt the index for each unknown id would build it kUnknownIds times; a handful of
// builds is what a whole index needs.
constexpr std::uint64_t kFewBuilds = 4;

PhotoRecord PhotoAt(std::int32_t id)
{
    PhotoRecord photo(id);
    photo.position = fe::geo::GeoPoint(135.0 + id * 0.001, 34.0);
    return photo;
}

PlacedPhoto PlacedOf(std::int32_t photoId)
{
    PlacedPhoto entry;
    entry.photoId = photoId;
    entry.x = 10;
    entry.y = 20;
    return entry;
}

}  // namespace

TEST(UnknownPhotoIds, OpeningAndSelectingTwentyThousandBuildTheIdIndexAFewTimes)
{
    TempFolder folder;
    Project project;
    project.photos.nextId = 4;
    project.photos.photos = {PhotoAt(1), PhotoAt(2), PhotoAt(3)};
    LocationMap map(1, 1);
    map.kind = LocationMap::kPicture;
    map.pictureFormat = 1;
    map.pictureWidth = 2000;
    map.pictureHeight = 1500;
    // The known photos stand between unknown ids, so that each kept entry has dropped ones before it.
    map.photos.entries.push_back(PlacedOf(2));
    for (int k = 0; k < kUnknownIds; ++k) {
        map.photos.entries.push_back(PlacedOf(1000 + k));
        if (k == kUnknownIds / 2)
            map.photos.entries.push_back(PlacedOf(3));
    }
    project.maps.Append(map);
    const QString path = folder.file(QStringLiteral("site.kvr2"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(WrittenBytes(project)), WrittenBytes(project).size());
    file.close();

    // Opening drops the placed photos of unknown ids and keeps the others in their order.
    Project opened;
    ASSERT_EQ(LoadProject(opened, path), kProjectOk);
    EXPECT_LE(opened.photos.IdIndexBuilds(), kFewBuilds);
    ASSERT_EQ(opened.maps.Count(), 1);
    const std::vector<PlacedPhoto>& kept = opened.maps.maps[0].photos.entries;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].photoId, 2);
    EXPECT_EQ(kept[1].photoId, 3);

    // Selecting unknown ids with known ones among them selects the known ones, in the order given.
    std::vector<std::int32_t> ids;
    for (int k = 0; k < kUnknownIds; ++k) {
        ids.push_back(100000 + k);
        if (k == 7)
            ids.push_back(3);
    }
    ids.push_back(1);
    const std::uint64_t before = opened.photos.IdIndexBuilds();
    opened.photos.SelectIds(ids);
    EXPECT_EQ(opened.photos.SelectedIds(), (std::vector<std::int32_t>{3, 1}));
    EXPECT_LE(opened.photos.IdIndexBuilds() - before, kFewBuilds);

    // A photo added and one erased in the same place of the vector are found (the index is told), and
    // the unknown ids still cost no more builds than that.
    opened.photos.photos.erase(opened.photos.photos.begin());
    opened.photos.photos.push_back(PhotoAt(90000));
    opened.photos.IdsChanged();
    EXPECT_EQ(opened.photos.IndexOfId(90000), 2);
    EXPECT_EQ(opened.photos.IndexOfId(1), -1);
    const std::uint64_t afterChange = opened.photos.IdIndexBuilds();
    opened.photos.SelectIds(ids);
    EXPECT_EQ(opened.photos.SelectedIds(), (std::vector<std::int32_t>{3}));
    EXPECT_LE(opened.photos.IdIndexBuilds() - afterChange, kFewBuilds);
}
