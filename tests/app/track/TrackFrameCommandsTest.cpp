// The frame's track commands, offscreen: 軌跡(ichimill)... opens one dialog, its end destroys it and
// clears the current points, a project switch destroys it, and placing takes the photo pane's selection
// only while the dialog is shown and the site overview is in view.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "../PaneRows.h"
#include "../RecordingView.h"
#include "TrackDocument.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/frame/MapCommands.h"
#include "app/frame/Profile.h"
#include "app/frame/TrackCommands.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/track/IchimillLocusDlg.h"
#include "app/track/TrackActions.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewHost.h"
#include "model/LocusTrack.h"
#include "model/ProjectFile.h"

namespace ts = track_scenario;
using app::CTrackCommands;

namespace {

struct FrameFixture : TrackDocument
{
    app::ScriptedPrompts prompts;
    app::UiState pane;      // what the panes and the view would report
    RecordingView* port = nullptr;  // the frame's view port, owned by the frame
    int overviewsShown = 0;         // changes that left the current map for the overview
    std::unique_ptr<CMainFrame> frame;
    PaneRows rows{frame};  // the photo pane's selected rows (photo index + 1)

    FrameFixture()
    {
        QFile::remove(app::ProfilePath());
        frame = std::make_unique<CMainFrame>(doc);
        port = &RecordViewOf(*frame, doc);
        port->viewState = [this](app::UiState& s) {
            s.viewMode = pane.viewMode;
            s.currentMap = pane.currentMap;
            s.currentMapKind = pane.currentMapKind;
            s.currentMapZone = pane.currentMapZone;
            s.selected = pane.selected;
        };
        QObject::connect(&doc, &CTavrelDoc::ProjectChanged, frame.get(), [this](const ProjectNotice& notice) {
            if ((notice.kinds & ProjectChange::CurrentMap) && doc.GetProject().maps.CurrentIndex() < 0)
                ++overviewsShown;
        });
        frame->show();
    }
    ~FrameFixture() { frame.reset(); }

    // Puts the real view into the frame, over web maps whose server never answers (no tile leaves the
    // machine).
    CTavrelView* ShowRealView()
    {
        fe::geo::TileSite site;
        site.SetBuiltIn(QStringLiteral("/t"), QStringLiteral(".png"), 2, 18, false, QStringLiteral("標準地図"));
        site.baseUrl = QStringLiteral("http://127.0.0.1:9");
        settings.tileSites = {site, site, site};
        settings.tileCacheFolder = temp.file("cache");
        auto* shown = new CTavrelView(doc, frame->MainViewHost());
        app::InstallMainView(*frame, shown);
        return shown;
    }

    // The real view in the frame, the tracks read and the track dialog opened over it.
    CTavrelView* OpenOverRealView()
    {
        CTavrelView* shown = ShowRealView();
        ReadTracks();
        Open();
        return shown;
    }

    CTrackCommands& Commands() const { return frame->Tracks(); }
    app::CIchimillLocusDlg* Dialog() const { return Commands().Dialog(); }
    void Open() const { frame->Action(app::kCmdTrack)->trigger(); }
    void ReadTracks()
    {
        ASSERT_TRUE(app::ReadTrackFileIntoProject(doc, settings, WriteFile(QStringLiteral("log.csv"), ts::CsvBytes()),
                                                  nullptr)
                        .added);
    }
    void Select(std::initializer_list<int> photos)
    {
        pane.selected.assign(photos.size(), app::SelectedPhotoState());
        rows.clear();
        for (int index : photos)
            rows.push_back(index + 1);
    }
    bool PlaceEnabled() const { return app::CommandEnabled(app::kCmdPlaceOnTrack, frame->CurrentState()); }
    const fe::geo::GeoPoint& Position(int photo) const
    {
        return doc.GetProject().photos.photos[static_cast<size_t>(photo)].position;
    }
};

}  // namespace

TEST(TrackFrameCommands, TheMenuOpensOneDialogAndItsEndDestroysIt)
{
    FrameFixture f;
    f.ReadTracks();
    f.Select({0});
    EXPECT_FALSE(f.PlaceEnabled());

    // A map shows: the dialog leaves it for the overview.
    (void)f.doc.Change(ProjectChanges(ProjectChange::Maps) | ProjectChange::CurrentMap, [](Project& project) {
        return project.maps.AddWebMap(2, Rect2(139.0, 35.0, 139.1, 35.1), 16, false) &&
               project.maps.MakeCurrent(0);
    });
    f.pane.currentMap = true;
    f.Open();
    QPointer<app::CIchimillLocusDlg> first = f.Dialog();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), f.frame.get());
    EXPECT_EQ(f.overviewsShown, 1);
    EXPECT_TRUE(f.PlaceEnabled());
    EXPECT_EQ(first->SelectedTrack(), 0);
    EXPECT_EQ(f.doc.GetProject().tracks[0].currentPoint, 0);

    // A second opening brings the same dialog forward and leaves the view alone.
    f.Open();
    EXPECT_EQ(f.Dialog(), first.data());
    EXPECT_EQ(f.overviewsShown, 1);

    first->CloseButton()->click();
    EXPECT_EQ(f.Dialog(), nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(f.frame->Tracks().DialogVisible());
    EXPECT_FALSE(f.PlaceEnabled());
    EXPECT_EQ(f.doc.GetProject().tracks[0].currentPoint, -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // Reopened without a current map: a new dialog, the view not touched.
    f.pane.currentMap = false;
    f.Open();
    ASSERT_NE(f.Dialog(), nullptr);
    EXPECT_NE(f.Dialog(), first.data());
    EXPECT_EQ(f.overviewsShown, 1);

    // Before a modal run the frame hides it; the next opening shows the same dialog again.
    QPointer<app::CIchimillLocusDlg> second = f.Dialog();
    f.frame->HideModelessDialogs();
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(f.PlaceEnabled());
    f.Open();
    EXPECT_EQ(f.Dialog(), second.data());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(f.PlaceEnabled());
}

TEST(TrackFrameCommands, ClosingOrASwitchOfProjectDestroysTheDialog)
{
    FrameFixture f;
    f.ReadTracks();
    f.Open();
    QPointer<app::CIchimillLocusDlg> dialog = f.Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(f.doc.GetProject().tracks[0].currentPoint, 0);
    QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(f.Dialog(), nullptr);
    EXPECT_EQ(f.doc.GetProject().tracks[0].currentPoint, -1);

    f.Open();
    dialog = f.Dialog();
    ASSERT_TRUE(dialog);
    f.doc.ResetProject();
    EXPECT_EQ(f.Dialog(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

// The real view in the frame: the dialog follows the map the view shows, whether the view followed a change
// of the project's current map (the notice) or the frame asked it for the overview (a base-map button).
TEST(TrackFrameCommands, TheOpenDialogFollowsTheMapTheViewShows)
{
    FrameFixture f;
    CTavrelView* shown = f.OpenOverRealView();
    app::CIchimillLocusDlg* dialog = f.Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->SelectedTrack(), 0);
    EXPECT_TRUE(dialog->PlaceButton()->isEnabled());
    EXPECT_FALSE(dialog->PlaneRadio()->isEnabled());

    // A picture map registered in zone 9 becomes the current map: the view shows it, and the dialog has no
    // placing and a plane table that may be chosen.
    const auto addPlaneMap = [](Project& project) {
        LocationMap map = project.maps.MakeNewMap();
        map.kind = LocationMap::kRegisteredPicture;
        map.zone = 9;
        project.maps.Append(map);
        return project.maps.MakeCurrent(project.maps.Count() - 1);
    };
    ASSERT_TRUE(f.doc.Change(ProjectChange::Maps | ProjectChange::CurrentMap, addPlaneMap).Ok());
    ASSERT_EQ(shown->ViewMode(), DisplayMode::PlaneMap);
    EXPECT_FALSE(dialog->PlaceButton()->isEnabled());
    ASSERT_TRUE(dialog->PlaneRadio()->isEnabled());
    QTest::mouseClick(dialog->PlaneRadio(), Qt::LeftButton);
    EXPECT_TRUE(dialog->PlaneMode());

    // The location-map pane's 標準地図 button: the site overview, placing again, and the table returns to
    // latitude and longitude.
    auto* maps = f.frame->findChild<app::CPaneVariousDlg*>();
    ASSERT_NE(maps, nullptr);
    QTest::mouseClick(maps->KindButton(0), Qt::LeftButton);
    ASSERT_EQ(shown->ViewMode(), DisplayMode::Overview);
    EXPECT_TRUE(dialog->PlaceButton()->isEnabled());
    EXPECT_FALSE(dialog->PlaneRadio()->isEnabled());
    EXPECT_TRUE(dialog->LatLonRadio()->isChecked());
    EXPECT_FALSE(dialog->PlaneMode());
}

TEST(TrackFrameCommands, PlacingTakesTheSelectedPhotosOnTheOverviewOnly)
{
    FrameFixture f;
    f.ReadTracks();
    const fe::geo::GeoPoint start(ts::kStartLon, ts::kStartLat);
    // Without the dialog the command does nothing at all.
    f.Select({0});
    f.Commands().PlaceSelectedPhotos();
    EXPECT_TRUE(f.prompts.asked().empty());
    EXPECT_EQ(f.Position(0).longitude, start.longitude);

    f.Open();
    // Shown on a location map, the photos keep their positions.
    f.pane.viewMode = DisplayMode::PictureMap;
    f.Dialog()->PlaceButton()->setEnabled(true);
    f.Dialog()->PlaceButton()->click();
    EXPECT_EQ(f.Position(0).longitude, start.longitude);
    EXPECT_TRUE(f.prompts.asked().empty());

    // No photo selected: said even there.
    f.Select({});
    f.Dialog()->PlaceButton()->click();
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, app::kNoPhotoSelectedText);
    EXPECT_EQ(f.prompts.asked()[0].caption, QStringLiteral("ケルヴォル"));

    // On the overview the selected photos (and only they) take the track's positions, and the file too.
    f.pane.viewMode = DisplayMode::Overview;
    f.Select({0, 2});
    f.frame->UpdateCommandStates();
    f.Dialog()->PlaceButton()->click();
    const auto kept = ts::KeptTracks();
    const std::vector<ts::Photo> shots = ts::Photos();
    Project onDisk;
    ASSERT_EQ(LoadProject(onDisk, f.doc.GetProject().ProjectFilePath()), kProjectOk);
    for (int k : {0, 2}) {
        const auto expected = ts::Expected(kept[0], shots[static_cast<size_t>(k)]);
        ASSERT_TRUE(expected);
        EXPECT_NEAR(f.Position(k).longitude, expected->first, 1e-9);
        EXPECT_NEAR(onDisk.photos.photos[static_cast<size_t>(k)].position.latitude, expected->second, 1e-9);
    }
    EXPECT_EQ(f.Position(1).longitude, start.longitude);
    EXPECT_EQ(f.prompts.asked().size(), 1u);
}

// The dialog covers much of the map: what placing did is said in the status bar, how many photos took the
// track's position and how many kept theirs, shot outside the track's time or without a usable shot time.
TEST(TrackFrameCommands, PlacingSaysInTheStatusBarWhatItPlacedAndWhatItLeft)
{
    FrameFixture f;
    f.ReadTracks();
    f.Open();
    auto* status = f.frame->findChild<QLabel*>(QStringLiteral("StatusPane0"));
    ASSERT_NE(status, nullptr);
    const struct
    {
        const char* what;
        std::initializer_list<int> photos;
        QString said;
    } cases[] = {
        {"inside, outside and without a time",
         {0, 2, 4, 5, 8},
         QStringLiteral(
             "軌跡上に写真2枚を配置しました。撮影時刻が軌跡の時間外の写真2枚は、位置を変えていません。"
             "撮影日時のない写真1枚は、位置を変えていません。")},
        {"all inside", {0, 1, 3}, QStringLiteral("軌跡上に写真3枚を配置しました。")},
        {"none inside",
         {4, 10},
         QStringLiteral(
             "軌跡上に配置した写真はありません。撮影時刻が軌跡の時間外の写真1枚は、位置を変えていません。"
             "撮影日時のない写真1枚は、位置を変えていません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.pane.viewMode = DisplayMode::Overview;
        f.Select(c.photos);
        f.frame->UpdateCommandStates();
        QTest::mouseClick(f.Dialog()->PlaceButton(), Qt::LeftButton);
        EXPECT_EQ(status->text(), c.said);
    }
    EXPECT_TRUE(f.prompts.asked().empty());
}

// A change made through the document that makes the view show another map of the same kind (a picture map
// of zone 4 after one of zone 9, both in plane coordinates): the status bar names the new zone and the open
// dialog's plane table shows the track in the new zone's coordinates.
TEST(TrackFrameCommands, AnotherMapOfTheSameKindMadeCurrentByTheDocumentIsFollowed)
{
    FrameFixture f;
    CTavrelView* shown = f.OpenOverRealView();
    app::CIchimillLocusDlg* dialog = f.Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->SelectedTrack(), 0);

    const auto addPlaneMaps = [](Project& project) {
        for (const int zone : {9, 4}) {
            LocationMap map = project.maps.MakeNewMap();
            map.kind = LocationMap::kRegisteredPicture;
            map.zone = zone;
            project.maps.Append(map);
        }
        return project.maps.MakeCurrent(0);
    };
    ASSERT_TRUE(f.doc.Change(ProjectChange::Maps | ProjectChange::CurrentMap, addPlaneMaps).Ok());
    ASSERT_EQ(shown->ViewMode(), DisplayMode::PlaneMap);
    ASSERT_TRUE(dialog->PlaneRadio()->isEnabled());
    QTest::mouseClick(dialog->PlaneRadio(), Qt::LeftButton);
    ASSERT_TRUE(dialog->PlaneMode());
    const auto firstX = [dialog] {
        dialog->PointGrid()->SetCol(3);
        dialog->PointGrid()->SetRow(1);
        return dialog->PointGrid()->Text();
    };
    const auto expectedX = [&f](int zone) {
        LocusTrack track = f.doc.GetProject().tracks[0];
        track.BuildZoneXY(zone);
        return QString::number(track.GetZoneXY(0, zone).x, 'f', 2);
    };
    ASSERT_EQ(f.frame->StatusTexts()[0], QStringLiteral(" 座標系： 平面直角座標系　系番号：Ⅸ"));
    ASSERT_EQ(firstX(), expectedX(9));
    ASSERT_NE(expectedX(4), expectedX(9));

    // The second map made current by the document, not by a command of the frame.
    ASSERT_TRUE(f.doc.Change(ProjectChange::CurrentMap, [](Project& project) { return project.maps.MakeCurrent(1); })
                    .Ok());
    ASSERT_EQ(shown->CurrentMapIndex(), 1);
    ASSERT_EQ(shown->ViewMode(), DisplayMode::PlaneMap);
    EXPECT_EQ(f.frame->StatusTexts()[0], QStringLiteral(" 座標系： 平面直角座標系　系番号：Ⅳ"));
    EXPECT_TRUE(dialog->PlaneMode());
    EXPECT_EQ(firstX(), expectedX(4)) << "the plane table still shows zone 9";
}
