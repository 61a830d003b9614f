#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "CancelGate.h"
#include "ProgressWindowWatch.h"
#include "SourceFiles.h"
#include "app/progress/BackgroundReportRun.h"
#include "app/progress/ReportRunGate.h"
#include "app/progress/SplashWnd.h"
#include "app/progress/SubProgressDlg.h"
#include "fe/PumpMessages.h"

TEST(SubProgressDlg, IsShownCentredOverItsOwnerAndCancelRaisesTheFlagOnce)
{
    QMainWindow frame;
    frame.setGeometry(100, 100, 800, 600);
    frame.show();
    CSubProgressDlg dialog(&frame);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("処理中"));
    EXPECT_LE((dialog.frameGeometry().center() - frame.frameGeometry().center()).manhattanLength(), 4);

    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    EXPECT_TRUE(dialog.isVisible());  // the owner closes it
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled());
}

TEST(SubProgressDlg, EscAndTheCloseBoxDoNotCloseIt)
{
    CSubProgressDlg dialog;
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(dialog.cancelButton(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled());

    // While Cancel is disabled, the close box can neither close nor cancel.
    dialog.EnableCancel(false);
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled());

    // With Cancel enabled, the close box is a Cancel: the flag rises, the window stays.
    dialog.EnableCancel(true);
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Cancelled());
}

TEST(SubProgressDlg, AnOwnerLoopAdvancesOncePerStepAndStopsAfterTheStepDuringWhichCancelWasClicked)
{
    CSubProgressDlg dialog;
    dialog.setWindowTitle(QStringLiteral("撮影写真取込み中"));
    dialog.SetSteps(5);
    EXPECT_EQ(dialog.progressBar()->minimum(), 0);
    EXPECT_EQ(dialog.progressBar()->maximum(), 5);
    EXPECT_EQ(dialog.progressBar()->value(), 0);

    int finished = 0;
    for (int step = 0; step < 5; ++step) {
        if (dialog.Cancelled())
            break;
        if (step == 2)  // the user clicks Cancel while step 3 runs; the click waits in the event queue
            QMetaObject::invokeMethod(dialog.cancelButton(), "click", Qt::QueuedConnection);
        ++finished;
        dialog.Advance();
        PumpMessages();
    }
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(dialog.progressBar()->value(), 3);
    EXPECT_TRUE(dialog.Cancelled());
}

TEST(SubProgressDlg, OnceShownItsBarIsPaintedAtEveryStepOfAnOperationThatLetsNoEventsThrough)
{
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    QMainWindow frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CSubProgressDlg dialog(&frame);
    dialog.WaitUntilShown();
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_Mapped));
    dialog.progressBar()->installEventFilter(&count);
    dialog.SetSteps(3);
    for (int step = 1; step <= 3; ++step) {
        const int before = count.paints;
        dialog.Advance();
        EXPECT_GT(count.paints, before) << "step " << step;
    }
}

TEST(SplashWnd, AtMostOneIsShownAndOnlyHideRemovesIt)
{
    CSplashWnd::Hide();  // none shown: nothing happens
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    QMainWindow frame;
    frame.setGeometry(50, 50, 900, 700);
    frame.show();
    CSplashWnd::Show(&frame, false);  // start-up asked for no splash
    EXPECT_EQ(CSplashWnd::Current(), nullptr);

    CSplashWnd::Show(&frame);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_LE((splash->frameGeometry().center() - frame.frameGeometry().center()).manhattanLength(), 4);
    CSplashWnd::Show(&frame);
    EXPECT_EQ(CSplashWnd::Current(), splash);

    QTest::mouseClick(splash, Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Escape);
    EXPECT_TRUE(splash->isVisible());

    CSplashWnd::Hide();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::Hide();
}

// A caption that names a long map is not cut by the title bar: the window grows to hold it beside the
// title bar's buttons, and a short caption leaves the window as it was.
TEST(SubProgressDlg, TheWindowGrowsToHoldItsWholeCaption)
{
    CSubProgressDlg progress(nullptr);
    const int plain = progress.width();
    progress.setWindowTitle(QStringLiteral("帳票出力準備中"));
    EXPECT_EQ(progress.width(), plain);
    const QString longTitle =
        QStringLiteral("帳票出力準備中 - 一級河川 護岸工事 第3工区 上流側 左岸 法面保護");
    progress.setWindowTitle(longTitle);
    QFont bold = progress.font();
    bold.setBold(true);
    EXPECT_GE(progress.width(), QFontMetrics(bold).horizontalAdvance(longTitle) + 120);
}

// A run on another thread can make thousands of steps while the window's thread is busy elsewhere (drawing,
// or taking in an earlier turn): the window takes them in at its next turn as one move of the bar to where
// the run stands, not as one move and one repaint per step, which held the window's thread for longer the
// faster the run went. The window's thread is held by the test while the run makes its steps, so that all
// of them wait for the same turn whatever the machine's speed.
TEST(SubProgressDlg, StepsARunMadeWhileTheWindowWasBusyMoveTheBarOnce)
{
    constexpr int kSteps = 5000;
    constexpr int kBoundMs = 60000;  // only a hang waits this long
    QMainWindow frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    std::atomic<bool> runWaits{false};    // the run asks for the first time, before its steps
    std::atomic<bool> windowHeld{false};  // the window's thread is held from now on
    std::atomic<bool> stepsMade{false};
    std::atomic<bool> allShown{false};  // the bar shows every step
    const auto waitFor = [&](const std::atomic<bool>& flag) {
        QElapsedTimer waited;
        waited.start();
        while (!flag && waited.elapsed() < kBoundMs)
            QThread::msleep(1);
    };
    // Once the run waits and its progress window shows the run's range, the bar's moves are counted from
    // then on and the window's thread is held until the run has made its steps.
    int moves = 0;
    int shown = 0;
    QObject watch;  // the bar's moves are counted while it lives
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CSubProgressDlg* progress = progress_watch::VisibleProgress();
        if (!runWaits || !progress || progress->progressBar()->maximum() != kSteps)
            return;
        poll.stop();
        QObject::connect(progress->progressBar(), &QProgressBar::valueChanged, &watch, [&](int value) {
            ++moves;
            shown = value;
            allShown = value == kSteps;
        });
        windowHeld = true;
        waitFor(stepsMade);
    });
    poll.start(5);
    struct Gate : app::ReportRunGate
    {
        std::function<void(const app::ReportRunPoint&)> pass;
        void Pass(const app::ReportRunPoint& point, const std::function<bool()>&) override { pass(point); }
    } gate;
    gate.pass = [&](const app::ReportRunPoint& point) {
        if (point.asked == 1) {
            runWaits = true;
            waitFor(windowHeld);
        } else {
            // The run's window stays until the window's thread has taken the steps in.
            stepsMade = true;
            waitFor(allShown);
        }
    };

    const int result = app::RunInBackground(&frame, gate, [&](const ReportProgressFactory& factory) {
        const std::unique_ptr<ReportProgress> progress = factory();
        progress->SetRange(kSteps);
        if (progress->Cancelled())
            return 1;
        for (int step = 0; step < kSteps; ++step)
            progress->Advance();
        return progress->Cancelled() ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(windowHeld);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(shown, kSteps);
}

// Above the bar a line says what the operation is doing: the caption until the owner says more, the
// owner's words after, also when they come from a run on another thread.
TEST(SubProgressDlg, ALineAboveTheBarSaysWhatTheOperationIsDoing)
{
    {
        CSubProgressDlg progress(nullptr);
        progress.setWindowTitle(QStringLiteral("撮影写真取込み中"));
        ASSERT_NE(progress.doingLine(), nullptr);
        EXPECT_TRUE(progress.doingLine()->isVisible());
        EXPECT_EQ(progress.doingLine()->text(), QStringLiteral("撮影写真取込み中"));
        EXPECT_LT(progress.doingLine()->geometry().bottom(), progress.progressBar()->geometry().top());
        progress.SetDoing(QStringLiteral("3枚目を取り込んでいます"));
        progress.setWindowTitle(QStringLiteral("撮影写真取込み中 - 3/5"));
        EXPECT_EQ(progress.doingLine()->text(), QStringLiteral("3枚目を取り込んでいます"));
    }

    // A run on a worker: it says what it does, then names itself in the caption, and waits until its window
    // shows that caption, by then with the line said before it.
    const QString title = QStringLiteral("帳票出力準備中 - 堤A");
    const QString doing = QStringLiteral("「堤A」（1/2）の写真台帳を作成しています");
    CancelGate gate;
    std::atomic<bool> seen{false};
    gate.HoldUntil([](const app::ReportRunPoint&) { return true; }, [&seen] { return seen.load(); });
    QString line;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        CSubProgressDlg* progress = progress_watch::VisibleProgress();
        if (!gate.Holding() || !progress || progress->windowTitle() != title)
            return;
        poll.stop();
        line = progress->doingLine()->isVisible() ? progress->doingLine()->text() : QString();
        seen = true;
    });
    poll.start(5);
    EXPECT_EQ(app::RunInBackground(nullptr, gate,
                                   [&](const ReportProgressFactory& make) {
                                       std::unique_ptr<ReportProgress> progress = make();
                                       progress->SetRange(2);
                                       progress->SetDoing(doing);
                                       progress->SetTitle(title);
                                       return progress->Cancelled() ? 1 : 0;
                                   }),
              0);
    EXPECT_TRUE(gate.Held());
    EXPECT_EQ(line, doing);
}

// Steps taken in as one batch move the bar to where the run stands and never past its end: a batch of more
// steps than remain (a run that counts more than it said) leaves the bar full, not where it was.
TEST(SubProgressDlg, ABatchOfStepsMovesTheBarToItsEndAndNoFurther)
{
    const struct
    {
        const char* what;
        int before;  // steps already shown, of ten
        int batch;
        int shown;
    } cases[] = {
        {"a batch short of the end", 4, 5, 9},
        {"the steps that remain", 4, 6, 10},
        {"one step more than remain", 4, 7, 10},
        {"far more than the whole range", 0, 1000, 10},
        {"the largest count", 3, std::numeric_limits<int>::max(), 10},
        {"a batch at the end already", 10, 5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSubProgressDlg dialog;
        dialog.SetSteps(10);
        dialog.AdvanceBy(c.before);
        ASSERT_EQ(dialog.progressBar()->value(), c.before);
        dialog.AdvanceBy(c.batch);
        EXPECT_EQ(dialog.progressBar()->value(), c.shown);
    }
}

// A run on another thread whose steps reach the window in batches: after its last batch, of more steps than
// remain, the window shows a full bar while the run is still open. The run waits at each of its questions
// until the window shows what it has made so far (a bound only a fault reaches).
TEST(SubProgressDlg, ARelayedRunsWindowShowsAFullBarAfterItsLastBatch)
{
    constexpr int kBoundMs = 20000;
    QMainWindow frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // What the run's window shows, read on the window's thread.
    std::atomic<int> shown{-1};
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        if (CSubProgressDlg* progress = progress_watch::VisibleProgress())
            shown = progress->progressBar()->value();
    });
    poll.start(5);
    // The bar the run waits for at each question: four of ten, then all ten.
    const int expected[] = {4, 10};
    std::vector<int> seen;
    struct Gate : app::ReportRunGate
    {
        std::function<void(const app::ReportRunPoint&)> pass;
        void Pass(const app::ReportRunPoint& point, const std::function<bool()>&) override { pass(point); }
    } gate;
    gate.pass = [&](const app::ReportRunPoint& point) {
        const int wanted = expected[std::min(point.asked, 2) - 1];
        QElapsedTimer waited;
        waited.start();
        while (shown != wanted && waited.elapsed() < kBoundMs)
            QThread::msleep(2);
        seen.push_back(shown);
    };
    const int result = app::RunInBackground(&frame, gate, [](const ReportProgressFactory& factory) {
        const std::unique_ptr<ReportProgress> progress = factory();
        progress->SetRange(10);
        for (int step = 0; step < 4; ++step)
            progress->Advance();
        if (progress->Cancelled())
            return 1;
        // Eight more, where six remain.
        for (int step = 0; step < 8; ++step)
            progress->Advance();
        return progress->Cancelled() ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (std::vector<int>{4, 10}));
}

// The captions a progress window had as it showed, and whether one showed once its run had ended.
class ProgressShowings final : public QObject
{
public:
    ProgressShowings() { qApp->installEventFilter(this); }
    ~ProgressShowings() override { qApp->removeEventFilter(this); }
    ProgressShowings(const ProgressShowings&) = delete;
    ProgressShowings& operator=(const ProgressShowings&) = delete;

    QStringList captions;
    std::atomic<int> shown{0};
    bool ended = false;
    bool afterEnd = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<CSubProgressDlg*>(watched)) {
            captions << static_cast<QWidget*>(watched)->windowTitle();
            afterEnd = afterEnd || ended;
            ++shown;
        }
        return false;
    }
};

// A relayed run's window shows already carrying the caption its engine gave, one window for each the engine
// opens; an engine that gives none has the program's caption a turn later. The engine waits until its window
// showed (a bound only a fault reaches); once the run has ended no window shows.
TEST(SubProgressDlg, ARelayedWindowShowsWithItsEnginesCaptionAndNeverAfterItsRun)
{
    constexpr int kBoundMs = 20000;
    struct Case
    {
        const char* what;
        QStringList given;  // the engine's windows in turn, by the caption it gives ("": none)
        QStringList shown;  // the captions they show with
    };
    const Case cases[] = {
        {"a caption", {QStringLiteral("帳票出力準備中")}, {QStringLiteral("帳票出力準備中")}},
        {"no caption", {QString()}, {QStringLiteral("処理中")}},
        {"two windows in turn",
         {QStringLiteral("帳票出力準備中"), QStringLiteral("写真台帳出力中")},
         {QStringLiteral("帳票出力準備中"), QStringLiteral("写真台帳出力中")}},
    };
    QMainWindow frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressShowings showings;
        (void)app::RunInBackground(&frame, app::OpenReportRunGate(), [&](const ReportProgressFactory& make) {
            for (int k = 0; k < c.given.size(); ++k) {
                const std::unique_ptr<ReportProgress> progress = make();
                if (!c.given[k].isEmpty())
                    progress->SetTitle(c.given[k]);
                QElapsedTimer waited;
                waited.start();
                while (showings.shown <= k && waited.elapsed() < kBoundMs)
                    QThread::msleep(2);
            }
            return 0;
        });
        showings.ended = true;
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(showings.captions, c.shown);
        EXPECT_FALSE(showings.afterEnd);
        EXPECT_EQ(progress_watch::VisibleProgress(), nullptr);
    }
}

// Every progress window of the program is made with the caption of its operation: it shows already
// carrying it, its line and its bar laid out, never first under 「処理中」 and then renamed. A scan of the
// sources finds a window made without one; the two makers whose caption comes from the engine's first call
// are allowed, each for its reason.
TEST(SubProgressDlg, EveryProgressWindowIsMadeWithItsOperationsCaption)
{
    const std::map<QString, QString> allowed = {
        {QStringLiteral("src/app/progress/ReportProgressWindow.cpp"),
         QStringLiteral("an engine on the window's thread names its window with its first call, before any "
                        "event is let through")},
        {QStringLiteral("src/app/progress/BackgroundReportRun.cpp"),
         QStringLiteral("the relay shows a window without a caption only when its engine said none for a "
                        "whole turn")},
    };
    // A window made in place, by new or by make_unique, and the arguments it is given up to the first
    // closing bracket.
    const QRegularExpression made(
        QStringLiteral("(?:\\bCSubProgressDlg\\s+\\w+\\s*\\(|new\\s+CSubProgressDlg\\s*\\(|make_unique<"
                       "CSubProgressDlg>\\s*\\()"
                       "([^;]*?)\\)\\s*[;:]"));
    QStringList without;
    int windows = 0;
    for (const source_scan::SourceFile& source : source_scan::SourcesUnder()) {
        if (allowed.count(source.relative) ||
            source.relative.startsWith(QStringLiteral("src/app/progress/SubProgressDlg")))
            continue;
        for (auto found = made.globalMatch(source.text); found.hasNext();) {
            const QRegularExpressionMatch call = found.next();
            ++windows;
            if (!call.captured(1).contains(QStringLiteral("QStringLiteral(")))
                without << QStringLiteral("%1: %2").arg(source.relative, call.captured(0));
        }
    }
    EXPECT_GE(windows, 4);
    EXPECT_TRUE(without.isEmpty()) << without.join(u'\n').toStdString();
    for (const auto& [path, why] : allowed)
        EXPECT_TRUE(QFile::exists(QStringLiteral(KELVOR_SOURCE_DIR "/") + path))
            << path.toStdString() << ": " << why.toStdString();
}
