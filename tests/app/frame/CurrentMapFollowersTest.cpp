// The current map is kept in one place, the project: whichever way the user changes it (a click on a row of
// the location-map pane, the ledger opened without one, a map deleted, a project opened), the one notice of
// that change brings the pane's row and buttons, the view, the status bar and the ledger to it.
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "../view/MainViewFixture.h"
#include "GridInput.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "model/LocationMap.h"

namespace {

class CurrentMapFollowersTest : public MainFrameViewTest
{
protected:
    void SetUp() override
    {
        MainFrameViewTest::SetUp();
        // Map 1 in a plane zone over its picture, map 2 a web map: the status bar names the zone of each.
        Edit([](Project& p) {
            LocationMap plane = p.maps.MakeNewMap();
            plane.kind = LocationMap::kRegisteredPicture;
            plane.zone = 9;
            p.maps.Append(plane);
            ASSERT_TRUE(p.maps.AddWebMap(3, Rect2(136.77, 37.60, 136.79, 37.62), 16, false));
        });
        QObject::connect(&document, &CTavrelDoc::ProjectChanged, frame.get(),
                         [this](const ProjectNotice& notice) {
                             if (notice.kinds & ProjectChange::CurrentMap)
                                 notices.push_back(notice.kinds);
                         });
        pane = &frame->MapListPane();
    }

    // What the one notice of an action brought along, against the project's current map.
    void ExpectAllFollow(const char* action, bool ledgerOpen)
    {
        SCOPED_TRACE(action);
        ASSERT_EQ(notices.size(), 1u);
        const int current = document.GetProject().maps.CurrentIndex();
        // The pane: the current map's row, or the base map's button with none.
        EXPECT_EQ(pane->SelectedMap(), current);
        for (int kind = 0; kind < 3; ++kind)
            EXPECT_EQ(pane->KindButton(kind)->checked, current < 0 && kind == document.BaseMapKind()) << kind;
        // The view and the status bar.
        EXPECT_EQ(shown->CurrentMapIndex(), current);
        EXPECT_EQ(shown->ViewMode(), current < 0    ? DisplayMode::Overview
                                     : current == 0 ? DisplayMode::PlaneMap
                                                    : DisplayMode::TileMap);
        EXPECT_EQ(frame->StatusTexts()[0], current == 0
                                               ? QStringLiteral(" 座標系： 平面直角座標系　系番号：Ⅸ")
                                               : QStringLiteral(" 座標系： 緯度経度"));
        EXPECT_EQ(frame->CurrentState().viewMode, shown->ViewMode());
        // The ledger: on the current map, or gone with none.
        app::CReportLocPhotoDlg* ledger = frame->Ledger().Dialog();
        ASSERT_EQ(ledger != nullptr, ledgerOpen);
        if (ledger) {
            EXPECT_EQ(ledger->MapIndex(), current);
        }
    }

    app::ScriptedPrompts prompts;
    app::CPaneVariousDlg* pane = nullptr;
    std::vector<ProjectChanges> notices;  // the notices of a change of the current map
};

TEST_F(CurrentMapFollowersTest, EveryWayToAnotherCurrentMapReachesEveryFollowerThroughOneNotice)
{
    ASSERT_EQ(pane->Grid()->Rows(), 2);
    // The ways, each from where the one before left the program, with the current map it leaves and
    // whether the ledger shows then.
    const struct
    {
        const char* action;
        std::function<void()> run;
        int current;
        bool ledgerOpen;
    } cases[] = {
        {"a row clicked", [this] { gridinput::ClickCell(*pane->Grid(), 2, 2); }, 1, false},
        // Ctrl and a click on it: no map is current, the overview shows on the base map.
        {"the current row let go", [this] { gridinput::ClickCell(*pane->Grid(), 2, 2, Qt::ControlModifier); },
         -1, false},
        // The ledger opened without a current map takes the first map and makes it current.
        {"the ledger opened", [this] { ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1); }, 0,
         true},
        // With the ledger open another row, in another column than the active cell's: the ledger turns
        // to that map.
        {"a row clicked under the ledger", [this] { gridinput::ClickCell(*pane->Grid(), 3, 2); }, 1, true},
        // The current map deleted: the one before it takes its place, the ledger of the map gone closes.
        {"the current map deleted",
         [this] {
             prompts.QueueAnswer(app::PromptAnswer::Yes);
             QTest::mouseClick(pane->DeleteButton(), Qt::LeftButton);
             ASSERT_EQ(document.GetProject().maps.Count(), 1);
         },
         0, false},
        {"a base map chosen", [this] { QTest::mouseClick(pane->KindButton(2), Qt::LeftButton); }, -1, false},
        {"a row clicked again", [this] { gridinput::ClickCell(*pane->Grid(), 2, 1); }, 0, false},
        // A project opened (the same file again) starts on the overview on the standard base map.
        {"a project opened", [this] { frame->OpenProjectPath(document.ProjectFilePath()); }, -1, false},
    };
    for (const auto& c : cases) {
        notices.clear();
        c.run();
        ASSERT_EQ(document.GetProject().maps.CurrentIndex(), c.current) << c.action;
        ExpectAllFollow(c.action, c.ledgerOpen);
    }
    EXPECT_EQ(document.BaseMapKind(), 0);
}

}  // namespace
