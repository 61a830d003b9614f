// キャンセル pressed as a pointer does at any moment of an output's run, the run not held: as the progress
// window shows and after each of several counts of finished steps, the last one while the workbook is being
// written. Every output with a progress window is walked, each started as the user starts it: the photo set
// from the thumbnail wall's Excel出力 (its pictures made on several threads), the photo list, the ledger list,
// the site location map and the location map report. Each cancelled run says so and leaves the earlier
// files byte for byte. The moments are counts the window shows, never times, so the verdicts do not depend
// on the machine's speed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../FlowSteps.h"
#include "../progress/CancelGate.h"
#include "FileBytes.h"
#include "ListExportProject.h"
#include "LocalServers.h"
#include "RecordedOpeners.h"
#include "RsBookProject.h"
#include "TempFolder.h"
#include "WallExport.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/ListExportCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Profile.h"
#include "app/frame/ReservoirCommands.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/progress/SubProgressDlg.h"
#include "app/report/LocationMapReportRun.h"
#include "app/reservoir/OutputRsBookDlg.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "fe/AppFolders.h"
#include "model/AppSettings.h"

namespace {

const QString kCancelledText = QStringLiteral("Excel出力がキャンセルされました。");

// Presses the キャンセル of a run's progress window with the pointer the moment the window shows `tick`
// finished steps (0: the moment it shows), on the window's thread as the window takes the count in. Also
// notes the highest count any progress window showed.
class CancelAtStep : public QObject
{
public:
    // A negative tick presses nothing: the run goes to its end.
    explicit CancelAtStep(int tick) : m_tick(tick) { qApp->installEventFilter(this); }
    ~CancelAtStep() override { qApp->removeEventFilter(this); }
    CancelAtStep(const CancelAtStep&) = delete;
    CancelAtStep& operator=(const CancelAtStep&) = delete;

    bool Pressed() const { return m_pressed; }
    // Whether the キャンセル could be pressed then (it is greyed only while a file replaces the earlier one).
    bool PressedEnabled() const { return m_pressedEnabled; }
    int MostShown() const { return m_most; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* progress = event->type() == QEvent::Show ? qobject_cast<CSubProgressDlg*>(watched) : nullptr;
        if (!progress)
            return false;
        QObject::connect(progress->progressBar(), &QProgressBar::valueChanged, this, [this, progress](int value) {
            m_most = std::max(m_most, value);
            if (m_tick > 0 && value >= m_tick)
                Press(*progress);
        });
        if (m_tick == 0)
            Press(*progress);
        return false;
    }

private:
    void Press(CSubProgressDlg& progress)
    {
        if (m_pressed)
            return;
        m_pressed = true;
        QPushButton* cancel = progress.cancelButton();
        m_pressedEnabled = cancel->isEnabled();
        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    }

    const int m_tick;
    bool m_pressed = false;
    bool m_pressedEnabled = false;
    int m_most = 0;
};

// The files of a folder with their bytes.
std::map<QString, QByteArray> FolderFiles(const QString& folder)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = ReadAll(folder + '/' + name);
    return files;
}

// Runs the output to its end once, to learn its files and its steps; then, for each of several moments,
// puts earlier files in their place, runs it with キャンセル pressed at that moment, and expects the cancel
// told and every earlier file byte for byte.
void ExpectEveryStepCancels(app::ScriptedPrompts& prompts, QStringList& opened, const CTavrelDoc& document,
                            const QString& folder, const std::function<void()>& run)
{
    const auto messages = [&] {
        QStringList texts;
        for (const auto& asked : prompts.asked())
            if (asked.kind == "message")
                texts.append(asked.text);
        return texts;
    };
    for (const auto& [name, bytes] : FolderFiles(folder))
        ASSERT_TRUE(QFile::remove(folder + '/' + name));
    prompts.clear();
    int steps = 0;
    {
        const CancelAtStep none(-1);
        run();
        steps = none.MostShown();
    }
    // What the run asks before it starts (the site map's question) is asked again.
    const QStringList asked = messages();
    const std::map<QString, QByteArray> written = FolderFiles(folder);
    ASSERT_FALSE(written.empty());
    ASSERT_GT(steps, 0);

    // キャンセル as the window shows, after one step, half of them, all but one, and all of them (the
    // workbook then being written).
    std::vector<int> ticks = {0, 1, steps / 2, steps - 1, steps};
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    for (const int tick : ticks) {
        SCOPED_TRACE(tick);
        std::map<QString, QByteArray> earlier;
        for (const auto& [name, bytes] : written) {
            earlier[name] = "earlier " + name.toUtf8();
            WriteAll(folder + '/' + name, earlier[name]);
        }
        prompts.clear();
        opened.clear();
        {
            const CancelAtStep cancel(tick);
            run();
            ASSERT_TRUE(cancel.Pressed());
            EXPECT_TRUE(cancel.PressedEnabled());
        }
        QStringList told = messages();
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.takeLast(), kCancelledText);
        for (const QString& message : told)
            EXPECT_TRUE(asked.contains(message)) << message.toStdString();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(FolderFiles(folder) == earlier);
        EXPECT_FALSE(document.IsBusy());
    }
}

// A frame over the list workbooks' project with a site location map over its web tiles served at once by a
// local server. The frame's gate holds nothing. The photos keep the fixture's small size: the moments are
// counts the window shows, and the window's thread answers the run's last question before the file is put
// in place, so no moment needs the workers slowed by large pictures.
struct CancelFrame
{
    TempFolder temp;
    TempFolder scripts;
    RecordedOpeners openers{temp.path()};  // before the frame, which goes first
    QStringList& opened = openers.opened;
    app::ScriptedPrompts prompts;
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CancelGate gate;  // never armed: the runs go at their own pace
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<localserver::Server> tiles;
};

// The outputs walked, each in a process of its own: each walk runs its output six times over.
enum class OutputKind
{
    PhotoSetFromTheWall,
    PhotoList,
    LedgerList,
    SiteMap,
    LocationMapReport,
};

class EachOutputCancel : public testing::TestWithParam<OutputKind>
{
};

TEST_P(EachOutputCancel, KeepsTheEarlierFilesWhenItsCancelIsPressedAtAnyStep)
{
    CancelFrame f;
    f.tiles = localserver::StartMisbehavingServer(f.scripts.path(), localserver::SolidPng(qRgb(210, 230, 200)),
                                                  f.scripts.file(QStringLiteral("requests.log")));
    ASSERT_TRUE(f.tiles && f.tiles->IsUp());
    const QString site = QStringLiteral("\"%1\", \"/ok\", \".png\", 2, 18, false }\r\n").arg(f.tiles->BaseUrl());
    ASSERT_TRUE(localserver::WriteFile(f.temp.file(QStringLiteral("TileSiteList.txt")),
                                       (QStringLiteral("{ \"標準T\", ") + site + QStringLiteral("{ \"淡色T\", ") + site +
                                        QStringLiteral("{ \"写真T\", ") + site)
                                           .toUtf8()));
    Project project;
    ASSERT_TRUE(list_export::MakeProject(f.temp.path(), project));
    project.outputOptions.photoQuality = 2;
    // The report covers the registered map with its ledger and photo list, one workbook.
    project.outputOptions.outputMapSheets = 0;
    project.maps.maps[0].outputFlag = 1;
    project.maps.maps[1].outputFlag = 0;
    ASSERT_TRUE(project.AddSiteMap(LocationMap::kWebPale, Rect2(139.0, 35.0, 139.05, 35.03), 14));
    ASSERT_TRUE(f.document.Change(kWholeProject, [&](Project& p) {
                            p = project;
                            return true;
                        }).Ok());
    f.frame = std::make_unique<CMainFrame>(f.document, nullptr, f.gate);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));

    const QString out = f.temp.file(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString excel = f.document.GetProject().DatedExcelFolder();
    const std::vector<PhotoRecord> allPhotos = project.photos.photos;
    const auto listExport = [&](const QString& name, const std::function<void()>& start) {
        return [&f, &out, name, start] {
            f.prompts.QueueFiles({out + '/' + name + ".xlsx"});
            start();
        };
    };
    struct Output
    {
        const char* name;
        QString folder;                // where its files go
        std::function<void()> run;     // as the user starts it
    };
    const Output outputs[] = {
        {"撮影写真一式 from the wall", out,
         [&] {
             f.prompts.QueueFiles({out + QStringLiteral("/撮影写真一式.xlsx")});
             EXPECT_TRUE(wall_export::ExportEveryPhoto(*f.frame));
         }},
        {"撮影写真リスト", out,
         listExport(QStringLiteral("撮影写真リスト"), [&] { app::ExportPhotoListExcel(*f.frame, 0); })},
        {"写真台帳リスト", out,
         listExport(QStringLiteral("写真台帳リスト"), [&] { app::ExportLedgerListExcel(*f.frame, 0); })},
        {"現場位置図", excel,
         [&] {
             f.prompts.QueueAnswer(app::PromptAnswer::Yes);
             (void)ClickFlowStep(*f.frame, QStringLiteral("現場位置図出力"));
         }},
        {"写真位置図・写真台帳", excel,
         [&] { (void)app::OutputLocationMapReport(f.document, f.frame.get(), f.gate); }},
    };
    const Output& output = outputs[int(GetParam())];
    SCOPED_TRACE(output.name);
    ExpectEveryStepCancels(f.prompts, f.opened, f.document, output.folder, output.run);
}

std::string OutputNameOf(const testing::TestParamInfo<OutputKind>& info)
{
    static const char* const kNames[] = {"PhotoSetFromTheWall", "PhotoList", "LedgerList", "SiteMap",
                                         "LocationMapReport"};
    return kNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Outputs, EachOutputCancel,
                         testing::Values(OutputKind::PhotoSetFromTheWall, OutputKind::PhotoList,
                                         OutputKind::LedgerList, OutputKind::SiteMap,
                                         OutputKind::LocationMapReport),
                         OutputNameOf);

// The survey book is made on the window's thread, its progress window taking the キャンセル between steps.
TEST(CancelAtAnyStep, TheSurveyBookKeepsTheEarlierBookWhenItsCancelIsPressedAtAnyStep)
{
    CancelFrame f;
    Project project;
    ASSERT_TRUE(rsbook_project::MakeProject(f.temp.path(), project));
    project.maps.maps[0].reservoir.includeInBook = 0;  // the bank's book alone
    ASSERT_TRUE(f.document.Change(kWholeProject, [&](Project& p) {
                            p = project;
                            return true;
                        }).Ok());
    f.frame = std::make_unique<CMainFrame>(f.document, nullptr, f.gate);
    const QString excel = f.document.GetProject().DatedExcelFolder();
    ASSERT_TRUE(QDir().mkpath(excel));
    ExpectEveryStepCancels(f.prompts, f.opened, f.document, excel, [&] {
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<app::COutputRsBookDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            pressed = true;
            QTest::mouseClick(dialog->ExcelButton(), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });
        app::OutputSurveyBooks(f.document, *f.frame, f.frame.get());
        EXPECT_TRUE(pressed);
    });
}

}  // namespace
