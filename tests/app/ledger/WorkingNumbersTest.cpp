// The photo ledger's working numbers: serial numbering over all entries or a block, applying them as
// number texts, and which numbers stay when the map's entries or the map itself change.
#include <gtest/gtest.h>

#include "app/ledger/WorkingNumbers.h"
#include "model/PlacedPhoto.h"

using namespace app;

namespace {

constexpr std::int32_t kMapId = 7;

// Entries of photos 11 to 15 numbered "No.5" onwards.
PlacedPhotoList FiveEntries()
{
    PlacedPhotoList list;
    list.prefix = QStringLiteral("No.");
    list.firstNumber = 5;
    for (std::int32_t id = 11; id <= 15; ++id) {
        PlacedPhoto entry;
        entry.photoId = id;
        entry.numberText = QStringLiteral("P%1").arg(id - 10);
        list.entries.push_back(entry);
    }
    return list;
}

std::vector<QString> NumbersOf(const WorkingNumbers& numbers, const PlacedPhotoList& list)
{
    std::vector<QString> texts;
    for (const PlacedPhoto& entry : list.entries)
        texts.push_back(numbers.Of(entry.photoId));
    return texts;
}

}  // namespace

// Entries that already have a working number keep it and are not counted, over every entry or over a
// block (whose ends outside the list are held to it).
TEST(WorkingNumbers, SerialNumbersSkipTheEntriesAlreadyNumbered)
{
    struct Case
    {
        int first, last;  // -1, -1: every entry
        std::vector<QString> numbers;
    };
    const Case cases[] = {
        {-1, -1, {"No.5", "No.6", "X", "No.7", "No.8"}},
        {1, 3, {"", "No.5", "X", "No.6", ""}},
        {-4, 1, {"No.5", "No.6", "X", "", ""}},
        {3, 99, {"", "", "X", "No.5", "No.6"}},
        {3, 1, {"", "", "X", "", ""}},
    };
    const PlacedPhotoList list = FiveEntries();
    for (const Case& c : cases) {
        WorkingNumbers numbers;
        numbers.Follow(kMapId, list);
        numbers.Set(13, QStringLiteral("X"));
        if (c.first < 0 && c.last < 0)
            numbers.AssignDisplayNumbers(list);
        else
            numbers.NumberEntries(list, c.first, c.last);
        EXPECT_EQ(NumbersOf(numbers, list), c.numbers) << c.first << ".." << c.last;
    }
}

TEST(WorkingNumbers, ApplyingMakesThemTheNumberTextsAndClearsThem)
{
    PlacedPhotoList list = FiveEntries();
    WorkingNumbers numbers;
    numbers.Follow(kMapId, list);
    EXPECT_FALSE(numbers.AnyIn(list));
    numbers.Set(12, QStringLiteral("A"));
    numbers.Set(14, QStringLiteral("B"));
    numbers.Set(14, QString());  // an emptied cell takes the number away
    EXPECT_TRUE(numbers.AnyIn(list));
    numbers.ApplyTo(list);
    std::vector<QString> texts;
    for (const PlacedPhoto& entry : list.entries)
        texts.push_back(entry.numberText);
    EXPECT_EQ(texts, std::vector<QString>({"P1", "A", "P3", "P4", "P5"}));
    EXPECT_FALSE(numbers.AnyIn(list));

    numbers.AssignDisplayNumbers(list);
    numbers.ClearDisplayNumbers();
    EXPECT_EQ(NumbersOf(numbers, list), std::vector<QString>(5));
}

// The numbers are those of one map: an entry that left it loses its number (and does not get it back
// when placed again), another map starts without any, even for a photo both maps hold.
TEST(WorkingNumbers, TheyBelongToOneMapAndToTheEntriesStillOnIt)
{
    PlacedPhotoList list = FiveEntries();
    WorkingNumbers numbers;
    numbers.Follow(kMapId, list);
    numbers.AssignDisplayNumbers(list);

    list.Remove(12);
    numbers.Follow(kMapId, list);
    EXPECT_EQ(NumbersOf(numbers, list), std::vector<QString>({"No.5", "No.7", "No.8", "No.9"}));
    PlacedPhoto again;
    again.photoId = 12;
    list.Add(again);
    EXPECT_EQ(numbers.Of(12), QString());

    PlacedPhotoList other = FiveEntries();
    numbers.Follow(kMapId + 1, other);
    EXPECT_FALSE(numbers.AnyIn(other));
    numbers.Follow(kMapId, list);
    EXPECT_FALSE(numbers.AnyIn(list));
}
