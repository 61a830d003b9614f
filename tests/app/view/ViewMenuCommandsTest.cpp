// The main view's right-button menu in the whole frame, driven by the mouse and the keys: its items reach
// the frame's handlers and do what they say, also while the site location map dialog shows its map.
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>

#include "GridInput.h"
#include "MainViewFixture.h"
#include "SettleEvents.h"
#include "UserInput.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/defs/CommandIds.h"
#include "app/frame/SiteMapCommands.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PhotoRows.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "model/ProjectFile.h"

namespace {

// A right click in the view at `at` whose menu is answered by choosing the item with the keys; false when
// no menu opened or the item was not there to choose.
bool ChooseInViewMenu(CTavrelView& view, QPoint at, int command)
{
    bool chosen = false;
    const QPointer<QTimer> hand = userinput::ChooseWhenPopupOpens(command, chosen);
    QTest::mouseMove(&view, at);
    QTest::mouseClick(&view, Qt::RightButton, {}, at);
    // The menu shows without a loop of its own: the hand arranged above answers it a moment later.
    userinput::AwaitPopupAnswer(hand);
    SettleEvents();
    return chosen;
}

}  // namespace

TEST_F(MainFrameViewTest, WhileTheSiteMapDialogShowsItsMapTheClearItemsClearTheSelectedPhoto)
{
    app::ScriptedPrompts prompts;
    // The photo is chosen in the list, the dialog opened from the flow pane and its site map set from
    // what the view shows.
    app::CPanePhotoDlg& photos = frame->PhotoListPane();
    gridinput::ClickCell(*photos.Grid(), app::kColFileName, 1);
    ASSERT_EQ(photos.GetSelectedRows(), std::vector<int>({1}));
    auto* various = qobject_cast<app::CPaneVarious*>(frame->FlowPane()->widget());
    ASSERT_NE(various, nullptr);
    QTest::mouseClick(various->Flow()->Step(QStringLiteral("現場位置図")), Qt::LeftButton);
    app::CCmdSiteMapDlg* dialog = frame->SiteMaps().Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    QTest::mouseClick(dialog->SetFromViewButton(), Qt::LeftButton);
    SettleEvents();
    ASSERT_EQ(document.GetProject().siteMaps.Count(), 1);
    const PhotoRecord& photo = document.GetProject().photos.photos[0];
    ASSERT_TRUE(photo.HasPosition());
    ASSERT_FALSE(IsUnset(photo.direction));

    const QPoint at(300, 200);
    EXPECT_TRUE(ChooseInViewMenu(*shown, at, app::kCmdClearDirection));
    EXPECT_TRUE(IsUnset(document.GetProject().photos.photos[0].direction));
    EXPECT_TRUE(document.GetProject().photos.photos[0].HasPosition());
    EXPECT_TRUE(ChooseInViewMenu(*shown, at, app::kCmdClearLatLong));
    EXPECT_FALSE(document.GetProject().photos.photos[0].HasPosition());
    // Both reached the project file.
    Project saved;
    ASSERT_EQ(LoadProject(saved, document.GetProject().ProjectFilePath()), kProjectOk);
    EXPECT_FALSE(saved.photos.photos[0].HasPosition());
    EXPECT_TRUE(IsUnset(saved.photos.photos[0].direction));
    // The photo has no position now: 写真を配置 would put it at the centre of the overview, which the view
    // does not show while the dialog shows the site map, so the item is greyed rather than doing nothing.
    EXPECT_FALSE(ChooseInViewMenu(*shown, at, app::kCmdPlaceOnWebMap));
    EXPECT_FALSE(document.GetProject().photos.photos[0].HasPosition());
}

TEST_F(MainFrameViewTest, WhileTheSiteMapDialogShowsTheOverviewPlaceOnWebMapPlacesThePhotoAtItsCentre)
{
    app::ScriptedPrompts prompts;
    app::CPanePhotoDlg& photos = frame->PhotoListPane();
    gridinput::ClickCell(*photos.Grid(), app::kColFileName, 1);
    ASSERT_EQ(photos.GetSelectedRows(), std::vector<int>({1}));
    const QPoint at(300, 200);
    ASSERT_TRUE(ChooseInViewMenu(*shown, at, app::kCmdClearLatLong));
    ASSERT_FALSE(document.GetProject().photos.photos[0].HasPosition());
    // The dialog opened from the flow pane, no site map made yet: the view shows the overview.
    auto* various = qobject_cast<app::CPaneVarious*>(frame->FlowPane()->widget());
    ASSERT_NE(various, nullptr);
    QTest::mouseClick(various->Flow()->Step(QStringLiteral("現場位置図")), Qt::LeftButton);
    ASSERT_NE(frame->SiteMaps().Dialog(), nullptr);
    ASSERT_TRUE(frame->SiteMaps().Dialog()->isVisible());
    ASSERT_EQ(document.GetProject().siteMaps.Count(), 0);
    ASSERT_EQ(shown->ViewMode(), DisplayMode::Overview);
    // The menu bar, off while the dialog shows, keeps the command's own rule.
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->menuBar()->isEnabled());
    EXPECT_TRUE(frame->Action(app::kCmdPlaceOnWebMap)->isEnabled());

    EXPECT_TRUE(ChooseInViewMenu(*shown, at, app::kCmdPlaceOnWebMap));
    const PhotoRecord& placed = document.GetProject().photos.photos[0];
    ASSERT_TRUE(placed.HasPosition());
    const fe::geo::GeoPoint centre = shown->MapServer().Center();
    EXPECT_DOUBLE_EQ(placed.position.longitude, centre.longitude);
    EXPECT_DOUBLE_EQ(placed.position.latitude, centre.latitude);
}
