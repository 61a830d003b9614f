#pragma once

// A gate for the outputs' runs (given to the frame) that checks, each time a run asks whether it was
// cancelled, that the run works off the window's thread and that the window's thread answers while the run
// waits there: the gate posts an event to the window's thread and lets the run go on once it was handled.
// A run on the window's thread is counted as such; a window's thread that waits for the run never handles
// the event, and the gate gives up on it after a bound only a hang reaches. So what the test sees does not
// depend on how fast the machine is. As a CancelGate it can also hold a run until its キャンセル arrived.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <memory>

#include "CancelGate.h"

class WindowAnswersGate : public CancelGate
{
public:
    void Pass(const app::ReportRunPoint& point, const std::function<bool()>& cancelled) override
    {
        ++m_asked;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++m_onWindowThread;
        else if (m_unanswered == 0 && !WindowAnswers())
            ++m_unanswered;
        CancelGate::Pass(point, cancelled);
    }

    // Starts the counts afresh, for the next run.
    void Recount()
    {
        m_asked = 0;
        m_onWindowThread = 0;
        m_unanswered = 0;
    }
    // How often the run asked, how often it did so on the window's thread, and whether the window's thread
    // left the run waiting without answer.
    int Asked() const { return m_asked; }
    int AskedOnTheWindowsThread() const { return m_onWindowThread; }
    bool WindowLeftUnanswered() const { return m_unanswered > 0; }

private:
    static bool WindowAnswers()
    {
        const auto answered = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [answered] { answered->store(true); }, Qt::QueuedConnection);
        QElapsedTimer waited;
        waited.start();
        while (!answered->load() && waited.elapsed() < 60000)
            QThread::msleep(1);
        return answered->load();
    }

    std::atomic<int> m_asked{0};
    std::atomic<int> m_onWindowThread{0};
    std::atomic<int> m_unanswered{0};
};

// Every time the gate's last run asked whether it was cancelled (`atLeast` times) it did so off the
// window's thread, and the window's thread answered while it waited.
inline void ExpectTheWindowAnsweredEachStep(const WindowAnswersGate& gate, int atLeast)
{
    EXPECT_GE(gate.Asked(), atLeast);
    EXPECT_EQ(gate.AskedOnTheWindowsThread(), 0) << "the run works on the window's thread";
    EXPECT_FALSE(gate.WindowLeftUnanswered()) << "the window's thread waits for the run";
}
