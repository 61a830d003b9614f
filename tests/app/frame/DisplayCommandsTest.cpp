// The 表示 menu's switches and number kinds, the settings commands' rules, the attribution button and the
// browser address of the view's context command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>
#include <cfloat>
#include <climits>

#include "../view/MainViewFixture.h"
#include "FileBytes.h"
#include "GridInput.h"
#include "SettleEvents.h"
#include "app/FolderOpener.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/defs/CommandRules.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/DisplayCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/frame/WebAddresses.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/settings/SetMarkTemplateDlg.h"
#include "fe/AppFolders.h"

using namespace app;

namespace {

// Each case sets four fields of a UiState and checks every command of each column against that
// column's expected bit. Both commands of a pair must agree. For example, the "overview" row
// expects fit off and both overview switches on, while "site-map dialog over a web map" turns the
// overview switches on and the map switches and settings off.
TEST(DisplayRules, EnabledOverBusyModeProjectAndSiteMapDialog)
{
    // Columns: fit, overview switches (32934/32789), map switches (32935/32790), grey marks, tracks,
    // number kinds, mark and item settings, cache clearing, browser, attribution.
    const int commands[][2] = {{kCmdViewAll, kCmdViewAll},
                               {kCmdShowPhotoPositions, kCmdShowMapFramesOnWeb},
                               {kCmdShowMapPhotoPositions, kCmdShowMapFramesOnMap},
                               {kCmdShowGreyPhotoMarks, kCmdShowGreyPhotoMarks},
                               {kCmdShowTrack, kCmdShowTrack},
                               {kCmdPhotoNumbers, kCmdMapPhotoNumbers},
                               {kCmdMarkSettings, kCmdFixedItemNames},
                               {kCmdClearTileCache, kCmdClearTileCache},
                               {kCmdOpenWebMapInBrowser, kCmdOpenWebMapInBrowser},
                               {kCmdAttribution, kCmdAttribution}};
    const struct
    {
        const char* what;
        bool busy, project;
        DisplayMode mode;
        bool siteMapDialog;
        // There is one entry for each row of `commands`, so the ten here must stay in step with
        // that table's ten pairs.
        bool enabled[10];
    } cases[] = {
        {"overview", false, true, DisplayMode::Overview, false, {0, 1, 0, 0, 1, 0, 1, 1, 1, 1}},
        {"picture map", false, true, DisplayMode::PictureMap, false, {1, 0, 1, 0, 1, 1, 1, 1, 1, 0}},
        {"plane picture map", false, true, DisplayMode::PlaneMap, false, {1, 0, 1, 1, 1, 1, 1, 1, 1, 0}},
        {"web map", false, true, DisplayMode::TileMap, false, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"site-map dialog over a web map", false, true, DisplayMode::TileMap, true, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1}},
        {"no project", false, false, DisplayMode::TileMap, false, {1, 0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"busy overview", true, true, DisplayMode::Overview, false, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
        {"busy web map", true, true, DisplayMode::TileMap, false, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
        {"busy picture map", true, true, DisplayMode::PictureMap, false, {0, 0, 0, 0, 0, 0, 0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fields this loop does not set keep the defaults a plain UiState has.
        UiState s;
        s.busy = c.busy;
        s.project = c.project;
        s.viewMode = c.mode;
        s.siteMapDialogVisible = c.siteMapDialog;
        // `k` indexes both the command pairs and the expected bits.
        for (size_t k = 0; k < std::size(commands); ++k)
            for (const int command : commands[k])
                EXPECT_EQ(CommandEnabled(command, s), c.enabled[k]) << command;
    }
    // The attribution needs a document; the comment and tile editors only "not busy".
    UiState none;
    // Only `hasDocument` differs from a default state, so the refusal comes from the missing
    // document alone.
    none.hasDocument = false;
    EXPECT_FALSE(CommandEnabled(kCmdAttribution, none));
    UiState busy;
    // Only `busy` differs from a default state, so these two refusals rest on busy alone.
    busy.busy = true;
    EXPECT_FALSE(CommandEnabled(kCmdCommentTemplates, busy));
    EXPECT_FALSE(CommandEnabled(kCmdTileSettings, busy));
}

TEST(DisplayRules, CheckedStatesFollowTheirFlags)
{
    const struct
    {
        int command;
        // This is a pointer to a bool member, so one loop can set the flag of whichever switch a
        // row names.
        bool UiState::*flag;
    } switches[] = {{kCmdShowPhotoPositions, &UiState::showShotPhotos},
                    {kCmdShowMapFramesOnWeb, &UiState::showOverviewFrames},
                    {kCmdShowMapPhotoPositions, &UiState::showMapPhotos},
                    {kCmdShowMapFramesOnMap, &UiState::showMapFrames},
                    {kCmdShowGreyPhotoMarks, &UiState::showGreyMarks},
                    {kCmdShowTrack, &UiState::showTracks}};
    for (const auto& s : switches) {
        UiState state;
        EXPECT_FALSE(CommandChecked(s.command, state)) << s.command;
        // Only this switch's flag is raised on a state whose other flags are all still false.
        state.*s.flag = true;
        EXPECT_TRUE(CommandChecked(s.command, state)) << s.command;
        // Each check reads its own flag only.
        for (const auto& other : switches) {
            if (other.command != s.command) {
                EXPECT_FALSE(CommandChecked(other.command, state)) << other.command;
            }
        }
    }
    UiState kinds;
    // The two number commands are a pair: kind 0 checks kCmdPhotoNumbers, kind 1 checks
    // kCmdMapPhotoNumbers, and never both.
    for (const int kind : {0, 1}) {
        kinds.numberKind = kind;
        EXPECT_EQ(CommandChecked(kCmdPhotoNumbers, kinds), kind == 0);
        EXPECT_EQ(CommandChecked(kCmdMapPhotoNumbers, kinds), kind == 1);
    }
}

// Coordinates are written with seven decimals, rounded: -33.12345678 gives -33.1234568, and
// -70.000000049 gives -70.0000000. A latitude of DBL_MAX, a longitude of -9e32 or a zoom of
// INT_MIN leaves only that field empty, while the commas and the closing z stay.
TEST(DisplayCommands, BrowserAddress)
{
    // The base has no trailing slash; the address adds "/maps/@" to it.
    const QString base = QStringLiteral("https://maps.test");
    const struct
    {
        double lat, lon;
        int zoom;
        const char* expected;
    } cases[] = {
        {35.5, 139.25, 15, "https://maps.test/maps/@35.5000000,139.2500000,15z"},
        {DBL_MAX, 139.25, 15, "https://maps.test/maps/@,139.2500000,15z"},
        {35.5, -9e32, 15, "https://maps.test/maps/@35.5000000,,15z"},
        {35.5, 139.25, INT_MIN, "https://maps.test/maps/@35.5000000,139.2500000,z"},
        {-33.12345678, -70.000000049, 3, "https://maps.test/maps/@-33.1234568,-70.0000000,3z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebMapPointAddress(base, c.lat, c.lon, c.zoom), QString::fromUtf8(c.expected));
}

// The frame with its view: the switches redraw without writing a file, the checks follow the view.
class DisplayFrameTest : public MainViewTest
{
protected:
    // The frame is built over the fixture's document and its view is shown at 900 by 700. The file
    // opener is replaced by a recorder, so the browser and attribution commands append their
    // address to `opened` instead of opening anything, and return true as a successful open.
    void SetUp() override
    {
        MainViewTest::SetUp();
        frame = std::make_unique<CMainFrame>(document);
        shown = ShowViewInFrame(document, *frame, QSize(900, 700));
        SetFileOpener([this](const QString& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override
    {
        // An empty opener is put back because the recorder captures `this`, and a later test
        // calling it after this fixture is gone would write into a destroyed list.
        SetFileOpener({});
        frame.reset();
    }

    // Each entry is a file name followed by its modification time in milliseconds. Comparing two
    // lists therefore catches any file created, removed or rewritten in the writable folder in
    // between.
    QStringList WritableFiles() const
    {
        QStringList files;
        QDir dir(fe::GetWritableFolder());
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files))
            files << info.fileName() + QString::number(info.lastModified().toMSecsSinceEpoch());
        return files;
    }

    std::unique_ptr<CMainFrame> frame;
    CTavrelView* shown = nullptr;
    QStringList opened;
};

// Both overview switches start enabled and checked. Each run of a command flips the view's display
// flag at once, and the action's check follows it.
TEST_F(DisplayFrameTest, SwitchesRedrawAndShowTheirChecks)
{
    const QStringList before = WritableFiles();
    const struct
    {
        int command;
        ViewDisplay::Switch which;
    } switches[] = {{kCmdShowPhotoPositions, ViewDisplay::kShotPhotos},
                    {kCmdShowMapFramesOnWeb, ViewDisplay::kOverviewFrames}};
    for (const auto& s : switches) {
        QAction* action = frame->Action(s.command);
        ASSERT_NE(action, nullptr);
        frame->UpdateCommandStates();
        EXPECT_TRUE(action->isEnabled());
        EXPECT_TRUE(action->isChecked());
        const int renders = shown->RenderCount();
        // The display changes within RunCommand, but the render is counted only after
        // SettleEvents, because it comes in a later turn of the loop.
        frame->RunCommand(s.command);
        EXPECT_FALSE(shown->Display().Shows(s.which));
        SettleEvents();
        EXPECT_GT(shown->RenderCount(), renders);
        EXPECT_FALSE(action->isChecked());
        frame->RunCommand(s.command);
        EXPECT_TRUE(shown->Display().Shows(s.which));
        EXPECT_TRUE(action->isChecked());
    }
    // Out of the overview these two are refused; the map switches are not.
    Edit(
        [](Project& p) { ASSERT_TRUE(p.maps.AddWebMap(3, Rect2(136.78, 37.61, 136.80, 37.63), 16, false)); });
    // Selecting map 0 leaves the overview. The photo-position switch then leaves kShotPhotos as it
    // was, while the map-frames command still acts and leaves kMapFrames off.
    ASSERT_TRUE(shown->SelectLocationMap(0));
    frame->RunCommand(kCmdShowPhotoPositions);
    EXPECT_TRUE(shown->Display().Shows(ViewDisplay::kShotPhotos));
    frame->RunCommand(kCmdShowMapFramesOnMap);
    EXPECT_FALSE(shown->Display().Shows(ViewDisplay::kMapFrames));
    // None of the switching wrote, created or removed a file in the writable folder.
    EXPECT_EQ(WritableFiles(), before);
}

// With `on` at 0 first, the first run turns tracks off, so tracks start on; the second run turns
// them back on. Both drawers' `showTracks` are compared as numbers against `on`.
TEST_F(DisplayFrameTest, TrackSwitchFlipsEachDrawerAndNumberKindsReachBoth)
{
    // One switch of the view, which both drawers follow, and the menu's check with it.
    for (const int on : {0, 1}) {
        frame->RunCommand(kCmdShowTrack);
        EXPECT_EQ(shown->Display().Shows(ViewDisplay::kTracks), on == 1);
        EXPECT_EQ(shown->WebDrawer().showTracks, on);
        EXPECT_EQ(shown->PictureDrawer().showTracks, on);
        frame->UpdateCommandStates();
        EXPECT_EQ(frame->Action(kCmdShowTrack)->isChecked(), on == 1);
    }

    Edit(
        [](Project& p) { ASSERT_TRUE(p.maps.AddWebMap(3, Rect2(136.78, 37.61, 136.80, 37.63), 16, false)); });
    ASSERT_TRUE(shown->SelectLocationMap(0));
    // Kind 0 reaches the web drawer and the picture drawer alike.
    frame->RunCommand(kCmdPhotoNumbers);
    EXPECT_EQ(shown->WebDrawer().style.numberKind, 0);
    EXPECT_EQ(shown->PictureDrawer().style.numberKind, 0);
    EXPECT_TRUE(frame->Action(kCmdPhotoNumbers)->isChecked());
    EXPECT_FALSE(frame->Action(kCmdMapPhotoNumbers)->isChecked());
    // The kind stays through a visit of the overview.
    ASSERT_TRUE(shown->SelectLocationMap(-1) || shown->ViewMode() == DisplayMode::Overview);
    // A render in the overview happens before the return to the map, so the kind is shown to
    // outlive an overview draw as well.
    shown->RenderView();
    ASSERT_TRUE(shown->SelectLocationMap(0));
    EXPECT_EQ(shown->WebDrawer().style.numberKind, 0);
    frame->RunCommand(kCmdMapPhotoNumbers);
    EXPECT_EQ(shown->WebDrawer().style.numberKind, 1);
    EXPECT_TRUE(frame->Action(kCmdMapPhotoNumbers)->isChecked());
}

TEST_F(DisplayFrameTest, PhotoListNumberColumnFollowsTheViewsNumberKind)
{
    auto* pane = frame->findChild<CPanePhotoDlg*>();
    ASSERT_NE(pane, nullptr);
    CSpread7U& grid = *pane->Grid();
    // Exactly one of the two number columns is visible; this returns whether that column is the
    // map-number one.
    const auto showsMapNumbers = [&] {
        const bool map = !grid.isColumnHidden(kColMapNumber - 1);
        EXPECT_NE(map, !grid.isColumnHidden(kColPhotoNumber - 1)) << "exactly one number column shows";
        return map;
    };
    // A map shown for the first time, made the current map as a new map is: the list numbers as the view's
    // labels and the checked item do.
    const auto addCurrentMap = [](Project& p) {
        return p.maps.AddWebMap(3, Rect2(136.78, 37.61, 136.80, 37.63), 16, false) && p.maps.MakeCurrent(0);
    };
    // The maps and the current map are announced together. The view lands on the new web map with
    // the map-number kind checked, so the list shows map numbers.
    ASSERT_TRUE(document.Change(ProjectChange::Maps | ProjectChange::CurrentMap, addCurrentMap).Ok());
    ASSERT_EQ(shown->ViewMode(), DisplayMode::TileMap);
    frame->UpdateCommandStates();
    ASSERT_TRUE(frame->Action(kCmdMapPhotoNumbers)->isChecked());
    EXPECT_TRUE(showsMapNumbers());
    frame->RunCommand(kCmdPhotoNumbers);
    EXPECT_FALSE(showsMapNumbers());
    // Through a visit of the overview (the location-map pane's 標準地図 button, then the map's row chosen
    // again) the list keeps the chosen kind.
    auto* maps = frame->findChild<app::CPaneVariousDlg*>();
    ASSERT_NE(maps, nullptr);
    // The first kind button takes the view to the overview. The click on row 1 in column 2 brings
    // map 0 back, and the photo-number kind chosen before is still in force.
    QTest::mouseClick(maps->KindButton(0), Qt::LeftButton);
    ASSERT_EQ(shown->ViewMode(), DisplayMode::Overview);
    gridinput::ClickCell(*maps->Grid(), 2, 1);
    ASSERT_EQ(shown->ViewMode(), DisplayMode::TileMap);
    EXPECT_FALSE(showsMapNumbers());
    frame->RunCommand(kCmdMapPhotoNumbers);
    EXPECT_TRUE(showsMapNumbers());
}

// BuildContextMenu records the clicked point. The browser command uses that point and the current
// zoom, and the check on the ending shows the zoom field was not left empty. The attribution
// command opens the tile list page as the second recorded address.
TEST_F(DisplayFrameTest, BrowserOpensTheContextMenuPointAndAttributionTheTileList)
{
    const std::unique_ptr<QMenu> menu = shown->BuildContextMenu(QPoint(100, 120));
    ASSERT_NE(menu, nullptr);
    const fe::geo::GeoPoint point = shown->ClickedPoint();
    // Chosen in the context menu: the command has no menu item of the frame, the view hands it over.
    shown->RunMenuCommand(kCmdOpenWebMapInBrowser);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], WebMapPointAddress(QString::fromUtf8(kWebMapServiceAddress), point.latitude,
                                            point.longitude, shown->Zoom()));
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral(",%1z").arg(shown->Zoom())));
    frame->RunCommand(kCmdAttribution);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QString::fromUtf8(kTileListPageAddress));
}

// The settings are saved first, so the file exists as a baseline. RunCommand shows the dialog
// modally, so each zero-delay timer runs inside the dialog's own loop and works on the active
// modal widget.
TEST_F(DisplayFrameTest, MarkSettingsShowLiveAndCancelLeavesTheFileAlone)
{
    const QString file = QDir(fe::GetWritableFolder()).filePath(QStringLiteral("MarkSetting.bin"));
    ASSERT_TRUE(shown->SaveMarkSettings());
    const QByteArray before = ReadAll(file);
    ASSERT_EQ(shown->MarkSettings().currentIndex, 0);
    // The templates show on location maps.
    Edit(
        [](Project& p) { ASSERT_TRUE(p.maps.AddWebMap(3, Rect2(136.78, 37.61, 136.80, 37.63), 16, false)); });
    ASSERT_TRUE(shown->SelectLocationMap(0));
    int seenRadius = 0, rendersWhileOpen = 0;
    const int renders = shown->RenderCount();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CSetMarkTemplateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SelectTemplate(1);  // shape 2, radius 10 on the screen
        seenRadius = shown->WebDrawer().style.markRadius;
        SettleEvents();
        rendersWhileOpen = shown->RenderCount() - renders;
        dialog->reject();
    });
    frame->RunCommand(kCmdMarkSettings);
    // The radius read while the dialog was open is template 1's core radius, so the choice reached
    // the drawer live.
    EXPECT_EQ(seenRadius, shown->MarkSettings().styles[1].screen.coreRadius);
    EXPECT_GT(rendersWhileOpen, 0);
    // After the reject, the index and the drawer's radius are back on template 0, and the file's
    // bytes are unchanged.
    EXPECT_EQ(shown->MarkSettings().currentIndex, 0);
    EXPECT_EQ(shown->WebDrawer().style.markRadius, shown->MarkSettings().styles[0].screen.coreRadius);
    EXPECT_EQ(ReadAll(file), before);

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CSetMarkTemplateDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SelectTemplate(2);
        dialog->accept();
    });
    frame->RunCommand(kCmdMarkSettings);
    // A fresh set loaded from the file shows that accepting wrote template 2 as the current one.
    MarkSettingSet back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.currentIndex, 2);
}

}  // namespace
