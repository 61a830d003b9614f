// A kept picture of marks follows marks that all moved alike, drawing again only the stretch the moved
// picture does not reach and the places of the marks that moved otherwise; it is drawn whole again when
// that would cost about as much.
#include <gtest/gtest.h>

#include "view/MarkMove.h"

using locmap::MoveOfMarks;

namespace {

const QRect kView(0, 0, 400, 300);

// Marks on a grid well inside the view, each covering a square of the size about its place.
struct Marks
{
    std::vector<QPoint> was;
    std::vector<QRect> covered;

    explicit Marks(int count, int size = 21)
    {
        for (int k = 0; k < count; ++k) {
            was.push_back(QPoint(60 + (k % 10) * 28, 60 + (k / 10) * 28));
            covered.push_back(QRect(was.back() - QPoint(size / 2, size / 2), QSize(size, size)));
        }
    }
    std::vector<QPoint> Moved(QPoint by) const
    {
        std::vector<QPoint> now = was;
        for (QPoint& p : now)
            p += by;
        return now;
    }
};

TEST(MarkMove, MarksMovedAlikeRedrawTheUncoveredStretchAndTheOddOnes)
{
    const Marks marks(40);
    const struct
    {
        const char* what;
        QPoint by;
        int odd;  // the mark that moves otherwise, or -1
        QPoint oddBy;
        QRegion redraw;
    } cases[] = {
        {"a pixel right", {1, 0}, -1, {}, QRegion(0, 0, 1, 300)},
        {"two pixels up", {0, -2}, -1, {}, QRegion(0, 298, 400, 2)},
        {"diagonally", {-1, 1}, -1, {}, QRegion(399, 0, 1, 300) + QRegion(0, 0, 400, 1)},
        {"one mark left behind",
         {1, 0},
         5,
         {0, 0},
         QRegion(0, 0, 1, 300) + QRegion(marks.covered[5].adjusted(-2, -2, 3, 2))},
        {"one mark dragged",
         {1, 0},
         7,
         {50, 40},
         QRegion(0, 0, 1, 300) + QRegion(marks.covered[7].translated(1, 0).adjusted(-2, -2, 2, 2)) +
             QRegion(marks.covered[7].translated(50, 40).adjusted(-2, -2, 2, 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QPoint> now = marks.Moved(c.by);
        if (c.odd >= 0)
            now[size_t(c.odd)] = marks.was[size_t(c.odd)] + c.oddBy;
        const auto move = MoveOfMarks(marks.was, marks.covered, now, kView);
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(move->by, c.by);
        EXPECT_EQ(move->redraw, c.redraw);
    }
}

TEST(MarkMove, MarksNearTheAxesAreDrawnAgainWhereTheyRoundOtherwise)
{
    // Truncation toward zero rounds a shape one way on one side of an axis and the other way on the other.
    Marks marks(1);
    marks.was.push_back(QPoint(200, 0));
    marks.covered.push_back(QRect(190, -10, 21, 21));
    const auto move = MoveOfMarks(marks.was, marks.covered, marks.Moved(QPoint(1, 0)), kView);
    ASSERT_TRUE(move.has_value());
    EXPECT_TRUE(move->redraw.contains(QRect(192, 0, 20, 10)));
}

TEST(MarkMove, TheWholeViewIsDrawnAgainWhenLittleWouldBeKept)
{
    const Marks marks(40, 61);
    std::vector<QPoint> longer = marks.Moved(QPoint(1, 0));
    longer.push_back(QPoint(5, 5));
    std::vector<QPoint> scattered = marks.Moved(QPoint(1, 0));
    for (size_t k = 0; k < scattered.size(); k += 2)
        scattered[k] += QPoint(int(k) * 7 % 50, int(k) * 5 % 40);
    const struct
    {
        const char* what;
        std::vector<QPoint> now;
    } cases[] = {
        {"a mark more", longer},
        {"moved by more than half the view", marks.Moved(QPoint(0, 160))},
        {"half the marks moved their own way", scattered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(MoveOfMarks(marks.was, marks.covered, c.now, kView).has_value());
    }
    EXPECT_FALSE(MoveOfMarks({}, {}, {}, kView).has_value());
}

}  // namespace
