// The ordered workers: items come in run order, the budget bounds what is in hand, skipped and left items.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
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

// A bound far above what a worker takes to wake and make an item: only workers that stop for good reach it.
constexpr std::chrono::seconds kBound(10);

// Takes the item at `index` on a thread of its own and fails, instead of hanging the suite, when it does not
// come within the bound: the run is then stopped, which ends the wait (the item is then made there), once
// `release` has let go of the items the workers have in hand.
template <class T>
T TakeWithin(fe::OrderedWorkers<T>& workers, qsizetype index, const std::function<void()>& release = {})
{
    std::future<T> taken = std::async(std::launch::async, [&workers, index] { return workers.Take(index); });
    if (taken.wait_for(kBound) == std::future_status::timeout) {
        ADD_FAILURE() << "item " << index << " never came: the workers stopped for good";
        if (release)
            release();
        (void)workers.Stop();
    }
    return taken.get();
}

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
            EXPECT_EQ(TakeWithin(workers, k), k);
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
    EXPECT_EQ(TakeWithin(workers, 0), 0);
    // Skipping places frees the budget their items held, so the workers reach the later ones.
    EXPECT_EQ(TakeWithin(workers, 20), 20);
    EXPECT_EQ(TakeWithin(workers, 10), 0);  // behind the last one taken: a default item
    EXPECT_EQ(TakeWithin(workers, 60), 60);
    EXPECT_EQ(TakeWithin(workers, 100), 0);  // past the run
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

namespace {

// Items whose making waits at a gate of its own until the test opens it, so that the test knows which items
// are being made and which are made, and keeps its own count of the budget they hold: the cost of each item
// being made, what each made item keeps until it is taken.
class GatedItems
{
public:
    GatedItems(std::vector<qint64> costs, std::vector<qint64> kept, qint64 budget)
        : m_costs(std::move(costs)),
          m_kept(std::move(kept)),
          m_budget(budget),
          m_state(m_costs.size(), kNotBegun),
          m_opened(m_costs.size(), false)
    {
    }

    // The maker: on a worker, waits at the item's gate.
    qint64 Make(qsizetype k)
    {
        std::unique_lock lock(m_mutex);
        m_state[size_t(k)] = kBegun;
        m_inHand += m_costs[size_t(k)];
        // The budget holds except for an item made alone.
        if (m_inHand > m_budget && m_inHand != m_costs[size_t(k)])
            m_overBudget.push_back(k);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return bool(m_opened[size_t(k)]); });
        m_inHand -= m_costs[size_t(k)] - m_kept[size_t(k)];
        m_state[size_t(k)] = kMade;
        return qint64(k);
    }

    // Waits until the items `first` to `last` have begun (or were made), at most a bound far above what a
    // worker takes to wake: a budget that stops the workers for good fails here instead of hanging the suite.
    // Gives the items begun so far.
    std::vector<qsizetype> AwaitBegun(qsizetype last)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kBound, [&] {
            return std::all_of(m_state.begin(), m_state.begin() + last + 1,
                               [](int s) { return s != kNotBegun; });
        });
        std::vector<qsizetype> begun;
        for (size_t k = 0; k < m_state.size(); ++k)
            if (m_state[k] != kNotBegun)
                begun.push_back(qsizetype(k));
        return begun;
    }

    void Open(qsizetype k)
    {
        std::lock_guard lock(m_mutex);
        m_opened[size_t(k)] = true;
        m_changed.notify_all();
    }
    void OpenAll()
    {
        for (size_t k = 0; k < m_state.size(); ++k)
            Open(qsizetype(k));
    }

    // Before the caller takes the item: counted out first, so that the count never runs above the workers'.
    void Taking(qsizetype k)
    {
        std::lock_guard lock(m_mutex);
        m_inHand -= m_kept[size_t(k)];
    }

    std::vector<qsizetype> OverBudget()
    {
        std::lock_guard lock(m_mutex);
        return m_overBudget;
    }

private:
    enum
    {
        kNotBegun,
        kBegun,
        kMade
    };
    const std::vector<qint64> m_costs;
    const std::vector<qint64> m_kept;
    const qint64 m_budget;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_state;
    std::vector<bool> m_opened;
    qint64 m_inHand = 0;
    std::vector<qsizetype> m_overBudget;
};

std::vector<qsizetype> UpTo(qsizetype last)
{
    std::vector<qsizetype> items;
    for (qsizetype k = 0; k <= last; ++k)
        items.push_back(k);
    return items;
}

}  // namespace

// Step by step, with each item held at a gate: what a made item no longer keeps, what a taken item kept and
// an item costlier than the budget (made alone once nothing else is in hand) each let the next item begin,
// and nothing begins past the budget. A budget that stops the workers fails within a bound, not by hanging.
TEST(OrderedWorkers, TheBudgetLetsTheNextItemBeginExactlyWhenItFits)
{
    // Items cost 10 but the seventh, costlier than the budget of 30; items 1 and 3 keep their cost until
    // taken (like a photo that could not be staged), the others keep nothing once made.
    std::vector<qint64> costs(12, 10), kept(12, 0);
    costs[6] = 50;
    kept[1] = kept[3] = 10;
    GatedItems gates(costs, kept, 30);
    fe::OrderedWorkOptions options;
    options.threads = 4;
    options.budget = 30;
    options.costs = costs;
    fe::OrderedWorkers<qint64> workers(
        12, [&](qsizetype k) { return gates.Make(k); }, options,
        [&](const qint64& item, qint64) { return kept[size_t(item)]; });
    // Whatever fails, the gates open before the workers are stopped.
    struct OpenAtEnd
    {
        GatedItems& gates;
        ~OpenAtEnd() { gates.OpenAll(); }
    } openAtEnd{gates};
    const auto take = [&](qsizetype k) {
        gates.Taking(k);
        EXPECT_EQ(TakeWithin(workers, k, [&gates] { gates.OpenAll(); }), k);
    };

    ASSERT_EQ(workers.Workers(), 4);
    // Three items fill the budget.
    ASSERT_EQ(gates.AwaitBegun(2), UpTo(2));
    // A made item that keeps nothing gives its cost back at once, before it is taken.
    gates.Open(0);
    ASSERT_EQ(gates.AwaitBegun(3), UpTo(3));
    gates.Open(1);  // keeps its cost: 2 and 3 being made and 1 kept fill the budget
    gates.Open(2);
    ASSERT_EQ(gates.AwaitBegun(4), UpTo(4)) << "a made item that keeps nothing did not give its cost back";
    // Taking an item gives back what it kept.
    take(0);
    take(1);
    ASSERT_EQ(gates.AwaitBegun(5), UpTo(5)) << "a taken item did not give back what it kept";
    // The costly item waits until nothing is in hand, then is made alone.
    gates.Open(3);
    gates.Open(4);
    gates.Open(5);
    take(2);
    take(3);
    ASSERT_EQ(gates.AwaitBegun(6), UpTo(6)) << "the item costlier than the budget was never made";
    gates.Open(6);
    ASSERT_EQ(gates.AwaitBegun(9), UpTo(9));
    for (qsizetype k = 4; k <= 6; ++k)
        take(k);
    for (qsizetype k = 7; k < 12; ++k)
        gates.Open(k);
    ASSERT_EQ(gates.AwaitBegun(11), UpTo(11));
    for (qsizetype k = 7; k < 12; ++k)
        take(k);
    EXPECT_EQ(gates.OverBudget(), std::vector<qsizetype>{}) << "items began past the budget";
}
