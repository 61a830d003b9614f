// Lookup, numbering and sorts of the placed photos of one map.
#include <gtest/gtest.h>

#include "model/PhotoRecord.h"
#include "model/PlacedPhoto.h"

namespace {

// Only the photo id, number text and x are set; every other field keeps the value a new
// PlacedPhoto starts with.
PlacedPhoto Entry(int photoId, const QString& numberText = QString(), double x = 0.0)
{
    PlacedPhoto entry;
    entry.photoId = photoId;
    entry.numberText = numberText;
    entry.x = x;
    return entry;
}

// Gives the photo ids in list order, so a single comparison checks both the membership and the
// whole order left by Add, Remove or a sort.
std::vector<int> Ids(const PlacedPhotoList& list)
{
    std::vector<int> ids;
    for (const PlacedPhoto& entry : list.entries) {
        ids.push_back(entry.photoId);
    }
    return ids;
}

}  // namespace

TEST(PlacedPhotoList, NewEntryDefaults)
{
    const PlacedPhoto entry;
    EXPECT_EQ(entry.photoId, -1);
    EXPECT_TRUE(IsUnset(entry.x) && IsUnset(entry.y) && IsUnset(entry.direction));
    EXPECT_EQ(entry.frame, Rect2());
}

TEST(PlacedPhotoList, AddRefusesADuplicateAndRemoveTakesTheEntryOut)
{
    PlacedPhotoList list;
    EXPECT_TRUE(list.Add(Entry(3)));
    EXPECT_TRUE(list.Add(Entry(5)));
    // The refusal depends on the photo id alone, since this entry's number text differs; the first
    // entry for photo 3 stays in place.
    EXPECT_FALSE(list.Add(Entry(3, "again")));
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 5}));
    EXPECT_EQ(list.IndexOfPhoto(5), 1);
    EXPECT_EQ(list.IndexOfPhoto(4), -1);
    EXPECT_EQ(list.FindByPhotoId(4), nullptr);
    ASSERT_NE(list.FindByPhotoId(5), nullptr);
    // Remove takes a photo id, not an index, and does nothing for an id that is absent: Remove(3)
    // takes out photo 3 even though the list holds only two entries.
    list.Remove(4);
    list.Remove(3);
    EXPECT_EQ(Ids(list), (std::vector<int>{5}));
}

TEST(PlacedPhotoList, NumberTextShowsStarsForAnEmptyNumber)
{
    PlacedPhotoList list;
    list.Add(Entry(1, "P1"));
    list.Add(Entry(2));
    EXPECT_EQ(list.NumberText(0), QStringLiteral("P1"));
    EXPECT_EQ(list.NumberText(1), QStringLiteral("**"));
    // An index outside 0 to size-1 gives an empty string rather than the stars.
    EXPECT_EQ(list.NumberText(-1), QString());
    EXPECT_EQ(list.NumberText(2), QString());
}

TEST(PlacedPhotoList, NumberDigitsStripNonDigitsAtBothEnds)
{
    const struct
    {
        const char16_t* text;
        const char16_t* digits;
    } cases[] = {
        {u"No.12a", u"12"}, {u"12", u"12"}, {u"A-3-b", u"3"},     {u"1-2", u"1-2"},
        {u"abc", u"abc"},   {u"", u"**"},   {u"写真５枚", u"５"},
    };
    PlacedPhotoList list;
    for (size_t k = 0; k < std::size(cases); ++k)
        list.Add(Entry(int(k) + 1, QString::fromUtf16(cases[k].text)));
    // Only leading and trailing non-digits go: "1-2" keeps its inner dash, a text with no digit
    // comes back whole, and a full-width digit counts as a digit.
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(list.NumberDigits(int(k)), QString::fromUtf16(cases[k].digits)) << k;
    EXPECT_EQ(list.NumberDigits(-1), QString());
    EXPECT_EQ(list.NumberDigits(int(std::size(cases))), QString());
}

TEST(PlacedPhotoList, SortsKeepTheOrderOfEqualKeys)
{
    PlacedPhotoList list;
    for (const auto& [id, text, x] :
         {std::tuple{1, "P10", 5.0}, std::tuple{2, "P2", 7.0}, std::tuple{3, "P01", 5.0},
          std::tuple{4, "P1", 9.0}, std::tuple{5, "P2", 7.0}}) {
        list.Add(Entry(id, text, x));
    }
    // "P01" and "P1" compare equal, and "P2" sorts before "P10", so the keys are compared by
    // number. Photo 3 stays before 4, and 2 before 5, in their added order.
    list.SortByNumberText(true);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 4, 2, 5, 1}));
    // Descending does not reverse the list: from 3,4,2,5,1, equal keys keep their order (2 before
    // 5, 3 before 4).
    list.SortByNumberText(false);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 5, 3, 4}));
    // The largest x comes first: 9 (photo 4), then 7 (2, 5), then 5 (1, 3). Photo 1 stays before 3
    // because it came first in the previous order.
    list.SortByX();
    EXPECT_EQ(Ids(list), (std::vector<int>{4, 2, 5, 1, 3}));
}

TEST(PlacedPhotoList, ShotTimeSortReadsThePhotosById)
{
    PhotoList photos;
    photos.photos = {PhotoRecord(1), PhotoRecord(2), PhotoRecord(3)};
    photos.photos[0].date = "2022/01/02";
    photos.photos[1].date = "2022/01/01";
    photos.photos[2].date = "2022/01/02";
    PlacedPhotoList list;
    for (const PhotoRecord& photo : photos.photos) {
        list.Add(Entry(photo.id));
    }
    // Photo 2 (01/01) leads; photos 1 and 3 share 01/02 and keep their order. Descending from
    // 2,1,3 gives 1,3,2.
    list.SortByShotTime(photos, true);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1, 3}));
    list.SortByShotTime(photos, false);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 2}));
    // The photo list's own order does not matter, and an entry whose photo is gone counts as key 0.
    photos.SortByFileName(false);
    photos.photos.erase(photos.photos.begin());  // photo 3
    // From the order 1,3,2, photo 3 now has key 0 and sorts first, then photo 2 (01/01), then
    // photo 1. The lookup went by id, because the photo list had been reordered.
    list.SortByShotTime(photos, true);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 2, 1}));
}
