#include "app/progress/BackgroundReportRun.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "app/progress/ReportProgressWindow.h"
#include "app/progress/ReportRunGate.h"
#include "app/progress/SubProgressDlg.h"
#include "report/ExcelReportWriter.h"

namespace app {
namespace {

// How often the window's thread takes the engine's progress over to the window.
constexpr int kRelayMs = 20;

// Lowers the calling thread's priority a little (Linux gives each thread its own nice value), so that on a
// busy machine the window's thread is served before the report's drawing and the window keeps answering.
void GiveWayToTheWindow()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (errno == 0)
        (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(nice + 5, 19));
}

// The engine's progress calls, kept for the window's thread to take over; the cancel goes back.
struct ProgressRelay
{
    std::mutex lock;
    int opened = 0;  // how many progress windows the engine has opened so far
    bool open = false;
    std::optional<QString> title;
    std::optional<QString> doing;
    std::optional<int> steps;
    std::optional<int> position;
    int advances = 0;
    std::atomic<bool> cancelled{false};
    // The engine's questions whether a written file may replace the earlier one: asked and answered so far.
    // The window's thread answers each after it has taken in the window's キャンセル.
    int replaceAsked = 0;
    int replaceAnswered = 0;
    bool mayReplace = false;
    bool runEnded = false;  // the window's thread answers no more
    std::condition_variable replaceAnswer;
    // The engine went on with its work after a file was allowed to replace the earlier one.
    bool resumed = false;
    // What the gate is told: only the worker touches it.
    ReportRunPoint point;
};

// The engine's side of the relay, made and used on the worker.
class RelayedProgress : public ReportProgress
{
public:
    RelayedProgress(ProgressRelay& relay, ReportRunGate& gate) : m_relay(relay), m_gate(gate)
    {
        const std::lock_guard lock(m_relay.lock);
        ++m_relay.opened;
        m_relay.open = true;
        m_relay.title.reset();
        m_relay.doing.reset();
        m_relay.steps.reset();
        m_relay.position.reset();
        m_relay.advances = 0;
        // A キャンセル stays for the whole run: one pressed as the engine closes a window and opens the
        // next is not dropped.
    }
    ~RelayedProgress() override
    {
        const std::lock_guard lock(m_relay.lock);
        m_relay.open = false;
    }
    RelayedProgress(const RelayedProgress&) = delete;
    RelayedProgress& operator=(const RelayedProgress&) = delete;

    void SetTitle(const QString& title) override
    {
        const std::lock_guard lock(m_relay.lock);
        m_relay.title = title;
    }
    void SetDoing(const QString& doing) override
    {
        const std::lock_guard lock(m_relay.lock);
        m_relay.doing = doing;
    }
    void SetRange(int steps) override
    {
        const std::lock_guard lock(m_relay.lock);
        m_relay.steps = steps;
        m_relay.position.reset();
        m_relay.advances = 0;
    }
    void SetPosition(int position) override
    {
        const std::lock_guard lock(m_relay.lock);
        m_relay.position = position;
        m_relay.advances = 0;
    }
    void Advance() override
    {
        ++m_relay.point.stepsDone;
        const std::lock_guard lock(m_relay.lock);
        ++m_relay.advances;
    }
    bool Cancelled() const override
    {
        ++m_relay.point.asked;
        m_gate.Pass(m_relay.point, [this] { return m_relay.cancelled.load(); });
        {
            const std::lock_guard lock(m_relay.lock);
            if (m_relay.replaceAnswered > 0)
                m_relay.resumed = true;
        }
        return m_relay.cancelled.load();
    }
    // The answer comes from the window's thread, once it has taken in the window's キャンセル: so a キャンセル
    // pressed at any moment before the question keeps the earlier file, however far ahead the run is.
    bool MayReplace() override
    {
        ++m_relay.point.asked;
        m_gate.Pass(m_relay.point, [this] { return m_relay.cancelled.load(); });
        std::unique_lock lock(m_relay.lock);
        const int asking = ++m_relay.replaceAsked;
        m_relay.replaceAnswer.wait(lock, [&] { return m_relay.replaceAnswered >= asking || m_relay.runEnded; });
        return m_relay.replaceAnswered >= asking && m_relay.mayReplace && !m_relay.cancelled.load();
    }

private:
    ProgressRelay& m_relay;
    ReportRunGate& m_gate;
};

// The window's side: the progress window follows the engine's calls, and its キャンセル is passed on.
class ProgressFollower
{
public:
    ProgressFollower(ProgressRelay& relay, QWidget* parent) : m_relay(relay), m_parent(parent) {}

    // Takes the engine's calls over to the window. `runEnded`: the work has returned, and no window shows
    // any more.
    void Follow(bool runEnded)
    {
        std::optional<QString> title, doing;
        std::optional<int> steps, position;
        int advances = 0;
        bool open = false;
        bool shows = false;
        int opened = 0;
        int replaceAsked = 0;
        bool resumed = false;
        {
            const std::lock_guard lock(m_relay.lock);
            open = m_relay.open;
            opened = m_relay.opened;
            // A window the engine opened shows once the engine has said what it does (its caption), or a
            // turn later with the program's caption when it says nothing: never first under a caption it
            // then changes. Until then what the engine said waits in the relay. Once the run has ended no
            // window shows, not even for a moment.
            const bool showing = m_window && opened == m_shownOpening;
            shows = open && (showing || (!runEnded && (m_relay.title || m_untitledOpening == opened)));
            if (open && !shows)
                m_untitledOpening = opened;
            if (shows) {
                title.swap(m_relay.title);
                doing.swap(m_relay.doing);
                steps.swap(m_relay.steps);
                position.swap(m_relay.position);
                std::swap(advances, m_relay.advances);
            }
            replaceAsked = m_relay.replaceAsked;
            std::swap(resumed, m_relay.resumed);
        }
        // A window the engine has closed (or closed and opened anew) goes.
        if (m_window && (!open || opened != m_shownOpening))
            m_window.reset();
        if (shows && !m_window) {
            m_window = title ? std::make_unique<CSubProgressDlg>(m_parent.data(), *title)
                             : std::make_unique<CSubProgressDlg>(m_parent.data());
            m_shownOpening = opened;
            m_replacing = false;
        }
        if (shows)
            Show(title, doing, steps, position, advances, resumed);
        if (replaceAsked > m_replaceAnswered)
            AnswerReplace(replaceAsked);
    }

    // The run ends: a question left is answered no.
    void Close()
    {
        m_window.reset();
        const std::lock_guard lock(m_relay.lock);
        m_relay.runEnded = true;
        m_relay.replaceAnswer.notify_all();
    }

private:
    void Show(const std::optional<QString>& title, const std::optional<QString>& doing,
              const std::optional<int>& steps, const std::optional<int>& position, int advances, bool resumed)
    {
        // Work after a replaced file can be cancelled again.
        if (resumed && m_replacing) {
            m_replacing = false;
            if (!m_window->Cancelled())
                m_window->EnableCancel(true);
        }
        if (title)
            m_window->setWindowTitle(*title);
        if (doing)
            m_window->SetDoing(*doing);
        if (steps)
            m_window->SetSteps(*steps);
        if (position)
            m_window->progressBar()->setValue(*position);
        // The steps the work made since the last turn, however many, move the bar once.
        m_window->AdvanceBy(advances);
        if (m_window->Cancelled())
            m_relay.cancelled = true;
    }

    // Answered after the window's キャンセル was taken in: a file replaces the earlier one only when it was
    // not pressed. Until the run goes on to further work the キャンセル is then greyed, as pressing it could
    // no longer keep that file.
    void AnswerReplace(int asked)
    {
        const bool may = !m_relay.cancelled.load();
        if (may && m_window) {
            m_window->EnableCancel(false);
            m_replacing = true;
        }
        m_replaceAnswered = asked;
        const std::lock_guard lock(m_relay.lock);
        m_relay.mayReplace = may;
        m_relay.replaceAnswered = asked;
        m_relay.replaceAnswer.notify_all();
    }

    ProgressRelay& m_relay;
    QPointer<QWidget> m_parent;
    std::unique_ptr<CSubProgressDlg> m_window;
    int m_shownOpening = 0;
    int m_untitledOpening = 0;  // the engine's window that was open without a caption at the last turn
    int m_replaceAnswered = 0;
    bool m_replacing = false;  // the キャンセル is greyed while a file replaces the earlier one
};

}  // namespace

ReportRunGate& OpenReportRunGate()
{
    class OpenGate : public ReportRunGate
    {
    public:
        void Pass(const ReportRunPoint&, const std::function<bool()>&) override {}
    };
    static OpenGate gate;
    return gate;
}

int RunReportInBackground(CExcelReportWriter& writer, QWidget* parent, ReportRunGate& gate,
                          const std::function<int()>& work)
{
    return RunInBackground(parent, gate, [&](const ReportProgressFactory& progress) {
        writer.SetProgressFactory(progress);
        struct FactoryReset
        {
            CExcelReportWriter& writer;
            ~FactoryReset() { writer.SetProgressFactory({}); }
        } reset{writer};
        return work();
    });
}

int RunInBackground(QWidget* parent, ReportRunGate& gate,
                    const std::function<int(const ReportProgressFactory&)>& work)
{
    ProgressRelay relay;
    ProgressFollower follower(relay, parent);
    const ReportProgressFactory relayed = [&relay, &gate]() -> std::unique_ptr<ReportProgress> {
        return std::make_unique<RelayedProgress>(relay, gate);
    };

    std::atomic<bool> done{false};
    int result = 0;
    std::exception_ptr thrown;
    QEventLoop loop;
    QTimer relayTimer;
    relayTimer.setInterval(kRelayMs);
    QObject::connect(&relayTimer, &QTimer::timeout, &loop, [&] {
        const bool ended = done.load();
        follower.Follow(ended);
        if (ended)
            loop.quit();
    });
    std::thread worker;
    try {
        worker = std::thread([&] {
            GiveWayToTheWindow();
            try {
                result = work(relayed);
            } catch (...) {
                thrown = std::current_exception();
            }
            done = true;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the work runs here, letting the window's events through between its steps.
        return work(MakeReportProgressFactory(parent));
    }
    relayTimer.start();
    loop.exec();
    relayTimer.stop();
    // The loop ends with the work; should it end before, a question the work waits on is answered no.
    follower.Close();
    worker.join();
    if (thrown)
        std::rethrow_exception(thrown);
    return result;
}

}  // namespace app
