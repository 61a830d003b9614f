// The site location map workbook and the list workbooks as the frame makes them, off the window's thread: at
// every step of a run the work is on another thread and the window's thread answers while it waits (the
// frame's gate, WindowAnswersGate.h), the workbook holds what a run on the window's thread writes, the
// progress window counts, and a キャンセル keeps the earlier file whole and is told as cancelled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "../progress/ProgressWindowWatch.h"
#include "../progress/WindowAnswersGate.h"
#include "FileBytes.h"
#include "ListExportProject.h"
#include "LocalServers.h"
#include "RecordedOpeners.h"
#include "TempFolder.h"
#include "WorkbookCheck.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/ListExportCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Profile.h"
#include "app/frame/SiteMapCommands.h"
#include "app/progress/ReportProgressWindow.h"
#include "app/progress/SubProgressDlg.h"
#include "app/report/UnnumberedOutput.h"
#include "fe/AppFolders.h"
#include "model/AppSettings.h"
#include "report/LedgerListReport.h"
#include "report/PhotoListReport.h"
#include "report/PhotoSetReport.h"
#include "report/ProjectPhotoSource.h"
#include "report/SiteMapReport.h"

namespace {

using progress_watch::VisibleProgress;

const QString kCancelledText = QStringLiteral("Excel出力がキャンセルされました。");

// For as long as it lives: the highest count a progress window showed, and, when given the frame's gate,
// what it does once the gate holds the run (a 20 ms timer on the window's thread looks): it clicks the
// progress window's キャンセル once, or only counts its looks at the held run's progress window.
class WindowTicks : public QObject
{
public:
    enum class AtHold { Cancel, Look };

    explicit WindowTicks(const CancelGate* gate = nullptr, AtHold atHold = AtHold::Cancel)
    {
        // The count is followed from the moment a progress window shows, not sampled by the timer: a short
        // run may open and close its window between two ticks.
        qApp->installEventFilter(this);
        QObject::connect(&m_timer, &QTimer::timeout, [this, gate, atHold] {
            CSubProgressDlg* progress = VisibleProgress();
            if (!progress || !gate || !gate->Holding())
                return;
            if (atHold == AtHold::Look) {
                ++m_heldLooks;
                return;
            }
            if (m_cancelled)
                return;
            QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
            m_cancelled = true;
        });
        m_timer.start(20);
    }
    ~WindowTicks() override { qApp->removeEventFilter(this); }

    int Counted() const { return m_counted; }
    bool Shown() const { return m_shown; }
    bool Cancelled() const { return m_cancelled; }

    // Asked on the run's thread while the gate holds it after a finished step: whether the progress window
    // has counted, or has been looked at often enough that the relay (on the window's thread, at the same
    // interval as the looks) has had its turns to take the step over. Counted in turns of the window's
    // thread, not in time, so a progress window that never counts fails at once on any machine.
    bool CountedOrHadItsTurns() const { return m_counted > 0 || m_heldLooks >= 10; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* progress = qobject_cast<CSubProgressDlg*>(watched)) {
                m_shown = true;
                QObject::connect(progress->progressBar(), &QProgressBar::valueChanged, this,
                                 [this](int value) { m_counted = std::max(m_counted.load(), value); });
            }
        }
        return false;
    }

private:
    QTimer m_timer;
    std::atomic<int> m_counted{0};  // read on the run's thread too
    std::atomic<int> m_heldLooks{0};
    bool m_shown = false;
    bool m_cancelled = false;
};

// The messages the user was shown, in order.
QStringList Messages(const app::ScriptedPrompts& prompts)
{
    QStringList texts;
    for (const auto& asked : prompts.asked())
        if (asked.kind == "message")
            texts.append(asked.text);
    return texts;
}

// A frame over a project on disk, the files and folders it opens recorded.
struct OutputFrame
{
    void Open(const Project& project)
    {
        ASSERT_TRUE(document.Change(kWholeProject, [&](Project& p) {
                                p = project;
                                return true;
                            }).Ok());
        frame = std::make_unique<CMainFrame>(document, nullptr, gate);
        frame->show();
    }

    TempFolder temp;
    RecordedOpeners openers{temp.path()};  // before the frame, which goes first
    QStringList& opened = openers.opened;
    app::ScriptedPrompts prompts;
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    WindowAnswersGate gate;  // the frame's outputs pass it
    std::unique_ptr<CMainFrame> frame;

    // Every time the last run asked whether it was cancelled (`atLeast` times) it did so off the window's
    // thread, and the window's thread answered while it waited.
    void ExpectTheWindowAnsweredEachStep(int atLeast) const { ::ExpectTheWindowAnsweredEachStep(gate, atLeast); }
};

// 現場位置図出力 as its command runs it, with the frame's photos as the fixture leaves them.
template <typename Fixture>
int SiteMapOutput(Fixture& f)
{
    int written = -1;
    EXPECT_TRUE(f.document.RunCommand([&] { written = app::OutputSiteMaps(*f.frame); }));
    return written;
}

TEST(OutputsKeepWindowLive, ListWorkbooksAreMadeOffTheWindowsThreadAsBeforeAndCancelKeepsTheEarlierFile)
{
    OutputFrame f;
    Project project;
    ASSERT_TRUE(list_export::MakeProject(f.temp.path(), project));
    // Three shaded photos, read whole at the highest photo quality and drawn at their own size, being
    // larger than the workbooks' photo boxes (about 150 x 110 pixels). Where the run works is told by the
    // gate at every step, not by how long a picture takes, so the photos need be no larger than that.
    project.outputOptions.photoQuality = 2;
    for (int id : {1, 2, 3}) {
        QImage photo(600, 400, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient shade(0, 0, 600, 400);
        shade.setColorAt(0, QColor::fromHsv(id * 70, 180, 230));
        shade.setColorAt(1, QColor::fromHsv(id * 70 + 30, 220, 90));
        painter.fillRect(photo.rect(), shade);
        painter.end();
        ASSERT_TRUE(photo.save(project.PhotoFolder() + PhotoFileName(id), "JPEG", 95));
    }
    f.Open(project);
    const std::vector<PhotoRecord> allPhotos = project.photos.photos;
    struct Case
    {
        const char* name;
        std::function<void()> run;  // as the frame starts it
        std::function<std::unique_ptr<ListReportWriter>(const Project&, ReportPhotoSource&)> make;
        // The maps whose photo numbers the list prints: 堤A's photo 5 has none, which is asked about first
        // (answered いいえ, go on).
        std::vector<int> numberedMaps = {};
    };
    const Case cases[] = {
        {"撮影写真リスト", [&] { app::ExportPhotoListExcel(*f.frame, 0); },
         [&](const Project& p, ReportPhotoSource& photos) {
             auto writer = std::make_unique<PhotoListReport>(&p, &photos);
             writer->currentMap = 0;
             writer->viewMode = f.frame->CurrentState().viewMode;
             return writer;
         }},
        {"写真台帳リスト_堤A",
         [&] { app::ExportLedgerListExcel(*f.frame, 0); },
         [](const Project& p, ReportPhotoSource& photos) {
             return std::make_unique<LedgerListReport>(&p, &photos, 0);
         },
         {0}},
        {"撮影写真一式", [&] { app::ExportPhotoSetExcel(*f.frame, allPhotos); },
         [&](const Project& p, ReportPhotoSource& photos) {
             return std::make_unique<PhotoSetReport>(&p, &photos, allPhotos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString numbersAsked = app::UnnumberedOutputQuestion(f.document.GetProject(), c.numberedMaps);
        const QStringList asked = numbersAsked.isEmpty() ? QStringList() : QStringList{numbersAsked};
        // The workbook a run on the window's thread writes.
        const QString before = f.temp.file(QStringLiteral("before"));
        ASSERT_TRUE(QDir().mkpath(before));
        {
            ProjectPhotoSource photos(f.document.GetProject());
            const std::unique_ptr<ListReportWriter> writer = c.make(f.document.GetProject(), photos);
            writer->folder = before;
            writer->fileName = QString::fromUtf8(c.name);
            writer->SetProgressFactory(app::MakeReportProgressFactory(f.frame.get()));
            ASSERT_EQ(writer->WriteBook(), kListWritten);
        }
        const QJsonObject expected = workbook_check::PartDigests(before + '/' + c.name + ".xlsx");
        ASSERT_GE(workbook_check::PictureCount(expected), 3);

        const QString out = f.temp.file(QString::fromUtf8(c.name));
        ASSERT_TRUE(QDir().mkpath(out));
        const QString target = out + '/' + c.name + ".xlsx";
        f.prompts.clear();
        f.opened.clear();
        f.prompts.QueueFiles({target});
        // The run is held where it first asks after a finished step until the progress window has shown
        // the count, so that however fast the run is the window has it to show.
        int counted = 0;
        f.gate.Recount();
        {
            const WindowTicks ticks(&f.gate, WindowTicks::AtHold::Look);
            f.gate.HoldUntil([](const app::ReportRunPoint& point) { return point.stepsDone >= 1; },
                             [&ticks] { return ticks.CountedOrHadItsTurns(); });
            c.run();
            counted = ticks.Counted();
        }
        EXPECT_TRUE(f.gate.Held()) << "the run asks whether it was cancelled after its first step";
        // A step for each of the three photos at least.
        f.ExpectTheWindowAnsweredEachStep(3);
        EXPECT_GT(counted, 0) << "the progress window counts the rows written";
        EXPECT_EQ(Messages(f.prompts), asked);
        EXPECT_EQ(f.opened, QStringList({target}));
        EXPECT_EQ(workbook_check::PartDigests(target), expected);
        EXPECT_FALSE(f.document.IsBusy());

        // キャンセル as the progress window shows, the run held where it first asks until the キャンセル has
        // reached it: the workbook written before stays byte for byte.
        WriteAll(target, "earlier");
        f.prompts.clear();
        f.prompts.QueueFiles({target});
        f.opened.clear();
        f.gate.Recount();
        f.gate.HoldAtFirstAsking();
        {
            const WindowTicks ticks(&f.gate);
            c.run();
            EXPECT_TRUE(ticks.Cancelled());
        }
        EXPECT_TRUE(f.gate.CancelReachedTheHeldRun());
        f.ExpectTheWindowAnsweredEachStep(1);
        EXPECT_EQ(Messages(f.prompts), asked + QStringList({kCancelledText}));
        EXPECT_EQ(ReadAll(target), "earlier");
        EXPECT_TRUE(f.opened.isEmpty());
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList({QString::fromUtf8(c.name) + ".xlsx"}));
        EXPECT_FALSE(f.document.IsBusy());
    }
}

TEST(OutputsKeepWindowLive, TheSiteMapWorkbookIsMadeOffTheWindowsThreadAsBeforeAndCancelKeepsTheEarlierBook)
{
    OutputFrame f;
    // Every tile comes at once from a local server; the cache folder is the writable folder's.
    TempFolder scripts;
    const std::unique_ptr<localserver::Server> tiles = localserver::StartMisbehavingServer(
        scripts.path(), localserver::SolidPng(qRgb(210, 230, 200)), scripts.file(QStringLiteral("requests.log")));
    ASSERT_TRUE(tiles && tiles->IsUp());
    const QString site = QStringLiteral("\"%1\", \"/ok\", \".png\", 2, 18, false }\r\n").arg(tiles->BaseUrl());
    ASSERT_TRUE(localserver::WriteFile(f.temp.file(QStringLiteral("TileSiteList.txt")),
                                       (QStringLiteral("{ \"標準T\", ") + site + QStringLiteral("{ \"淡色T\", ") + site +
                                        QStringLiteral("{ \"写真T\", ") + site)
                                           .toUtf8()));
    // A web map with its outline and callout, inside a site map at zoom 14.
    Project project;
    ASSERT_EQ(project.CreateNew(QStringLiteral("現場"), f.temp.path()), kProjectOk);
    ASSERT_TRUE(project.maps.AddWebMap(LocationMap::kWebStandard, Rect2(136.78, 37.61, 136.80, 37.63), 16, false));
    project.maps.maps.back().name = QStringLiteral("工区A");
    ASSERT_TRUE(project.AddSiteMap(LocationMap::kWebPale, Rect2(136.76, 37.60, 136.82, 37.64), 14));
    f.Open(project);
    const QString kAskText = QStringLiteral("現場位置図の出力を行いますか?");

    // The workbook a run on the window's thread writes (the tiles it fetches stay in the cache).
    const QString before = f.temp.file(QStringLiteral("before"));
    ASSERT_TRUE(QDir().mkpath(before));
    {
        const Project copy(f.document.GetProject());
        SiteMapReport report(nullptr, &copy);
        report.folder = before + '/';
        report.fileName = QStringLiteral("現場位置図");
        report.SetProgressFactory(app::MakeReportProgressFactory(f.frame.get()));
        ASSERT_TRUE(report.WriteSiteMapBook()) << report.errorText.toStdString();
    }
    const QJsonObject expected = workbook_check::PartDigests(before + QStringLiteral("/現場位置図.xlsx"));
    ASSERT_EQ(workbook_check::PictureCount(expected), 1);

    const QString folder = f.document.GetProject().DatedExcelFolder();
    const QString book = folder + QStringLiteral("現場位置図.xlsx");
    f.prompts.QueueAnswer(app::PromptAnswer::Yes);
    f.gate.Recount();
    {
        const WindowTicks ticks;
        EXPECT_EQ(SiteMapOutput(f), 1);
        // The one sheet's step may end as the window closes, so only the window's showing is sure.
        EXPECT_TRUE(ticks.Shown()) << "the progress window shows during the run";
    }
    // The run asks once the site map's sheet is drawn.
    f.ExpectTheWindowAnsweredEachStep(1);
    EXPECT_EQ(Messages(f.prompts), QStringList({kAskText}));
    EXPECT_EQ(f.opened, QStringList({folder}));
    EXPECT_EQ(workbook_check::PartDigests(book), expected);
    EXPECT_FALSE(f.frame->IsBusy());
    EXPECT_FALSE(f.document.IsBusy());

    // キャンセル while the progress window shows, the run held where it asks until the キャンセル has reached
    // it: the earlier workbook stays byte for byte.
    WriteAll(book, "old book");
    f.prompts.clear();
    f.opened.clear();
    f.prompts.QueueAnswer(app::PromptAnswer::Yes);
    f.gate.Recount();
    f.gate.HoldAtFirstAsking();
    {
        const WindowTicks ticks(&f.gate);
        EXPECT_EQ(SiteMapOutput(f), 0);
        EXPECT_TRUE(ticks.Cancelled());
    }
    EXPECT_TRUE(f.gate.CancelReachedTheHeldRun());
    f.ExpectTheWindowAnsweredEachStep(1);
    EXPECT_EQ(Messages(f.prompts), QStringList({kAskText, kCancelledText}));
    EXPECT_EQ(ReadAll(book), "old book");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("現場位置図.xlsx")}));
    EXPECT_TRUE(f.opened.isEmpty());
    EXPECT_FALSE(f.frame->IsBusy());
}

}  // namespace
