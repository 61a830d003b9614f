// What the frame shows besides its commands: the toolbar's pictures and attribution, the version dialog,
// the order of the pane controls in the busy state, and the command line read at start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "../RecordingView.h"
#include "app/FolderOpener.h"
#include "app/controls/ExpButton.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/AboutDlg.h"
#include "app/frame/CommandLine.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MenuTable.h"
#include "app/frame/Profile.h"
#include "app/panes/PaneFlowDlg.h"
#include "fe/AppFolders.h"
#include "model/AppSettings.h"

// Draws each toolbar icon at 16×15 and hashes its raw bytes into a set: buttons whose pictures are
// pixel-for-pixel equal collapse into one entry, so the set falls short of the 18 buttons. Then it
// checks the attribution action's visibility as the recorded view reports each display mode.
TEST(FrameLook, EveryToolbarButtonHasItsOwnPictureAndTheAttributionFollowsTheMap)
{
    // Removes the saved profile file, so the frame is built without whatever an earlier run stored
    // there.
    QFile::remove(app::ProfilePath());
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CMainFrame frame(document);
    auto* toolbar = frame.findChild<QToolBar*>(QStringLiteral("MainToolbar"));
    ASSERT_NE(toolbar, nullptr);
    int buttons = 0;
    QSet<qint64> pictures;
    for (int id : app::MainToolbar()) {
        // Entries of 0 are skipped. They count as neither a button nor a picture.
        if (id == 0)
            continue;
        ++buttons;
        const QIcon icon = frame.Action(id)->icon();
        ASSERT_FALSE(icon.isNull()) << id;
        const QImage picture = icon.pixmap(QSize(16, 15)).toImage();
        pictures.insert(qint64(qHashBits(picture.constBits(), size_t(picture.sizeInBytes()))));
    }
    EXPECT_EQ(buttons, 18);
    EXPECT_EQ(pictures.size(), 18);  // no two buttons look alike

    QAction* attribution = frame.findChild<QAction*>(QStringLiteral("cmd%1").arg(app::kCmdAttribution));
    ASSERT_NE(attribution, nullptr);
    DisplayMode mode = DisplayMode::Overview;
    // The frame reads the view's mode through this lambda. Changing mode and then calling
    // UpdateCommandStates shows how the attribution follows it: overview shows it, a picture map
    // hides it, a tile map shows it again.
    RecordViewOf(frame, document).viewState = [&mode](app::UiState& s) { s.viewMode = mode; };
    frame.show();
    frame.UpdateCommandStates();
    EXPECT_TRUE(attribution->isVisible());
    mode = DisplayMode::PictureMap;
    frame.UpdateCommandStates();
    EXPECT_FALSE(attribution->isVisible());
    mode = DisplayMode::TileMap;
    frame.UpdateCommandStates();
    EXPECT_TRUE(attribution->isVisible());
}

TEST(FrameLook, TheBusyStateTurnsThePanesOnAppliesTheRulesThenTurnsThemOff)
{
    QFile::remove(app::ProfilePath());
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CMainFrame frame(document);
    // The flow pane's steps: 新規作成 is always allowed, 写真取込 needs a project.
    const auto enabled = [&frame] {
        QStringList on;
        for (const app::CExpButton* step : frame.FlowStagePane().findChildren<app::CExpButton*>())
            if (!step->objectName().startsWith(QStringLiteral("FlowHeader")) && step->isEnabled())
                on.append(step->text());
        return on;
    };
    // A project-less frame is locked and then unlocked. Locked, no step may be enabled. Unlocked,
    // the rules are applied again, and without a project they leave only the new-project step on.
    frame.LockUI(true);
    EXPECT_TRUE(enabled().isEmpty());  // every step off while busy, whatever its rule
    frame.LockUI(false);
    EXPECT_EQ(enabled(), QStringList({QStringLiteral("新規作成 （保存フォルダ作成）")}));  // the rules again
}

TEST(AboutDialog, ShowsTheLongVersionAndOpensTheReadmeOfTheProgramFolder)
{
    app::CAboutDlg about;
    // The expected text starts with a space. The label's exact text is compared, not a trimmed
    // one.
    EXPECT_EQ(about.VersionLabel()->text(), QStringLiteral(" Version 2.01"));
    EXPECT_EQ(about.VersionLabel()->font().pointSize(), 10);
    QStringList opened;
    // Swaps the desktop opener for a recorder, so the click opens nothing and only hands over its
    // path. The opener is cleared right after the click.
    app::SetFolderOpener([&opened](const QString& path) {
        opened.append(path);
        return true;
    });
    about.ReadmeButton()->click();
    app::SetFolderOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QDir(fe::GetExeFolder()).filePath(QStringLiteral("Readme.txt")));
}

TEST(AboutDialog, EscClosesItOpenedFromTheHelpMenu)
{
    QFile::remove(app::ProfilePath());
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CMainFrame frame(document);
    frame.show();
    bool shown = false;
    bool closedByEsc = false;
    // The zero-delay timer fires inside the modal loop that trigger() starts, so the about dialog
    // is already the active modal widget when the lambda looks. If some other dialog is active,
    // the lambda returns and shown stays false.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<app::CAboutDlg*>(QApplication::activeModalWidget());
        if (!about)
            return;
        shown = true;
        QTest::keyClick(about, Qt::Key_Escape);
        closedByEsc = !about->isVisible();
        about->done(QDialog::Accepted);  // ends the run even when Esc did not
    });
    frame.Action(app::kCmdAbout)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closedByEsc);
}

TEST(StartupArguments, TheLastNamedFileIsTheProjectAndTheSplashCanBeTurnedOff)
{
    using Request = app::StartupOptions::Request;
    struct Case
    {
        QStringList arguments;
        QString project;
        bool splash;
        Request request;
        QString unknown;
    };
    // Each case gives the arguments and the expected project, splash flag, request and unknown
    // option. For example, "a.kvr2" then "b.kvr2" keeps the later one as the project. "./-a.kvr2"
    // is read as a file because it does not start with a dash.
    const Case cases[] = {
        {{}, QString(), true, Request::Run, {}},
        {{"a.kvr2", "b.kvr2"}, "b.kvr2", true, Request::Run, {}},
        {{"--no-splash", "/work/Site A/Site A.kvr2"}, "/work/Site A/Site A.kvr2", false, Request::Run, {}},
        {{"a.kvr", "--no-splash"}, "a.kvr", false, Request::Run, {}},
        {{"./-a.kvr2"}, "./-a.kvr2", true, Request::Run, {}},
        {{"a.kvr2", "--help"}, "a.kvr2", true, Request::Help, {}},
        {{"--version", "--help"}, QString(), true, Request::Version, {}},
        // An option the program does not know outweighs the help, wherever it stands; the first is named.
        {{"--help", "-platform", "xcb"}, "xcb", true, Request::Refused, "-platform"},
        {{"--no-splash=1", "-x"}, QString(), true, Request::Refused, "--no-splash=1"},
        {{"-"}, QString(), true, Request::Refused, "-"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the argument list of its case, since all cases share one loop.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const app::StartupOptions options = app::ParseStartupArguments(c.arguments);
        EXPECT_EQ(options.projectPath, c.project);
        EXPECT_EQ(options.splash, c.splash);
        EXPECT_EQ(options.request, c.request);
        EXPECT_EQ(options.unknownOption, c.unknown);
    }
}

TEST(FrameLook, StatusTextsLoseTheirTabsAndTakeTheirAlignment)
{
    QFile::remove(app::ProfilePath());
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CMainFrame frame(document);
    // Sets the coordinate system to a plane map with zone 9. The first status text is expected to
    // carry the Roman numeral Ⅸ. The system label is expected right-aligned after this call and
    // left-aligned after the pixel text below.
    frame.UpdateStatusCoordSystem(DisplayMode::PlaneMap, true, 9);
    EXPECT_EQ(frame.StatusTexts()[0], QStringLiteral(" 座標系： 平面直角座標系　系番号：Ⅸ"));
    auto* system = frame.findChild<QLabel*>(QStringLiteral("StatusPane1"));
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->alignment() & Qt::AlignRight);
    // The pixel texts have no tab: left-aligned.
    frame.SetStatusPixel(3, 4);
    EXPECT_EQ(frame.StatusTexts()[0], QStringLiteral(" 座標系： なし"));
    EXPECT_TRUE(system->alignment() & Qt::AlignLeft);
}
