// The main view in the frame: the centre widget, the command state's view mode and current map, the
// status-bar coordinates, and the location-map commands reaching the real view and map pane.
#include <sys/stat.h>

#include <QApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QTimer>

#include "FileBytes.h"
#include "GridInput.h"
#include "MainViewFixture.h"
#include "TrackCsvScenario.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/frame/MapCommands.h"
#include "app/frame/PhotoCommands.h"
#include "app/frame/TrackCommands.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/track/IchimillLocusDlg.h"
#include "fe/img/ExifInfo.h"
#include "model/LocationMap.h"

namespace {

TEST_F(MainViewTest, FrameShowsTheViewAndTakesItsModeAndMap)
{
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame);
    // The location-map pane's base-map buttons choose the tiles the view shows.
    QTest::mouseClick(frame.MapListPane().KindButton(1), Qt::LeftButton);
    EXPECT_EQ(document.overviewKind, LocationMap::kWebPale);
    QTest::mouseClick(frame.MapListPane().KindButton(0), Qt::LeftButton);
    EXPECT_EQ(frame.centralWidget(), shown);
    EXPECT_EQ(frame.CurrentState().viewMode, DisplayMode::Overview);
    EXPECT_FALSE(frame.CurrentState().currentMap);

    Edit([](Project& p) { ASSERT_TRUE(p.maps.AddWebMap(3, Rect2(136.78, 37.61, 136.80, 37.63), 16, false)); });
    ASSERT_TRUE(document.MakeMapCurrent(0, true).Ok());
    const app::UiState state = frame.CurrentState();
    EXPECT_EQ(state.viewMode, DisplayMode::TileMap);
    EXPECT_TRUE(state.currentMap);
    EXPECT_EQ(state.currentMapKind, 3);
    // The current map of the state is the project's alone: a map the view is made to show by itself (as a
    // site map is) is not the current map of the rules.
    ASSERT_TRUE(document.MakeMapCurrent(-1, false).Ok());
    ASSERT_TRUE(shown->SelectLocationMap(0));
    EXPECT_EQ(frame.CurrentState().viewMode, DisplayMode::TileMap);
    EXPECT_FALSE(frame.CurrentState().currentMap);

    // The pointer's latitude/longitude reach the status bar.
    const app::StatusCoordTexts before = frame.StatusTexts();
    QTest::mouseMove(shown, QPoint(40, 40));
    EXPECT_NE(frame.StatusTexts(), before);
}

TEST_F(MainViewTest, F6AndShiftF6MoveTheFocusThroughThePanes)
{
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame, QSize(1100, 750));
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QWidget* left = frame.FlowPane();
    QWidget* photos = frame.PhotoPane();
    const auto where = [&]() -> QString {
        QWidget* focus = QApplication::focusWidget();
        if (focus == shown)
            return QStringLiteral("map");
        if (focus && left->isAncestorOf(focus))
            return QStringLiteral("left");
        if (focus && photos->isAncestorOf(focus))
            return QStringLiteral("photos");
        return QStringLiteral("elsewhere");
    };
    shown->setFocus();
    ASSERT_EQ(where(), QStringLiteral("map"));
    const std::pair<QKeyCombination, const char*> steps[] = {
        {Qt::Key_F6, "photos"},
        {Qt::Key_F6, "left"},
        {Qt::Key_F6, "map"},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F6), "left"},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F6), "photos"},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F6), "map"},
    };
    for (const auto& [key, pane] : steps) {
        // Through the window, as the window system delivers keys, so that the frame's shortcuts see them.
        QTest::keyClick(frame.windowHandle(), key.key(), key.keyboardModifiers());
        EXPECT_EQ(where(), QString::fromUtf8(pane)) << QKeySequence(key).toString().toStdString();
    }
    // A hidden pane is passed over.
    photos->hide();
    QTest::keyClick(frame.windowHandle(), Qt::Key_F6);
    EXPECT_EQ(where(), QStringLiteral("left"));
}

// Over a web location map with a plane zone, the pointer's latitude and longitude come with the zone's
// numeral, as the coordinate system shown when the map was chosen; over the overview, without it.
TEST_F(MainViewTest, StatusBarKeepsTheZoneOfTheWebMapUnderThePointer)
{
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame);
    QTest::mouseMove(shown, QPoint(30, 30));
    EXPECT_FALSE(frame.StatusTexts()[0].contains(QStringLiteral("系番号")))
        << frame.StatusTexts()[0].toStdString();

    // The map made the current map, as a new map is: the view shows it.
    const auto addCurrentMap = [](Project& p) {
        if (!p.maps.AddWebMap(3, Rect2(136.78, 37.61, 136.80, 37.63), 16, false))
            return false;
        p.maps.maps.back().zone = 9;
        return p.maps.MakeCurrent(0);
    };
    ASSERT_TRUE(document.Change(ProjectChange::Maps | ProjectChange::CurrentMap, addCurrentMap).Ok());
    ASSERT_EQ(shown->CurrentMapIndex(), 0);
    const QString system = frame.StatusTexts()[0];
    EXPECT_TRUE(system.contains(QStringLiteral("系番号：Ⅸ"))) << system.toStdString();
    for (const QPoint at : {QPoint(40, 40), QPoint(200, 150)}) {
        QTest::mouseMove(shown, at);
        const app::StatusCoordTexts texts = frame.StatusTexts();
        EXPECT_EQ(texts[0], system);
        EXPECT_TRUE(texts[2].startsWith(QStringLiteral(" 緯度：37."))) << texts[2].toStdString();
    }
}

TEST_F(MainViewTest, MapCommandsShowTheirMapInThePaneAndTheView)
{
    app::ScriptedPrompts prompts;
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame);
    const auto paneMap = [&frame] { return frame.MapListPane().SelectedMap(); };

    // A new web map from the overview: the pane selects it and the view shows it. The settings' zone (I)
    // is not the overview's: OK asks first, and is answered Yes.
    prompts.QueueAnswer(app::PromptAnswer::Yes);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<app::CSetCoordSystemNoDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->OkButton()->click();
    });
    ASSERT_TRUE(app::AddWebTileMap(frame));
    ASSERT_EQ(document.GetProject().maps.Count(), 1);
    EXPECT_EQ(paneMap(), 0);
    EXPECT_EQ(shown->CurrentMapIndex(), 0);
    EXPECT_EQ(shown->ViewMode(), DisplayMode::TileMap);
    EXPECT_EQ(frame.ViewPort().TileZoom(), shown->Zoom());
    // No picture map is shown, so photos go to the picture's origin.
    EXPECT_EQ(frame.ViewPort().CentreOnPicture(), Point2());

    // A copy becomes the current map.
    app::CopyLocationMap(frame);
    ASSERT_EQ(document.GetProject().maps.Count(), 2);
    EXPECT_EQ(paneMap(), 1);
    EXPECT_EQ(shown->CurrentMapIndex(), 1);

    // Deleting both returns the pane to no map and the view to the overview.
    for (int left : {1, 0}) {
        prompts.QueueAnswer(app::PromptAnswer::Yes);
        app::DeleteLocationMap(frame);
        EXPECT_EQ(document.GetProject().maps.Count(), left);
        EXPECT_EQ(paneMap(), left - 1);
        EXPECT_EQ(shown->CurrentMapIndex(), left - 1);
    }
    EXPECT_EQ(shown->ViewMode(), DisplayMode::Overview);
}

TEST_F(MainViewTest, AnImportMovesTheOverviewToThePhotosItBrought)
{
    app::ScriptedPrompts prompts;
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame);
    // Two photos of a site far from the project's first photo (kPhoto), about 150 m apart, and one
    // without a position.
    const fe::geo::GeoPoint site[2] = {{kStart.longitude + 0.30, kStart.latitude + 0.20},
                                       {kStart.longitude + 0.3015, kStart.latitude + 0.2008}};
    QDir().mkpath(temp.file(QStringLiteral("card")));
    const auto photo = [this](const QString& name, const fe::geo::GeoPoint* at) {
        const QString path = temp.file(QStringLiteral("card/") + name);
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 60));
        EXPECT_TRUE(picture.save(path, "JPEG"));
        if (at) {
            ExifInfo exif;
            exif.m_longitude = at->longitude;
            exif.m_latitude = at->latitude;
            exif.m_dateTime = QStringLiteral("2024:05:20 09:00:00");
            EXPECT_TRUE(exif.WriteFile(path));
        }
        return path;
    };
    const QString first = photo(QStringLiteral("A.JPG"), &site[0]);
    const QString second = photo(QStringLiteral("B.JPG"), &site[1]);
    const QString unplaced = photo(QStringLiteral("C.JPG"), nullptr);
    const auto inView = [&](const fe::geo::GeoPoint& point) {
        const Point2 at = shown->LatLongToPixel(point, shown->Zoom());
        return shown->rect().contains(QPoint(int(at.x), int(at.y)));
    };

    prompts.QueueFiles({first, second});
    app::ImportPhotos(frame);
    ASSERT_EQ(document.GetProject().photos.photos.size(), 3u);
    EXPECT_TRUE(inView(site[0]));
    EXPECT_TRUE(inView(site[1]));
    EXPECT_FALSE(inView(kPhoto)) << "the overview was fitted to every photo, not to the new ones";
    EXPECT_GE(shown->Zoom(), 14);
    const fe::geo::GeoPoint centre = shown->MapServer().Center();
    const int zoom = shown->Zoom();

    // Nothing brought (a second copy of A), or only a photo without a position: the overview stays.
    for (const QString& file : {first, unplaced}) {
        SCOPED_TRACE(file.toStdString());
        prompts.QueueFiles({file});
        app::ImportPhotos(frame);
        EXPECT_EQ(shown->Zoom(), zoom);
        EXPECT_DOUBLE_EQ(shown->MapServer().Center().longitude, centre.longitude);
        EXPECT_DOUBLE_EQ(shown->MapServer().Center().latitude, centre.latitude);
    }
    EXPECT_EQ(document.GetProject().photos.photos.size(), 4u);
    ASSERT_EQ(prompts.asked().size(), 6u);
    EXPECT_EQ(prompts.asked()[3].text, QStringLiteral("取り込んだ写真はありません。\n\n取り込まなかったファイル（1件）:\n"
                                                      "・A.JPG（すでにプロジェクトに取り込まれています）"));
    EXPECT_EQ(prompts.asked()[5].text, QStringLiteral("1枚の写真を取り込みました。"));
}

}  // namespace

TEST_F(MainViewTest, ATrackReadInTheTrackDialogCentresTheOverviewOnIt)
{
    app::ScriptedPrompts prompts;
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame);
    const fe::geo::GeoPoint onTrack(139.0005, 35.0005);  // a point of the file's first track
    const auto inView = [&](const fe::geo::GeoPoint& point) {
        const Point2 at = shown->LatLongToPixel(point, shown->Zoom());
        return shown->rect().contains(QPoint(int(at.x), int(at.y)));
    };
    shown->ShowOverviewAt(kStart, 16);  // the overview looks at another place
    ASSERT_FALSE(inView(onTrack));

    frame.Tracks().OpenDialog();
    app::CIchimillLocusDlg* dialog = frame.Tracks().Dialog();
    ASSERT_NE(dialog, nullptr);
    const QString file = temp.file(QStringLiteral("log.csv"));
    WriteAll(file, track_scenario::CsvBytes());
    prompts.QueueFiles({file});
    dialog->ReadButton()->click();
    ASSERT_FALSE(document.GetProject().tracks.empty());
    EXPECT_TRUE(inView(onTrack)) << "the overview was not centred on the track just read";
    EXPECT_GE(shown->Zoom(), 14);
}

// Which map is current is run-time state: choosing another map in the pane, with or without the ledger,
// rewrites no project file, and a project whose file cannot be written has no failed save to tell.
TEST_F(MainViewTest, ChoosingAnotherMapInThePaneLeavesTheProjectFileAlone)
{
    app::ScriptedPrompts prompts;
    CMainFrame frame(document);
    (void)ShowViewInFrame(document, frame);
    Edit([](Project& p) {
        ASSERT_TRUE(p.maps.AddWebMap(3, Rect2(136.78, 37.61, 136.80, 37.63), 16, false));
        ASSERT_TRUE(p.maps.AddWebMap(2, Rect2(136.70, 37.50, 136.72, 37.52), 15, false));
        for (LocationMap& map : p.maps.maps) {
            PlacedPhoto entry;
            entry.photoId = p.photos.photos[0].id;
            entry.numberText = QStringLiteral("No.1");
            map.photos.entries.push_back(entry);
        }
    });
    app::CPaneVariousDlg& maps = *qobject_cast<app::CPaneVarious*>(frame.FlowPane()->widget())->Maps();
    maps.SettleFill();
    ASSERT_EQ(maps.Grid()->Rows(), 2);
    const auto choose = [&maps](int row) { gridinput::ClickCell(*maps.Grid(), 2, row); };
    const QString file = document.GetProject().ProjectFilePath();
    const auto inode = [&file] {
        struct stat status;
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? qint64(status.st_ino) : -1;
    };
    choose(1);
    ASSERT_EQ(frame.MapListPane().SelectedMap(), 0);
    const QByteArray bytes = ReadAll(file);
    const qint64 written = inode();
    for (const bool ledger : {false, true}) {
        SCOPED_TRACE(ledger ? "with the ledger" : "without the ledger");
        if (ledger) {
            ASSERT_EQ(frame.SendAppMessage(app::kMsgOpenLedgerDlg), 1);
        }
        for (const int row : {2, 1}) {
            choose(row);
            ASSERT_EQ(frame.MapListPane().SelectedMap(), row - 1);
            EXPECT_EQ(ReadAll(file), bytes);
            EXPECT_EQ(inode(), written) << "the project file was replaced";
        }
    }
    // A project file that cannot be replaced (a folder stands in its place): nothing is said.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/held")));
    prompts.clear();
    for (const int row : {2, 1, 2}) {
        choose(row);
        ASSERT_EQ(frame.MapListPane().SelectedMap(), row - 1);
    }
    EXPECT_TRUE(prompts.asked().empty()) << prompts.asked().front().text.toStdString();
}
