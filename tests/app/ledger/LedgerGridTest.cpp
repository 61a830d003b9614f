// The photo ledger's rows without a window: a change made elsewhere updates only the rows of the photos
// its notice names and keeps what the user typed; a change of the entries fills the rows again with the
// typed texts on their photos; typed texts are written back by photo id, dates and times only when they
// read.
#include <gtest/gtest.h>

#include <functional>

#include "app/doc/ProjectChange.h"
#include "app/ledger/LedgerGrid.h"
#include "app/ledger/WorkingNumbers.h"
#include "model/Project.h"

using namespace app;

namespace {

constexpr int kGoneId = 99;

// Photos 1 to 4; the map holds photos 1, 2, 3, the gone photo and 4, in that order.
Project LedgerProject()
{
    Project project;
    for (int id = 1; id <= 4; ++id) {
        PhotoRecord photo(id);
        photo.date = QStringLiteral("2024/05/0%1").arg(id);
        photo.time = QStringLiteral("10:0%1:00").arg(id);
        project.photos.photos.push_back(photo);
    }
    project.photos.nextId = 5;
    LocationMap map(1, 1);
    for (const int id : {1, 2, 3, kGoneId, 4}) {
        PlacedPhoto entry;
        entry.photoId = id;
        entry.numberText = QStringLiteral("P%1").arg(id);
        entry.comment = QStringLiteral("c%1").arg(id);
        map.photos.entries.push_back(entry);
    }
    project.maps.maps.push_back(map);
    return project;
}

LocationMap& MapOf(Project& project)
{
    return project.maps.maps.front();
}

}  // namespace

TEST(LedgerGrid, FollowUpdatesTheNamedRowsKeepingTypedTextsOrFillsAgainWhenTheEntriesChanged)
{
    struct Case
    {
        const char* what;
        std::function<void(Project&)> change;
        std::vector<int> named;  // the photos the notice names; empty: any
        bool refilled;
        std::vector<int> updated;
        std::vector<int> ids;           // the rows' photos afterwards
        std::vector<QString> dates;     // what the date cells show afterwards
        std::vector<QString> comments;  // what the comment cells show afterwards
    };
    // Before every change the user typed the comment of photo 2 and the date of photo 3.
    const Case cases[] = {
        {"a named photo's new date shows, its typed comment stays",
         [](Project& p) {
             p.photos.Find(2)->date = QStringLiteral("2023/01/01");
             MapOf(p).photos.FindByPhotoId(2)->comment = QStringLiteral("new");
         },
         {2},
         false,
         {2},
         {1, 2, 3, kGoneId, 4},
         {"2024/05/01", "2023/01/01", "2024/12/31", "", "2024/05/04"},
         {"c1", "typed", "c3", "", "c4"}},
        {"a typed date stays over the project's new date",
         [](Project& p) { p.photos.Find(3)->date = QStringLiteral("2023/03/03"); },
         {3},
         false,
         {3},
         {1, 2, 3, kGoneId, 4},
         {"2024/05/01", "2024/05/02", "2024/12/31", "", "2024/05/04"},
         {"c1", "typed", "c3", "", "c4"}},
        {"a photo the notice does not name keeps its row as it was",
         [](Project& p) { p.photos.Find(1)->date = QStringLiteral("2023/01/01"); },
         {4},
         false,
         {},
         {1, 2, 3, kGoneId, 4},
         {"2024/05/01", "2024/05/02", "2024/12/31", "", "2024/05/04"},
         {"c1", "typed", "c3", "", "c4"}},
        {"a notice naming no photo updates every row that changed",
         [](Project& p) {
             p.photos.Find(1)->date = QStringLiteral("2023/01/01");
             MapOf(p).photos.FindByPhotoId(4)->numberText = QStringLiteral("No.4");
         },
         {},
         false,
         {1, 5},
         {1, 2, 3, kGoneId, 4},
         {"2023/01/01", "2024/05/02", "2024/12/31", "", "2024/05/04"},
         {"c1", "typed", "c3", "", "c4"}},
        {"reordered entries fill every row again, typed texts on their photos",
         [](Project& p) { std::swap(MapOf(p).photos.entries[0], MapOf(p).photos.entries[2]); },
         {},
         true,
         {},
         {3, 2, 1, kGoneId, 4},
         {"2024/12/31", "2024/05/02", "2024/05/01", "", "2024/05/04"},
         {"c3", "typed", "c1", "", "c4"}},
        {"a removed entry fills every row again",
         [](Project& p) { MapOf(p).photos.entries.erase(MapOf(p).photos.entries.begin() + 1); },
         {2},
         true,
         {},
         {1, 3, kGoneId, 4},
         {"2024/05/01", "2024/12/31", "", "2024/05/04"},
         {"c1", "c3", "", "c4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project project = LedgerProject();
        WorkingNumbers numbers;
        LedgerGrid grid;
        grid.Fill(&MapOf(project), project.photos, numbers);
        grid.Row(2).shown.comment = QStringLiteral("typed");
        grid.Row(3).shown.date = QStringLiteral("2024/12/31");
        c.change(project);
        const LedgerFollow follow = grid.Follow(&MapOf(project), project.photos, numbers,
                                                ProjectNotice(ProjectChange::Photos, c.named));
        EXPECT_EQ(follow.refilled, c.refilled);
        EXPECT_EQ(follow.updated, c.updated);
        EXPECT_EQ(grid.PhotoIds(), c.ids);
        for (int r = 1; r <= grid.Count(); ++r) {
            EXPECT_EQ(grid.Row(r).shown.date, c.dates[size_t(r - 1)]) << "row " << r;
            EXPECT_EQ(grid.Row(r).shown.comment, c.comments[size_t(r - 1)]) << "row " << r;
        }
    }
}

TEST(LedgerGrid, FollowShowsTheNewNumberTextOfANamedEntry)
{
    Project project = LedgerProject();
    WorkingNumbers numbers;
    LedgerGrid grid;
    grid.Fill(&MapOf(project), project.photos, numbers);
    MapOf(project).photos.FindByPhotoId(3)->numberText = QStringLiteral("No.9");
    const LedgerFollow follow = grid.Follow(&MapOf(project), project.photos, numbers,
                                            ProjectNotice(ProjectChange::PlacedPhotos, {3}, {1}));
    EXPECT_EQ(follow.updated, std::vector<int>{3});
    EXPECT_EQ(grid.Row(3).number, QStringLiteral("No.9"));
    EXPECT_FALSE(grid.HasEdits());
}

// The typed texts go into the project by photo id, even after the entries moved; a date or time that
// does not read is put back; a locked row (its photo gone) gives only its working number.
TEST(LedgerGrid, TypedTextsAreWrittenByPhotoIdAndUnreadTimesPutBack)
{
    Project project = LedgerProject();
    WorkingNumbers numbers;
    numbers.Follow(MapOf(project).id, MapOf(project).photos);
    LedgerGrid grid;
    grid.Fill(&MapOf(project), project.photos, numbers);
    grid.Row(1).shown.comment = QStringLiteral("法面");
    grid.Row(2).shown.date = QStringLiteral("2024/13/40");
    grid.Row(2).shown.time = QStringLiteral("11:30:00");
    grid.Row(3).shown.time = QStringLiteral("25:99");
    grid.Row(4).shown.workNumber = QStringLiteral("N1");
    grid.Row(4).shown.comment = QStringLiteral("never written");

    const LedgerRefusal refused = grid.RefuseUnreadTimes();
    EXPECT_EQ(refused.rows, (std::vector<int>{2, 3}));
    EXPECT_TRUE(refused.date);
    EXPECT_TRUE(refused.time);
    EXPECT_EQ(grid.Row(2).shown.date, QStringLiteral("2024/05/02"));
    EXPECT_EQ(grid.Row(2).shown.time, QStringLiteral("11:30:00"));
    EXPECT_EQ(grid.Row(3).shown.time, QStringLiteral("10:03:00"));
    EXPECT_EQ(grid.EditedPhotos(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(grid.HasPhotoEdits());

    // The entries were reordered since the fill.
    std::swap(MapOf(project).photos.entries[0], MapOf(project).photos.entries[4]);
    ASSERT_TRUE(grid.WriteInto(project, MapOf(project)));
    grid.WriteWorkingNumbers(MapOf(project), numbers);
    grid.Settle();
    EXPECT_EQ(MapOf(project).photos.FindByPhotoId(1)->comment, QStringLiteral("法面"));
    EXPECT_EQ(MapOf(project).photos.entries[0].comment, QStringLiteral("c4"));
    EXPECT_EQ(project.photos.Find(2)->time, QStringLiteral("11:30:00"));
    EXPECT_EQ(project.photos.Find(2)->date, QStringLiteral("2024/05/02"));
    EXPECT_EQ(MapOf(project).photos.FindByPhotoId(kGoneId)->comment, QStringLiteral("c99"));
    EXPECT_EQ(numbers.Of(kGoneId), QStringLiteral("N1"));
    EXPECT_FALSE(grid.HasEdits());
    EXPECT_FALSE(grid.WriteInto(project, MapOf(project)));
}
