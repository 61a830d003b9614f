#pragma once

// A gate for the outputs' runs (ReportRunGate, given to the frame) that holds a run where the test wants
// its キャンセル to land. Once armed, the first time a run asks whether it was cancelled at a point `holdAt`
// picks, the run waits there until the キャンセル the test presses meanwhile has reached it, and so sees the
// cancel at that very moment however fast it is. A run may instead be held until a condition the test
// gives holds (the progress window having counted a step, say), so that the window's thread sees the run
// at that point however fast it is. The wait's bound is one only a hang reaches. Arm it before the run
// starts; unarmed, it holds nothing.

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>

#include "app/progress/ReportRunGate.h"

class CancelGate : public app::ReportRunGate
{
public:
    void HoldAt(std::function<bool(const app::ReportRunPoint&)> holdAt)
    {
        HoldUntil(std::move(holdAt), {});
    }
    // Holds the run at the first point `holdAt` picks until `release` (asked on the run's thread) or a
    // キャンセル lets it go on.
    void HoldUntil(std::function<bool(const app::ReportRunPoint&)> holdAt, std::function<bool()> release)
    {
        m_holdAt = std::move(holdAt);
        m_release = std::move(release);
        m_held = false;
        m_reached = false;
    }
    // Holds the run the first time it asks.
    void HoldAtFirstAsking()
    {
        HoldAt([](const app::ReportRunPoint&) { return true; });
    }

    void Pass(const app::ReportRunPoint& point, const std::function<bool()>& cancelled) override
    {
        if (!m_holdAt || m_held || !m_holdAt(point))
            return;
        m_held = true;
        m_holding = true;
        QElapsedTimer waited;
        waited.start();
        while (!cancelled() && !(m_release && m_release()) && waited.elapsed() < 120000)
            QThread::msleep(1);
        m_reached = cancelled();
        m_holding = false;
    }

    // Whether a run waits at the gate now: the moment for the test's キャンセル.
    bool Holding() const { return m_holding; }

    // Whether the armed gate held a run, and whether the キャンセル reached the run there.
    bool Held() const { return m_held; }
    bool CancelReachedTheHeldRun() const { return m_reached; }

private:
    std::function<bool(const app::ReportRunPoint&)> m_holdAt;
    std::function<bool()> m_release;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_reached{false};
};
