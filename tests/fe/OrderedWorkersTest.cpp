// The ordered workers: items come in run order, the budget bounds what is in hand, skipped and left items.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "fe/OrderedWorkers.h"

namespace {

// Counts what the workers hold at once: the cost of the items being made and made but not taken.
struct Ledger
{
    std::mutex mutex;
    qint64 inHand = 0;
    qint64 most = 0;
    std::atomic<int> made{0};

    void Add(qint64 cost)
    {
        std::lock_guard lock(mutex);
        inHand += cost;
        most = std::max(most, inHand);
    }
    void Remove(qint64 cost)
    {
        std::lock_guard lock(mutex);
        inHand -= cost;
    }
};

std::vector<qint64> Costs(qsizetype count)
{
    std::vector<qint64> costs;
    for (qsizetype k = 0; k < count; ++k)
        costs.push_back(k % 5 == 4 ? 50 : 10);  // every fifth item is costlier than the budget
    return costs;
}

}  // namespace

TEST(OrderedWorkers, ItemsComeInOrderAndTheBudgetBoundsWhatIsHeld)
{
    struct Case
    {
        int threads;
        qint64 budget;  // 0: none
        qint64 mostHeld;
    };
    // With a budget of 30 the workers hold three cheap items or one costly item at once, and the caller holds
    // the one it took last (up to 50 more); without one, every worker runs two items ahead (eight items, at
    // most two of them costly, and the caller's).
    const Case cases[] = {{1, 30, 50}, {4, 30, 30 + 50}, {8, 30, 30 + 50}, {4, 0, 7 * 10 + 2 * 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, budget " << c.budget);
        Ledger ledger;
        fe::OrderedWorkOptions options;
        options.threads = c.threads;
        options.budget = c.budget;
        if (c.budget > 0)
            options.costs = Costs(40);
        const std::vector<qint64> costs = Costs(40);
        fe::OrderedWorkers<qint64> workers(
            40,
            [&](qsizetype k) {
                ledger.Add(costs[size_t(k)]);
                ++ledger.made;
                return qint64(k);
            },
            options);
        for (qsizetype k = 0; k < 40; ++k) {
            EXPECT_EQ(workers.Take(k), k);
            ledger.Remove(costs[size_t(k)]);
        }
        EXPECT_EQ(ledger.made, 40);
        EXPECT_LE(ledger.most, c.mostHeld);
    }
}

TEST(OrderedWorkers, SkippedItemsGiveBackTheirBudgetAndStopGivesBackWhatWasNotTaken)
{
    std::atomic<int> made{0};
    fe::OrderedWorkOptions options;
    options.threads = 4;
    options.budget = 30;
    options.costs = std::vector<qint64>(100, 10);
    // Half of each item's cost is given back once it is made.
    fe::OrderedWorkers<qint64> workers(
        100,
        [&](qsizetype k) {
            ++made;
            return qint64(k);
        },
        options, [](const qint64&, qint64 cost) { return cost / 2; });
    EXPECT_EQ(workers.Take(0), 0);
    // Skipping places frees the budget their items held, so the workers reach the later ones.
    EXPECT_EQ(workers.Take(20), 20);
    EXPECT_EQ(workers.Take(10), 0);  // behind the last one taken: a default item
    EXPECT_EQ(workers.Take(60), 60);
    EXPECT_EQ(workers.Take(100), 0);  // past the run
    const std::vector<qint64> left = workers.Stop();
    // What was made and not taken comes back in order, ahead of the last one taken and within the lead.
    EXPECT_TRUE(std::is_sorted(left.begin(), left.end()));
    for (const qint64 item : left) {
        EXPECT_GT(item, 60);
        EXPECT_LE(item, 60 + 2 * 4);
    }
    EXPECT_LT(made, 100);
    // After Stop the caller's thread makes what it asks for.
    EXPECT_EQ(workers.Take(70), 70);
}
