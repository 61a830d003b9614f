// The work-flow pane: the accordion's geometry, which steps a project allows, what a header or a step
// sends to the frame, and the pane inside the frame while it is busy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "../frame/PhotoFrameFixture.h"
#include "app/controls/ExpButton.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Profile.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PaneHost.h"
#include "app/panes/PaneVarious.h"
#include "model/AppSettings.h"

namespace {

const QString kNew = QStringLiteral("新規作成 （保存フォルダ作成）");

// The frame as the flow pane reaches it: the messages sent and the commands run.
struct RecordingHost final : app::PaneHost
{
    qintptr SendMessage(int message, qintptr, qintptr) override
    {
        sent.push_back(message);
        return 1;
    }
    void RunCommand(int command) override { commands.push_back(command); }
    void RunHandler(int) override {}
    app::UiState State() const override { return {}; }
    bool LedgerShows() const override { return false; }
    void HideModelessDialogs() override {}
    void CommitLedger() override {}
    void ExportPhotoList(QWidget*) override {}
    void ExportPhotoSet(const PhotoList&, QWidget*) override {}
    int PhotoPaneWidthLimit() const override { return QWIDGETSIZE_MAX; }

    std::vector<int> sent;
    std::vector<int> commands;
};

struct Pane
{
    RecordingHost host;
    app::CPaneFlowDlg pane{host};
    std::vector<int>& sent = host.sent;
    std::vector<int>& commands = host.commands;

    Pane()
    {
        pane.resize(260, 600);
        pane.show();
    }
};

// Adds a web map to the frame's project through the document.
bool AddWebMap(PhotoFrame& f)
{
    return f.document
        .Change(ProjectChange::Maps,
                [](Project& project) {
                    return project.maps.AddWebMap(2, Rect2(139.8, 35.98, 139.9, 36.02), 15, false);
                })
        .Ok();
}

}  // namespace

TEST(FlowPane, TheCurrentStageSitsBetweenTheHeadersAboveAndBelowIt)
{
    Pane p;
    p.pane.SelectStage(2);
    EXPECT_EQ(p.pane.Header(0)->geometry().top(), 0);
    EXPECT_EQ(p.pane.Header(1)->geometry().top(), 30);
    EXPECT_EQ(p.pane.Header(2)->geometry().top(), 60);
    EXPECT_EQ(p.pane.Header(3)->geometry().top(), 570);
    EXPECT_EQ(p.pane.Host()->geometry().top(), 90);
    EXPECT_EQ(p.pane.Host()->geometry().bottom() + 1, 570);
    EXPECT_TRUE(p.pane.Header(2)->checked);
    EXPECT_FALSE(p.pane.Header(0)->checked);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p.pane.Stage(k)->isVisible(), k == 2) << k;

    // The first stage: every later header at the bottom.
    p.pane.SelectStage(0);
    EXPECT_EQ(p.pane.Header(1)->geometry().top(), 600 - 3 * 30);
    EXPECT_EQ(p.pane.Host()->geometry().top(), 30);
    EXPECT_EQ(p.pane.Host()->geometry().bottom() + 1, 600 - 3 * 30);
}

TEST(FlowPane, StepsFollowTheProjectAndTheOpenDialogs)
{
    struct Case
    {
        const char* what;
        app::UiState state;
        std::vector<std::pair<QString, bool>> steps;
        bool paneEnabled;
    };
    app::UiState none;
    app::UiState photosOnly;
    photosOnly.project = true;
    photosOnly.photoCount = 3;
    app::UiState mapsOnly;
    mapsOnly.project = true;
    mapsOnly.mapCount = 1;
    app::UiState ledger = mapsOnly;
    ledger.ledgerDialogVisible = true;
    app::UiState siteMap = mapsOnly;
    siteMap.siteMapDialogVisible = true;
    const Case cases[] = {
        {"no project", none,
         {{kNew, true}, {"写真取込", false}, {"現場位置図", false}, {"写真位置図作成", false},
          {"ため池劣化状況評価調査表", false}, {"写真位置図 / 写真台帳 出力", false}},
         true},
        {"photos, no map", photosOnly,
         {{"写真取込", true}, {"写真位置図 / 写真台帳 出力", true}, {"現場位置図出力", true},
          {"写真位置 CAD / シェープ 出力", false}, {"写真台帳", false}, {"写真位置図名称・属性", false}},
         true},
        {"a map, no photo", mapsOnly,
         {{"写真台帳", true}, {"写真位置図名称・属性", true}, {"写真位置 CAD / シェープ 出力", true},
          {"現場位置図出力", false}, {"写真位置図 / 写真台帳 出力", false}},
         true},
        {"ledger shown", ledger, {}, false},
        {"site maps shown", siteMap, {}, false},
    };
    for (const Case& c : cases) {
        Pane p;
        p.pane.UpdateButtons(c.state);
        EXPECT_EQ(p.pane.isEnabled(), c.paneEnabled) << c.what;
        for (const auto& [text, enabled] : c.steps) {
            ASSERT_NE(p.pane.Step(text), nullptr) << text.toStdString();
            EXPECT_EQ(p.pane.Step(text)->isEnabled(), enabled) << c.what << ": " << text.toStdString();
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(p.pane.Header(k)->isEnabled(), c.paneEnabled) << c.what;
    }
}

TEST(FlowPane, HeadersSendTheirMessagesAndStepsRunTheirCommands)
{
    Pane p;
    QTest::mouseClick(p.pane.Header(0), Qt::LeftButton);  // the current stage: nothing
    EXPECT_TRUE(p.sent.empty());
    QTest::mouseClick(p.pane.Header(2), Qt::LeftButton);
    EXPECT_EQ(p.sent, std::vector<int>({app::kMsgFlowStageOutput}));
    EXPECT_EQ(p.pane.CurrentStage(), 2);
    QTest::mouseClick(p.pane.Header(3), Qt::LeftButton);
    EXPECT_EQ(p.sent.back(), app::kMsgFlowStageArrange);
    EXPECT_EQ(p.pane.CurrentStage(), 3);

    app::UiState open;
    open.project = true;
    open.mapCount = 1;
    open.photoCount = 1;
    p.pane.UpdateButtons(open);
    p.sent.clear();
    p.pane.SelectStage(2);
    QTest::mouseClick(p.pane.Step("写真位置図 / 写真台帳 出力"), Qt::LeftButton);
    QTest::mouseClick(p.pane.Step("現場位置図出力"), Qt::LeftButton);
    QTest::mouseClick(p.pane.Step("写真位置 CAD / シェープ 出力"), Qt::LeftButton);
    // The outputs are commands of the menus' rule table, never messages of their own.
    EXPECT_TRUE(p.sent.empty());
    EXPECT_EQ(p.commands,
              std::vector<int>({app::kCmdOutputReportStep, app::kCmdOutputSiteMaps, app::kCmdOutputPhotoPositions}));
    // The last step clicked is the checked one of its stage.
    EXPECT_TRUE(p.pane.Step("写真位置 CAD / シェープ 出力")->checked);
    EXPECT_FALSE(p.pane.Step("写真位置図 / 写真台帳 出力")->checked);

    p.commands.clear();
    p.pane.SelectStage(0);
    QTest::mouseClick(p.pane.Step("写真取込"), Qt::LeftButton);
    QTest::mouseClick(p.pane.Step(kNew), Qt::LeftButton);
    p.pane.SelectStage(1);
    QTest::mouseClick(p.pane.Step("写真位置図作成"), Qt::LeftButton);
    EXPECT_EQ(p.commands, std::vector<int>({app::kCmdImportPhotos, app::kCmdFileNew, app::kCmdAddLocationMap}));
    // The steps that open a dialog of a part still send its message.
    QTest::mouseClick(p.pane.Step("写真台帳"), Qt::LeftButton);
    EXPECT_EQ(p.sent, std::vector<int>({app::kMsgOpenLedgerDlg}));
}

TEST(FlowPane, InTheFrameEveryStepIsOffWhileBusyAndTheStageFollowsTheFrame)
{
    QFile::remove(app::ProfilePath());
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CMainFrame frame(document);
    auto* various = qobject_cast<app::CPaneVarious*>(frame.FlowPane()->widget());
    ASSERT_NE(various, nullptr);
    app::CPaneFlowDlg* flow = various->Flow();
    frame.UpdateCommandStates();
    EXPECT_TRUE(flow->Step(kNew)->isEnabled());
    EXPECT_FALSE(flow->Step("写真取込")->isEnabled());

    // A new project in the middle of a long command would take the project away from under it.
    frame.LockUI(true);
    EXPECT_FALSE(flow->Step(kNew)->isEnabled());
    frame.LockUI(false);
    EXPECT_TRUE(flow->Step(kNew)->isEnabled());

    frame.SendAppMessage(app::kMsgFlowStageLocmap);
    EXPECT_EQ(flow->CurrentStage(), 1);
    frame.ResetFlowStage();
    EXPECT_EQ(flow->CurrentStage(), 0);
    EXPECT_EQ(app::CPaneVarious::FlowHeight(144), 495);
}

// A step and the menu item of the same command are enabled by one rule: in every state of the project they
// are on and off together.
TEST(FlowPane, InTheFrameAStepIsEnabledExactlyWhenItsMenuItemIs)
{
    const std::pair<QString, int> twins[] = {
        {kNew, app::kCmdFileNew},
        {QStringLiteral("写真取込"), app::kCmdImportPhotos},
        {QStringLiteral("写真位置図作成"), app::kCmdAddLocationMap},
    };
    const auto expectTwinsAgree = [&twins](CMainFrame& frame, const char* what) {
        frame.UpdateCommandStates();
        auto* various = qobject_cast<app::CPaneVarious*>(frame.FlowPane()->widget());
        ASSERT_NE(various, nullptr);
        for (const auto& [text, command] : twins) {
            const app::CExpButton* step = various->Flow()->Step(text);
            ASSERT_NE(step, nullptr) << text.toStdString();
            EXPECT_EQ(step->isEnabled(), frame.Action(command)->isEnabled())
                << what << ": " << text.toStdString();
        }
    };
    {
        QFile::remove(app::ProfilePath());
        AppSettings documentSettings = AppSettings::Defaults();
        CTavrelDoc document{documentSettings};
        CMainFrame frame(document);
        expectTwinsAgree(frame, "no project");
    }
    const struct
    {
        const char* what;
        int photos;
        bool map;
    } states[] = {
        {"an empty project", 0, false},
        {"photos, no map", 2, false},
        {"a map, no photo", 0, true},
        {"photos and a map", 2, true},
    };
    for (const auto& state : states) {
        PhotoFrame f(state.photos);
        if (state.map) {
            ASSERT_TRUE(AddWebMap(f));
        }
        expectTwinsAgree(*f.frame, state.what);
    }
}

// 写真位置図 / 写真台帳 出力 by its two rules, in the four states of maps and photos: the menu item, its
// toolbar button and Ctrl+P need a location map; the work-flow step needs a photo, and with photos and no
// map its click says why nothing is written. Each is used as a user does; an enabled one answers (the
// output dialog opens, or the message), a greyed one does nothing.
TEST(FlowPane, InTheFrameTheOutputMenuNeedsAMapAndTheOutputStepAPhoto)
{
    const struct
    {
        const char* what;
        int photos;
        bool map;
        bool menu;
        bool step;
    } states[] = {
        {"photos, no map", 2, false, false, true},
        {"a map, no photo", 0, true, true, false},
        {"photos and a map", 2, true, true, true},
        {"neither", 0, false, false, false},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        PhotoFrame f(state.photos);
        if (state.map) {
            ASSERT_TRUE(AddWebMap(f));
        }
        f.frame->show();
        f.frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.frame.get()));
        f.frame->UpdateCommandStates();
        auto* various = qobject_cast<app::CPaneVarious*>(f.frame->FlowPane()->widget());
        ASSERT_NE(various, nullptr);
        app::CPaneFlowDlg* flow = various->Flow();
        QTest::mouseClick(flow->Header(2), Qt::LeftButton);
        app::CExpButton* step = flow->Step("写真位置図 / 写真台帳 出力");
        ASSERT_TRUE(step->isVisible());
        QToolBar* toolbar = f.frame->findChild<QToolBar*>();
        ASSERT_NE(toolbar, nullptr);
        QWidget* button = toolbar->widgetForAction(f.frame->Action(app::kCmdOutputReport));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(f.frame->Action(app::kCmdOutputReport)->isEnabled(), state.menu);
        EXPECT_EQ(button->isEnabled(), state.menu);
        EXPECT_EQ(step->isEnabled(), state.step);

        // What a use of it shows: the output dialog's title (closed unaccepted) or the message asked.
        const auto answer = [&f](const std::function<void()>& use) {
            QStringList shown;
            QTimer closer;
            closer.setInterval(20);
            QObject::connect(&closer, &QTimer::timeout, [&shown] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    shown << dialog->windowTitle();
                    dialog->done(QDialog::Rejected);
                }
            });
            closer.start();
            f.prompts.clear();
            use();
            closer.stop();
            for (const auto& asked : f.prompts.asked())
                shown << asked.text;
            return shown;
        };
        const QStringList nothing;
        const QStringList outputDialog = {QStringLiteral("写真位置図 / 写真台帳 出力")};
        const QStringList nothingToWrite = {QStringLiteral("出力できるものがありません。")};
        EXPECT_EQ(answer([&] { QTest::mouseClick(button, Qt::LeftButton); }), state.menu ? outputDialog : nothing)
            << "toolbar";
        EXPECT_EQ(answer([&] {
                      // The frame takes the keys again once the output dialog of the click before has gone.
                      f.frame->activateWindow();
                      (void)QTest::qWaitForWindowActive(f.frame.get());
                      QTest::keyClick(f.frame.get(), Qt::Key_P, Qt::ControlModifier);
                      QTest::keyRelease(f.frame.get(), Qt::Key_Control);  // lets go of Ctrl for the next click
                  }),
                  state.menu ? outputDialog : nothing)
            << "Ctrl+P";
        const QStringList stepAnswer = !state.step ? nothing : state.map ? outputDialog : nothingToWrite;
        EXPECT_EQ(answer([&] {
                      // The states gathered on the turn after the output dialog of the key before.
                      f.frame->UpdateCommandStates();
                      QTest::mouseClick(step, Qt::LeftButton);
                  }),
                  stepAnswer)
            << "step";
    }
}

// Enabled means it answers: in a project with photos and a location map every step is enabled, and a click
// on it asks something (a message or a file dialog), opens a dialog, or shows a window.
TEST(FlowPane, InTheFrameEveryEnabledStepAnswersItsClick)
{
    PhotoFrame f(2);
    const auto addCurrentMap = [](Project& project) {
        return project.maps.AddWebMap(2, Rect2(139.8, 35.98, 139.9, 36.02), 15, false) &&
               project.maps.MakeCurrent(0);
    };
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps | ProjectChange::CurrentMap, addCurrentMap).Ok());
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    auto* various = qobject_cast<app::CPaneVarious*>(f.frame->FlowPane()->widget());
    ASSERT_NE(various, nullptr);
    app::CPaneFlowDlg* flow = various->Flow();
    const auto shownWindows = [] {
        QSet<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shown.insert(window);
        return shown;
    };
    const QString steps[] = {kNew,
                             QStringLiteral("写真取込"),
                             QStringLiteral("現場位置図"),
                             QStringLiteral("写真位置図作成"),
                             QStringLiteral("写真位置図名称・属性"),
                             QStringLiteral("写真台帳"),
                             QStringLiteral("現場位置図出力"),
                             QStringLiteral("写真位置図 / 写真台帳 出力"),
                             QStringLiteral("写真位置 CAD / シェープ 出力"),
                             QStringLiteral("ため池劣化状況評価調査表")};
    for (const QString& text : steps) {
        SCOPED_TRACE(text.toStdString());
        app::CExpButton* step = flow->Step(text);
        ASSERT_NE(step, nullptr);
        for (int stage = 0; stage < app::CPaneFlowDlg::kStageCount; ++stage)
            if (flow->Stage(stage)->isAncestorOf(step) && flow->CurrentStage() != stage)
                QTest::mouseClick(flow->Header(stage), Qt::LeftButton);
        f.frame->UpdateCommandStates();
        ASSERT_TRUE(step->isVisible());
        ASSERT_TRUE(step->isEnabled());

        const QSet<QWidget*> before = shownWindows();
        f.prompts.clear();
        // A dialog the step opens with its own event loop is noted and closed unaccepted.
        QStringList dialogs;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs << dialog->windowTitle();
                dialog->done(QDialog::Rejected);  // also a dialog that ignores Escape
            }
        });
        closer.start();
        QTest::mouseClick(step, Qt::LeftButton);
        closer.stop();
        const QSet<QWidget*> opened = shownWindows() - before;
        EXPECT_TRUE(!f.prompts.asked().empty() || !dialogs.isEmpty() || !opened.isEmpty())
            << "the click did nothing a user could see";
        // The windows it showed (the site-map dialog, the ledger) step aside for the next step.
        f.frame->HideModelessDialogs();
        for (QWidget* window : opened)
            window->hide();
        QCoreApplication::processEvents();
    }
}
