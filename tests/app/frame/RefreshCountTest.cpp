// One user action reaches the screen once: whatever the action changed, the view renders once and each
// list that shows something changed fills once, on the next turn of the event loop; a list that shows
// nothing of the change does not fill, and a click that changed nothing saves nothing.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "../view/MainViewFixture.h"
#include "SettleEvents.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/SpreadGrid.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MapCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/MapPane.h"
#include "app/panes/PhotoPane.h"
#include "model/LocationMap.h"

namespace {

struct Counts
{
    int notices = 0;
    int renders = 0;
    int photoFills = 0;
    int mapFills = 0;
    int saves = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "notices " << c.notices << ", renders " << c.renders << ", photo list fills " << c.photoFills << ", map list fills "
               << c.mapFills << ", saves " << c.saves;
}

class RefreshCountTest : public MainFrameViewTest
{
protected:
    void SetUp() override
    {
        MainFrameViewTest::SetUp();
        // The docks move at once, so that no step of an earlier layout's animation lands in a later action.
        frame->setAnimated(false);
        maps = frame->findChild<app::CPaneVariousDlg*>();
        photos = frame->findChild<app::CPanePhotoDlg*>();
        ASSERT_NE(maps, nullptr);
        ASSERT_NE(photos, nullptr);
        QObject::connect(&document, &CTavrelDoc::ProjectChanged, [this](const ProjectNotice& notice) {
            ++notices;
            const ProjectChanges kinds = notice.kinds;
            if (kinds & ~kRunTimeChanges)
                ++saves;
        });
    }

    Counts Now() const
    {
        return {notices, shown->RenderCount(), photos->FillCount(), maps->FillCount(), saves};
    }

    // What the action cost once the loop has turned: the earlier turns are settled first, and the tile
    // server closes with the service's worker stopped, so that no tile arriving meanwhile (a dialog runs
    // its own loop) adds a render.
    Counts Measure(const std::function<void()>& action)
    {
        SettleEvents();
        shown->MapServer().Server().Stop();
        shown->MapServer().Server().Close();
        (void)shown->OnTileTimer();
        const Counts before = Now();
        action();
        SettleEvents();
        const Counts after = Now();
        return {after.notices - before.notices, after.renders - before.renders, after.photoFills - before.photoFills,
                after.mapFills - before.mapFills, after.saves - before.saves};
    }

    // Two web maps around the start point; the project's photo placed on the first.
    void AddWebMaps()
    {
        Edit([](Project& p) {
            ASSERT_TRUE(p.maps.AddWebMap(2, Rect2(136.78, 37.61, 136.80, 37.63), 15, false));
            ASSERT_TRUE(p.maps.AddWebMap(3, Rect2(136.77, 37.60, 136.79, 37.62), 16, false));
            PlacedPhoto placed;
            placed.photoId = p.photos.photos.front().id;
            placed.x = 136.79;
            placed.y = 37.62;
            ASSERT_TRUE(p.maps.maps[0].photos.Add(placed));
        });
    }

    // A click on a row of the map pane, as its grid reports a move of the active cell.
    void ClickMap(int index, int previous)
    {
        emit maps->Grid()->LeaveCell(1, previous + 1, 1, index + 1, nullptr);
    }

    QPoint MarkOfPhoto() const
    {
        const Point2 at = shown->LatLongToPixel(document.GetProject().photos.photos.front().position, shown->Zoom());
        return QPoint(int(at.x), int(at.y));
    }

    app::ScriptedPrompts prompts;
    app::CPaneVariousDlg* maps = nullptr;
    app::CPanePhotoDlg* photos = nullptr;
    int notices = 0;
    int saves = 0;
};

TEST_F(RefreshCountTest, EachActionRendersOnceAndFillsOnlyTheListsThatChanged)
{
    // The actions, each from where the one before left the program.
    const struct
    {
        const char* action;
        std::function<void()> run;
        Counts expected;
    } cases[] = {
        // A new web map over the overview shown, made the current map in the same change: the map list
        // gains its row and selects it, the photo list shows the map's number columns, the view the map.
        {"make a web map",
         [this] {
             QTimer::singleShot(0, [] {
                 auto* dialog = qobject_cast<app::CSetCoordSystemNoDlg*>(QApplication::activeModalWidget());
                 ASSERT_NE(dialog, nullptr);
                 dialog->OkButton()->click();
             });
             const SiteOverview overview = shown->Overview();
             ASSERT_TRUE(app::AddWebTileMap(*frame));
             const LocationMap& added = document.GetProject().maps.maps.back();
             EXPECT_EQ(added.box, overview.box);
             EXPECT_EQ(added.tileZoom, overview.zoom);
             EXPECT_TRUE(added.IsCurrent());
             EXPECT_EQ(maps->SelectedMap(), 2);
             EXPECT_EQ(shown->CurrentMapIndex(), 2);
             EXPECT_EQ(shown->ViewMode(), 3);
         },
         {1, 1, 1, 1, 1}},
        // Another current map: the photo list shows its numbers; the map list is as it was.
        {"select a map in the pane", [this] { ClickMap(0, 2); }, {1, 1, 1, 0, 0}},
        {"sort the photos", [this] { (void)frame->SendAppMessage(app::kMsgSortLatDesc); }, {1, 1, 1, 0, 1}},
        // A plain click on the web map away from its frame and marks only lets the selection go.
        {"click on the web map",
         [this] { QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); },
         {1, 1, 0, 0, 0}},
    };
    AddWebMaps();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(Measure(c.run), c.expected);
    }
    EXPECT_EQ(document.GetProject().maps.Count(), 3);
    EXPECT_EQ(shown->CurrentMapIndex(), 0);
    EXPECT_EQ(maps->Grid()->Rows(), 3);
}

TEST_F(RefreshCountTest, ReleasingADraggedMarkRendersOnceAndLeavesTheMapListAlone)
{
    const int photoId = document.GetProject().photos.photos.front().id;
    ASSERT_EQ(frame->SendAppMessage(app::kMsgSelectPhoto, photoId), 1);
    SettleEvents();
    const QPoint from = MarkOfPhoto();
    const QPoint to = from + QPoint(40, 25);
    const fe::geo::GeoPoint before = document.GetProject().photos.photos.front().position;
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(shown, (from + to) / 2);
    QTest::mouseMove(shown, to);
    EXPECT_EQ(Measure([&] { QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, to); }),
              (Counts{1, 1, 1, 0, 1}));
    EXPECT_NE(document.GetProject().photos.photos.front().position.longitude, before.longitude);
}

TEST_F(RefreshCountTest, ALedgerEditRendersOnceAndFillsThePhotoListOnce)
{
    AddWebMaps();
    ClickMap(0, -1);
    ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1);
    app::CReportLocPhotoDlg* ledger = frame->Ledger().Dialog();
    ASSERT_NE(ledger, nullptr);
    app::CSpread7U& grid = *ledger->Grid();
    const Counts counted = Measure([&] {
        grid.setFocus();
        grid.SetActiveCell(app::CReportLocPhotoDlg::kColComment, 1);
        grid.SetEditMode(true);
        auto* editor = grid.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("法面"));
        grid.SetEditMode(false);
    });
    EXPECT_EQ(counted, (Counts{1, 1, 1, 0, 1}));
    EXPECT_EQ(document.GetProject().maps.maps[0].photos.entries.front().comment, QStringLiteral("法面"));
}

}  // namespace
