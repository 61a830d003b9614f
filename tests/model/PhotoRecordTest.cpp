// Shot-time keys, date and time parsing, the photo sorts and the photo selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "fe/SimpleDate.h"
#include "model/PhotoRecord.h"

TEST(SimpleDateParse, ReadsThreeDigitRunsOrKeepsTheDefaults)
{
    struct Case
    {
        const char* text;
        bool ok;
        int year, month, day;
    };
    // The cases accept any separator, CJK date marks, leading spaces and trailing text. They
    // reject two numbers only, month 13, day 0, April 31, year 0 and year 10000. The leap-year
    // cases follow the century rule: 2024/02/29 is valid, while 2023 and 1900 are not.
    const Case cases[] = {
        {"2020/04/01", true, 2020, 4, 1},
        {"2020-4-1", true, 2020, 4, 1},
        {"2020年4月1日", true, 2020, 4, 1},
        {"  2020.12.31 extra", true, 2020, 12, 31},
        {"", false, 0, 1, 1},
        {"abc", false, 0, 1, 1},
        {"2020/04", false, 0, 1, 1},
        // Only calendar dates are dates.
        {"2024:02:29", true, 2024, 2, 29},
        {"9999/12/31", true, 9999, 12, 31},
        {"0000:00:00", false, 0, 1, 1},
        {"0/04/01", false, 0, 1, 1},
        {"2023:02:29", false, 0, 1, 1},
        {"1900/02/29", false, 0, 1, 1},
        {"2020/13/01", false, 0, 1, 1},
        {"2020/04/31", false, 0, 1, 1},
        {"2020/04/00", false, 0, 1, 1},
        {"10000/04/01", false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        fe::SimpleDate date;
        date.year = 1999;
        date.month = 9;
        date.day = 9;
        // Each case starts from a preset of 1999/9/9, so the check shows that Parse overwrites all
        // three fields: with the parsed date on success, and with year 0, month 1, day 1 on any
        // failure, including the empty string.
        EXPECT_EQ(date.Parse(QString::fromUtf8(c.text)), c.ok) << c.text;
        EXPECT_EQ(std::make_tuple(date.year, date.month, date.day), std::make_tuple(c.year, c.month, c.day))
            << c.text;
    }
}

// A failed parse resets the time to hour -1, minute 0 and second 0, even after an earlier success,
// so a partial "12:30" cannot leave 9:05:07 behind.
TEST(SimpleTimeParse, NeedsAllThreeNumbers)
{
    fe::SimpleTime time;
    EXPECT_TRUE(time.Parse("09:05:07"));
    EXPECT_EQ(std::make_tuple(time.hour, time.minute, time.second), std::make_tuple(9, 5, 7));
    EXPECT_FALSE(time.Parse("12:30"));
    EXPECT_EQ(std::make_tuple(time.hour, time.minute, time.second), std::make_tuple(-1, 0, 0));
}

// The key packs a valid date and time as YYYYMMDDhhmmss. For example, 2020/04/01 09:05:07 gives
// 20200401090507. A missing or two-part time fills the last six digits with 999999. A missing or
// invalid date leaves the top digits zero, so the key is just hhmmss.
TEST(PhotoRecordShotTimeKey, DigitsAreYearMonthDayHourMinuteSecond)
{
    struct Case
    {
        const char* date;
        const char* time;
        std::uint64_t key;
    };
    const Case cases[] = {
        {"2020/04/01", "09:05:07", 20200401090507ull},
        {"2020/04/01", "", 20200401999999ull},
        {"", "09:05:07", 90507ull},
        {"", "12:30", 999999ull},
        {"0/04/01", "09:05:07", 90507ull},  // year 0 counts as no date
    };
    for (const Case& c : cases) {
        PhotoRecord photo(1);
        photo.date = QString::fromUtf8(c.date);
        photo.time = QString::fromUtf8(c.time);
        EXPECT_EQ(photo.ShotTimeKey(), c.key) << c.date << " " << c.time;
    }
}

namespace {

// Every photo gets the same date, so any order among them in a shot-time sort comes from the time
// alone.
PhotoList ListOf(const std::vector<std::pair<int, const char*>>& idsAndTimes)
{
    PhotoList list;
    for (const auto& [id, time] : idsAndTimes) {
        PhotoRecord photo(id);
        photo.date = "2021/05/06";
        photo.time = time;
        list.photos.push_back(photo);
    }
    return list;
}

// Returns the ids in current vector order, so the sort and selection tests can compare whole
// orderings.
std::vector<int> Ids(const PhotoList& list)
{
    std::vector<int> ids;
    for (const PhotoRecord& photo : list.photos) {
        ids.push_back(photo.id);
    }
    return ids;
}

}  // namespace

// The 09:00:00 photos get key 20210506090000 and the 10:00:00 photos get 20210506100000. Photo 5
// has no time and gets 20210506999999, so it comes last ascending and first descending. Ties such
// as 1, 3, 6 keep their list order in both directions rather than being reversed.
TEST(PhotoListSort, EqualShotTimesKeepTheirOrderBothWays)
{
    PhotoList list = ListOf(
        {{1, "10:00:00"}, {2, "09:00:00"}, {3, "10:00:00"}, {4, "09:00:00"}, {5, ""}, {6, "10:00:00"}});
    list.SortByShotTime(true);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 4, 1, 3, 6, 5}));
    list.SortByShotTime(false);
    EXPECT_EQ(Ids(list), (std::vector<int>{5, 1, 3, 6, 2, 4}));
}

// Names come from PhotoFileName, padded to six digits. Id 1000000 needs seven, and "p1000000.jpg"
// sorts before "p999999.jpg" because '1' is less than '9' at the second character.
TEST(PhotoListSort, ByFileNameIsTextOrderOfTheStoredNames)
{
    PhotoList list = ListOf({{12, ""}, {3, ""}, {1000000, ""}, {999999, ""}});
    list.SortByFileName(true);
    // "p1000000.jpg" sorts before "p999999.jpg" as text.
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 12, 1000000, 999999}));
    list.SortByFileName(false);
    EXPECT_EQ(Ids(list), (std::vector<int>{999999, 1000000, 12, 3}));
    EXPECT_EQ(PhotoFileName(12), QStringLiteral("p000012.jpg"));
}

// Selecting touches the selected flag alone: a photo's other flags stay as they were.
TEST(PhotoListSelection, SelectsExactlyTheGivenPhotosAndKeepsTheOtherFlags)
{
    // before holds the indexes flagged by hand, indexes is what SelectOnly gets, and selected is
    // the expected selected flag for each of the four positions.
    struct Case
    {
        const char* what;
        std::vector<int> before;  // indexes selected first
        std::vector<int> indexes;
        std::vector<bool> selected;
    };
    const Case cases[] = {
        {"one of none", {}, {2}, {false, false, true, false}},
        {"one in place of others", {0, 1, 3}, {1}, {false, true, false, false}},
        {"several, repeated", {2}, {3, 0, 3}, {true, false, false, true}},
        {"none clears", {0, 1, 2, 3}, {}, {false, false, false, false}},
        {"outside the list selects nothing", {1}, {-1, 4, 1000}, {false, false, false, false}},
        {"outside and inside", {}, {-1, 3, 4}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoList list = ListOf({{1, ""}, {2, ""}, {3, ""}, {4, ""}});
        // Only photo 1 lacks the imported flag. The check below then shows SelectOnly and
        // ClearSelection leave that flag unchanged on every photo.
        list.photos[1].flags = 0;  // a photo not marked imported
        for (const int index : c.before)
            list.photos[size_t(index)].flags |= PhotoRecord::kFlagSelected;
        // Indexes outside 0..3, such as -1, 4 and 1000, are ignored, and a repeated index selects
        // once. Every photo not listed is deselected.
        list.SelectOnly(c.indexes);
        for (size_t k = 0; k < list.photos.size(); ++k) {
            EXPECT_EQ((list.photos[k].flags & PhotoRecord::kFlagSelected) != 0, bool(c.selected[k])) << k;
            EXPECT_EQ(list.photos[k].flags & PhotoRecord::kFlagImported,
                      k == 1 ? 0u : PhotoRecord::kFlagImported) << k;
        }
        list.ClearSelection();
        for (const PhotoRecord& photo : list.photos)
            EXPECT_EQ(photo.flags & PhotoRecord::kFlagSelected, 0u);
    }
}

// The selection keeps the order its photos were selected in through sorts and deletions of the list; a
// photo flagged by other means comes after them, in list order.
TEST(PhotoListSelection, KeepsTheOrderItWasMadeInThroughSortsAndDeletions)
{
    PhotoList list = ListOf({{1, ""}, {2, ""}, {3, ""}, {4, ""}});
    // Id 9 is ignored and the second 3 adds nothing. Selection order is 3 then 1, and
    // SelectedIndexes gives their current positions in that order, 2 and 0.
    list.SelectIds({3, 9, 1, 3});  // 9 is no photo's; 3 repeated counts once
    EXPECT_EQ(list.SelectedIds(), (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{2, 0}));
    // After reversal the vector is 4, 3, 2, 1. The ids keep their selection order, while the
    // indexes follow the new places: 1 for photo 3 and 3 for photo 1.
    std::reverse(list.photos.begin(), list.photos.end());
    EXPECT_EQ(list.SelectedIds(), (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{1, 3}));
    list.photos[0].flags |= PhotoRecord::kFlagSelected;  // photo 4
    EXPECT_EQ(list.SelectedIds(), (std::vector<std::int32_t>{3, 1, 4}));
    // The vector is now 4, 2, 1. SelectOnly({2, 0}) picks photo 1 then photo 4, giving ids {1, 4}.
    list.photos.erase(list.photos.begin() + 1);  // photo 3 goes
    EXPECT_EQ(list.SelectedIds(), (std::vector<std::int32_t>{1, 4}));
    list.SelectOnly({2, 0});
    EXPECT_EQ(list.SelectedIds(), (std::vector<std::int32_t>{1, 4}));
    list.ClearSelection();
    EXPECT_TRUE(list.SelectedIds().empty());
    list.SelectIds({4});
    // Reset empties the photos, and with them any selection made by SelectIds.
    list.Reset();
    EXPECT_TRUE(list.SelectedIds().empty());
}

TEST(PhotoListIndex, FirstMatchOrMinusOne)
{
    PhotoList list = ListOf({{4, ""}, {7, ""}});
    EXPECT_EQ(list.IndexOfId(7), 1);
    EXPECT_EQ(list.IndexOfId(5), -1);
    EXPECT_EQ(PhotoList().IndexOfId(1), -1);
}

// The index is built on a first look-up and must never give a stale place, whatever the owners did to
// the photo vector in between.
TEST(PhotoListIndex, FollowsEveryChangeOfThePhotoVector)
{
    // apply takes a captureless lambda, which converts to a plain function pointer.
    struct Case
    {
        const char* change;
        void (*apply)(PhotoList&);
        std::vector<std::pair<int, int>> idAndIndex;  // -1: no such photo
    };
    const Case cases[] = {
        {"nothing", [](PhotoList&) {}, {{1, 0}, {2, 1}, {3, 2}, {9, -1}}},
        {"sorted", [](PhotoList& l) { l.SortByFileName(false); }, {{3, 0}, {2, 1}, {1, 2}}},
        {"appended", [](PhotoList& l) { l.photos.emplace_back(9); }, {{9, 3}, {1, 0}}},
        {"first erased", [](PhotoList& l) { l.photos.erase(l.photos.begin()); }, {{1, -1}, {2, 0}, {3, 1}}},
        {"replaced in place", [](PhotoList& l) { l.photos[1] = PhotoRecord(8); }, {{2, -1}, {8, 1}, {3, 2}}},
        {"erased and appended",
         [](PhotoList& l) {
             l.photos.erase(l.photos.begin() + 1);
             l.photos.emplace_back(5);
         },
         {{2, -1}, {5, 2}, {3, 1}}},
        {"an id twice",
         [](PhotoList& l) { l.photos.insert(l.photos.begin(), PhotoRecord(3)); },
         {{3, 0}, {1, 1}}},
        {"emptied", [](PhotoList& l) { l.Reset(); }, {{1, -1}, {2, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        PhotoList list;
        list.photos = {PhotoRecord(1), PhotoRecord(2), PhotoRecord(3)};
        // Id 4 is absent, so the look-ups cover both hits and misses before the vector is changed
        // behind the list's back.
        for (int id : {1, 2, 3, 4}) {
            (void)list.IndexOfId(id);  // build the index before the change
        }
        c.apply(list);
        for (const auto& [id, index] : c.idAndIndex) {
            EXPECT_EQ(list.IndexOfId(id), index) << "id " << id;
            const PhotoRecord* found = list.Find(id);
            EXPECT_EQ(found == nullptr, index < 0);
            if (found != nullptr) {
                EXPECT_EQ(found->id, id);
            }
        }
        // A copy finds the same photos in its own vector.
        const PhotoList copy = list;
        for (const auto& [id, index] : c.idAndIndex) {
            EXPECT_EQ(copy.IndexOfId(id), index);
        }
    }
}

// Readers of one unchanging photo list on several threads (a worker rendering the project beside the
// user-interface thread) look ids up at the same time; a missing id rebuilds the index on every look-up.
TEST(PhotoListIndex, ThreadsReadingOneListFindTheSamePlaces)
{
    // Ids are the multiples of 3 from 3 to 1200, so id n sits at index n / 3 - 1.
    PhotoList list;
    for (int id = 1; id <= 400; ++id)
        list.photos.emplace_back(id * 3);
    const PhotoList& shared = list;
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 6; ++t) {
        readers.emplace_back([&shared, &wrong, t] {
            for (int k = 0; k < 300; ++k) {
                // For t = 0 and k = 0 the id is (0 + 1) * 3 = 3, expected at index 0. Id + 1 is
                // never a multiple of 3, so each second look-up misses.
                const int id = ((k * 7 + t * 13) % 400 + 1) * 3;
                if (shared.IndexOfId(id) != id / 3 - 1 || shared.IndexOfId(id + 1) != -1)
                    ++wrong;
            }
        });
    }
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A new photo has flags 1, no position and an unset direction. ClearShotInfo returns position,
// direction, date, time and rotation to those blank states, while id, sourceName and the flags
// value 3 survive.
TEST(PhotoRecordShotInfo, ClearKeepsIdSourceNameAndFlags)
{
    PhotoRecord photo(5);
    EXPECT_EQ(photo.flags, 1u);
    EXPECT_FALSE(photo.HasPosition());
    EXPECT_TRUE(IsUnset(photo.direction));
    photo.sourceName = "IMG_0001.JPG";
    photo.position = fe::geo::GeoPoint(135, 35);
    photo.direction = 90;
    photo.date = "2020/01/01";
    photo.time = "10:00:00";
    photo.rotation = 90;
    photo.flags = 3;
    EXPECT_TRUE(photo.HasPosition());
    photo.ClearShotInfo();
    EXPECT_FALSE(photo.HasPosition());
    EXPECT_TRUE(IsUnset(photo.direction));
    EXPECT_TRUE(photo.date.isEmpty());
    EXPECT_TRUE(photo.time.isEmpty());
    EXPECT_EQ(photo.rotation, 0);
    EXPECT_EQ(photo.id, 5);
    EXPECT_EQ(photo.sourceName, QStringLiteral("IMG_0001.JPG"));
    EXPECT_EQ(photo.flags, 3u);
}
