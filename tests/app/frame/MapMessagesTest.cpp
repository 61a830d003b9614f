// The frame's messages that choose what the view shows, through the whole frame (view, location-map pane,
// photo pane, ledger, site-map dialog): the view's map and mode, the pane's buttons and selection, the
// display switches, the ledger, and the project file of the save command.
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>

#include "../view/MainViewFixture.h"
#include "GridInput.h"
#include "SettleEvents.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/frame/SiteMapCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "fe/AppFolders.h"
#include "model/LocationMap.h"
#include "model/ProjectFile.h"

namespace {

using app::CPaneVariousDlg;

class MapMessagesTest : public MainFrameViewTest
{
protected:
    void SetUp() override
    {
        MainFrameViewTest::SetUp();
        pane = frame->findChild<CPaneVariousDlg*>();
        ASSERT_NE(pane, nullptr);
    }

    // Two web maps around the start point, zooms 15 and 16.
    void AddWebMaps()
    {
        Edit([](Project& p) {
            ASSERT_TRUE(p.maps.AddWebMap(2, Rect2(136.78, 37.61, 136.80, 37.63), 15, false));
            ASSERT_TRUE(p.maps.AddWebMap(3, Rect2(136.77, 37.60, 136.79, 37.62), 16, false));
        });
        ASSERT_EQ(pane->Grid()->Rows(), 2);
    }

    // A click on the map's row in the pane; -1: Ctrl and a click on the row of the map shown, which lets
    // it go.
    void ClickMap(int index)
    {
        if (index >= 0)
            gridinput::ClickCell(*pane->Grid(), 2, index + 1);
        else
            gridinput::ClickCell(*pane->Grid(), 2, pane->SelectedMap() + 1, Qt::ControlModifier);
        EXPECT_EQ(document.GetProject().maps.CurrentIndex(), index);
    }
    void ClickBaseMap(int kind) { QTest::mouseClick(pane->KindButton(kind), Qt::LeftButton); }

    std::vector<int> SwitchValues() const
    {
        const ViewDisplay& display = shown->Display();
        return {display.Shows(ViewDisplay::kShotPhotos), display.Shows(ViewDisplay::kMapPhotos),
                display.Shows(ViewDisplay::kOverviewFrames), display.Shows(ViewDisplay::kMapFrames),
                display.Shows(ViewDisplay::kGreyMarks)};
    }
    void SwitchAllOff()
    {
        for (const ViewDisplay::Switch which :
             {ViewDisplay::kShotPhotos, ViewDisplay::kMapPhotos, ViewDisplay::kOverviewFrames,
              ViewDisplay::kMapFrames, ViewDisplay::kGreyMarks})
            shown->SetDisplaySwitch(which, false);
    }
    std::vector<bool> KindChecks() const
    {
        return {pane->KindButton(0)->checked, pane->KindButton(1)->checked, pane->KindButton(2)->checked};
    }
    bool PhotoSelected() const
    {
        return (document.GetProject().photos.photos.front().flags & PhotoRecord::kFlagSelected) != 0;
    }
    app::CLedgerCommands* Ledger() const { return &frame->Ledger(); }

    app::ScriptedPrompts prompts;
    CPaneVariousDlg* pane = nullptr;
};

TEST_F(MapMessagesTest, ChoosingAMapShowsItAndSwitchesTheDisplayOnOnlyForAnotherMap)
{
    AddWebMaps();
    // The frame makes the clicked map the current map; the pane's title counts its photos.
    ClickMap(1);
    EXPECT_TRUE(document.GetProject().maps.maps[1].IsCurrent());
    EXPECT_FALSE(document.GetProject().maps.maps[0].IsCurrent());
    EXPECT_TRUE(frame->PhotoPane()->windowTitle().endsWith(QStringLiteral(" / 位置図内(0)")));
    const int photoId = document.GetProject().photos.photos.front().id;
    ASSERT_EQ(frame->SendAppMessage(app::kMsgSelectPhoto, photoId), 1);
    ASSERT_TRUE(PhotoSelected());

    // A click on the row already shown leaves the switches as the user set them.
    SwitchAllOff();
    ClickMap(1);
    EXPECT_EQ(SwitchValues(), std::vector<int>({0, 0, 0, 0, 0}));
    EXPECT_EQ(shown->CurrentMapIndex(), 1);
    EXPECT_EQ(shown->ViewMode(), DisplayMode::TileMap);
    EXPECT_EQ(frame->CurrentState().viewMode, DisplayMode::TileMap);
    EXPECT_EQ(KindChecks(), std::vector<bool>({false, false, false}));
    // Without the ledger the photos chosen before are let go, in the pane and in the flags.
    EXPECT_FALSE(PhotoSelected());
    EXPECT_EQ(frame->PhotoListPane().GetSelectedRows(), std::vector<int>());

    // Moving to another map shows everything again.
    ClickMap(0);
    EXPECT_EQ(SwitchValues(), std::vector<int>({1, 1, 1, 1, 1}));
    EXPECT_EQ(shown->CurrentMapIndex(), 0);

    // No row selected (a Ctrl+click on the shown map): the overview over the base map chosen last, whose
    // button is checked again.
    ClickBaseMap(1);
    ClickMap(0);
    EXPECT_EQ(KindChecks(), std::vector<bool>({false, false, false}));
    ClickMap(-1);
    EXPECT_EQ(shown->ViewMode(), DisplayMode::Overview);
    EXPECT_EQ(shown->CurrentMap(), nullptr);
    EXPECT_EQ(document.overviewKind, 3);
    EXPECT_EQ(KindChecks(), std::vector<bool>({false, true, false}));
}

// The status bar's coordinate system follows the map the view shows, whichever way the view came to show
// it: a change of the project's current map (the view follows the notice, the frame follows the view after
// it), a base-map button of the location-map pane (the frame asked the view), a map that is gone.
TEST_F(MapMessagesTest, TheStatusBarFollowsTheMapShownWhateverMadeTheViewShowIt)
{
    const auto coordinateSystem = [this] { return frame->StatusTexts()[0]; };
    const QString latLong = QStringLiteral(" 座標系： 緯度経度");
    EXPECT_EQ(coordinateSystem(), latLong);
    const auto addPlaneMap = [](Project& project) {
        LocationMap map = project.maps.MakeNewMap();
        map.kind = LocationMap::kRegisteredPicture;
        map.zone = 9;
        project.maps.Append(map);
        return project.maps.MakeCurrent(0);
    };
    ASSERT_TRUE(document.Change(ProjectChange::Maps | ProjectChange::CurrentMap, addPlaneMap).Ok());
    ASSERT_EQ(shown->ViewMode(), DisplayMode::PlaneMap);
    EXPECT_EQ(coordinateSystem(), QStringLiteral(" 座標系： 平面直角座標系　系番号：Ⅸ"));

    QTest::mouseClick(pane->KindButton(1), Qt::LeftButton);
    ASSERT_EQ(shown->ViewMode(), DisplayMode::Overview);
    EXPECT_EQ(coordinateSystem(), latLong);

    // Shown again from the pane's row, then deleted: the view leaves it for the overview.
    ClickMap(0);
    ASSERT_EQ(shown->ViewMode(), DisplayMode::PlaneMap);
    ASSERT_EQ(coordinateSystem(), QStringLiteral(" 座標系： 平面直角座標系　系番号：Ⅸ"));
    Edit([](Project& project) { project.maps.DeleteMap(0, project.MapFolder()); });
    ASSERT_EQ(shown->ViewMode(), DisplayMode::Overview);
    EXPECT_EQ(coordinateSystem(), latLong);
}

TEST_F(MapMessagesTest, AWebBaseMapLeavesTheMapAtItsZoomAndClosesTheLedger)
{
    AddWebMaps();
    ClickMap(1);
    ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1);
    ASSERT_NE(Ledger()->Dialog(), nullptr);

    // The pane's "淡色地図" button.
    ClickBaseMap(1);
    EXPECT_EQ(Ledger()->Dialog(), nullptr);
    EXPECT_EQ(shown->ViewMode(), DisplayMode::Overview);
    EXPECT_EQ(shown->CurrentMap(), nullptr);
    EXPECT_EQ(shown->Zoom(), 16);  // the zoom of the web map left
    EXPECT_EQ(document.overviewKind, 3);
    EXPECT_EQ(pane->SelectedMap(), -1);
    EXPECT_EQ(document.BaseMapKind(), 1);
    EXPECT_EQ(KindChecks(), std::vector<bool>({false, true, false}));

    // From the overview the zoom stays where the user had it.
    shown->MapServer().SetZoom(9);
    ClickBaseMap(2);
    EXPECT_EQ(shown->Zoom(), 9);
    EXPECT_EQ(document.overviewKind, 4);
    EXPECT_EQ(KindChecks(), std::vector<bool>({false, false, true}));
}

TEST_F(MapMessagesTest, WhileTheSiteMapDialogShowsTheViewKeepsToTheSiteMap)
{
    AddWebMaps();
    ClickMap(0);
    ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenSiteMapDlg), 1);
    // Opening it left the map for the overview; without site maps the base maps still change the view.
    EXPECT_EQ(pane->SelectedMap(), -1);
    EXPECT_EQ(shown->CurrentMap(), nullptr);
    ClickBaseMap(2);
    EXPECT_EQ(document.overviewKind, 4);

    Edit([](Project& p) { ASSERT_TRUE(p.AddSiteMap(3, Rect2(136.74, 37.58, 136.84, 37.66), 12)); });
    // Whatever row the dialog is on, its first site map shows; the pane keeps the base map's button.
    app::CCmdSiteMapDlg* dialog = frame->SiteMaps().Dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Grid()->SetActiveCell(1, 2);
    dialog->ShowSiteMapsInView();
    EXPECT_EQ(shown->CurrentSiteMap(), &document.GetProject().siteMaps.maps[0]);
    EXPECT_EQ(shown->ViewMode(), DisplayMode::TileMap);
    EXPECT_EQ(KindChecks(), std::vector<bool>({false, false, true}));
    // A base map now does nothing: the site map stays on its own tiles.
    const int siteKind = document.overviewKind;
    ClickBaseMap(0);
    EXPECT_EQ(shown->CurrentSiteMap(), &document.GetProject().siteMaps.maps[0]);
    EXPECT_EQ(document.overviewKind, siteKind);

    // Its end (saving) puts the view back on the pane's base map and the menus back on.
    const QString file = document.GetProject().ProjectFilePath();
    ASSERT_TRUE(QFile::remove(file));
    dialog->CloseButton()->click();
    EXPECT_EQ(frame->SiteMaps().Dialog(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(shown->CurrentSiteMap(), nullptr);
    EXPECT_EQ(shown->ViewMode(), DisplayMode::Overview);
    // The menus follow the dialog gone on the turn's gathering of the states.
    SettleEvents();
    EXPECT_TRUE(frame->menuBar()->isEnabled());
    // Without the dialog the site maps change nothing in the view.
    EXPECT_EQ(frame->SiteMaps().ShowSiteMaps(), 0);
}

TEST_F(MapMessagesTest, TheLedgersRowBecomesThePhotoSelection)
{
    AddWebMaps();
    Edit([](Project& p) {
        PlacedPhoto placed;
        placed.photoId = p.photos.photos.front().id;
        placed.x = 136.79;
        placed.y = 37.62;
        ASSERT_TRUE(p.maps.maps[0].photos.Add(placed));
    });
    ClickMap(0);
    ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1);
    ASSERT_NE(Ledger()->Dialog(), nullptr);
    ASSERT_EQ(Ledger()->Dialog()->GetCurrentPhotoIndex(), 0);

    const int renders = shown->RenderCount();
    EXPECT_EQ(frame->Ledger().TakeSelectionFromLedger(), 1);
    EXPECT_TRUE(PhotoSelected());
    EXPECT_EQ(frame->PhotoListPane().GetSelectedRows(), std::vector<int>({1}));
    SettleEvents();
    EXPECT_GT(shown->RenderCount(), renders);

    // The ledger open, another map keeps the photo selection and rebinds the ledger to that map.
    ClickMap(1);
    EXPECT_TRUE(PhotoSelected());
    EXPECT_EQ(Ledger()->Dialog()->MapIndex(), 1);
}

TEST_F(MapMessagesTest, TheSaveCommandWritesTheProjectFileOrSaysWhyNot)
{
    const QString path = document.GetProject().ProjectFilePath();
    ASSERT_TRUE(QFile::remove(path));
    frame->RunCommand(app::kCmdFileSave);
    Project reread;
    ASSERT_EQ(LoadProject(reread, path), kProjectOk);
    EXPECT_EQ(reread.photos.photos.size(), 1u);
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ケルヴォル Version 2 - 現場"));

    // A project folder that is gone: the user is told, nothing is written.
    ASSERT_TRUE(QDir(document.GetProject().DataFolder()).removeRecursively());
    frame->RunCommand(app::kCmdFileSave);
    ASSERT_EQ(prompts.asked().size(), 1u);
    // What failed, why, and which file.
    EXPECT_TRUE(prompts.asked()[0].text.startsWith(ProjectErrorText(kProjectPathMissing) +
                                                   QStringLiteral("\nプロジェクトのフォルダが見つかりません。\n\n") +
                                                   QDir::toNativeSeparators(path)))
        << prompts.asked()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));

    // While busy the command does not run.
    prompts.clear();
    frame->LockUI(true);
    frame->RunCommand(app::kCmdFileSave);
    frame->LockUI(false);
    EXPECT_TRUE(prompts.asked().empty());
}

}  // namespace
