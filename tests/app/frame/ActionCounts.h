#pragma once

// What one user action cost, counted on a whole frame with its real view: the document's notices, the
// view's renders, the fills of the photo and map lists, the saves and the map thumbnails made again. The earlier turns of the event loop
// are settled before the action and the action's own turn after it.

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <ostream>

#include "../view/MainViewFixture.h"
#include "GridInput.h"
#include "SettleEvents.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/Spread7U.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "model/LocationMap.h"

struct Counts
{
    int notices = 0;
    int renders = 0;
    int photoFills = 0;
    int mapFills = 0;
    int saves = 0;
    int thumbnails = 0;  // the map pane's thumbnails made again
    bool operator==(const Counts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "notices " << c.notices << ", renders " << c.renders << ", photo list fills " << c.photoFills
               << ", map list fills " << c.mapFills << ", saves " << c.saves
               << ", thumbnails " << c.thumbnails;
}

class CountingFrameTest : public MainFrameViewTest
{
protected:
    void SetUp() override
    {
        MainFrameViewTest::SetUp();
        // The docks move at once, so that no step of an earlier layout's animation lands in a later action.
        frame->setAnimated(false);
        // A tile that failed while the server was closed is retried after a delay, and a retry coming due
        // renders the view; on a loaded machine one could come due inside an action's dialog. The
        // retries wait longer than any test here runs.
        shown->MapServer().Server().SetRetryDelays(std::chrono::hours(1), std::chrono::hours(1));
        maps = &frame->MapListPane();
        photos = &frame->PhotoListPane();
        QObject::connect(&document, &CTavrelDoc::ProjectChanged, [this](const ProjectNotice& notice) {
            ++notices;
            if (notice.kinds & ~kRunTimeChanges)
                ++saves;
            announced.push_back(notice);
        });
    }

    Counts Now() const
    {
        return {notices, shown->RenderCount(), photos->FillCount(), maps->FillCount(), saves, maps->ThumbnailCount()};
    }

    // What the action cost once the loop has turned: the earlier turns are settled first, and the tile
    // server closes with the service's worker stopped, so that no tile arriving meanwhile (a dialog runs
    // its own loop) adds a render. The view's tile timer is held for the action as well: the map pane's
    // thumbnails share the view's tile service and start its worker again, and a tile of theirs that
    // settles while a dialog's loop runs would otherwise have the timer draw the view once more. The
    // notices the action made are in `announced`.
    Counts Measure(const std::function<void()>& action)
    {
        WaitForThumbnails();
        SettleEvents();
        shown->MapServer().Server().Stop();
        shown->MapServer().Server().Close();
        (void)shown->OnTileTimer();
        const QSignalBlocker tileTimerHeld(shown->TileTimer());
        const Counts before = Now();
        announced.clear();
        action();
        SettleEvents();
        const Counts after = Now();
        return {after.notices - before.notices, after.renders - before.renders, after.photoFills - before.photoFills,
                after.mapFills - before.mapFills, after.saves - before.saves, after.thumbnails - before.thumbnails};
    }

    // Lets the loop turn until the map pane has made its thumbnails, which it makes in the background (a
    // bound only a hang reaches).
    void WaitForThumbnails() const
    {
        QElapsedTimer waited;
        waited.start();
        while (maps->MakingThumbnails() && waited.elapsed() < 60000)
            QTest::qWait(5);
        ASSERT_FALSE(maps->MakingThumbnails());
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

    // A click on a map's name in the map pane.
    void ClickMap(int index) { gridinput::ClickCell(*maps->Grid(), 2, index + 1); }

    app::ScriptedPrompts prompts;
    app::CPaneVariousDlg* maps = nullptr;
    app::CPanePhotoDlg* photos = nullptr;
    int notices = 0;
    int saves = 0;
    std::vector<ProjectNotice> announced;
};
