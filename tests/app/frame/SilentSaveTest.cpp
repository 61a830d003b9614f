// Edits that save the project without a word of their own (the photo pane's sort, the map pane's reorder,
// the survey's sort, the photo commands on the pane's selection): when the project file cannot be
// replaced the user is told, exactly once per action.
#include <gtest/gtest.h>

#include <QDockWidget>

#include "GridInput.h"
#include "PhotoFrameFixture.h"
#include "SettleEvents.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/reservoir/ReservoirPhotoDlg.h"

namespace {

// Three photos, the first two with a position and a direction, two web maps, the photos placed on the
// first map as P1 to P3.
struct SiteFrame : PhotoFrame
{
    // Three photos; the first two get latitudes 35.1 and 35.2, the third stays unset, so the
    // placement case has a photo with no position to give one.
    SiteFrame() : PhotoFrame(3)
    {
        SetPositions({35.1, 35.2, kUnset});
        // Set up while the project file can still be written, so these saves succeed and raise no
        // prompt of their own.
        EXPECT_TRUE(
            document
                .Change(ProjectChange::Maps,
                        [](Project& project) {
                            // If either web map cannot be added, the change returns false and the
                            // EXPECT_TRUE fails; the second map gets no placed photos.
                            if (!project.maps.AddWebMap(2, Rect2(139.0, 35.0, 139.1, 35.1), 16, false) ||
                                !project.maps.AddWebMap(3, Rect2(139.2, 35.0, 139.3, 35.1), 16, false))
                                return false;
                            // Every photo goes on the first map in id order, numbered "P<id>", so
                            // PlacedOrder starts as {1, 2, 3}.
                            for (const PhotoRecord& photo : project.photos.photos) {
                                PlacedPhoto entry;
                                entry.photoId = photo.id;
                                entry.numberText = QStringLiteral("P%1").arg(photo.id);
                                project.maps.maps[0].photos.entries.push_back(entry);
                            }
                            return true;
                        })
                .Ok());
        // Each case then counts only the prompts its own action raised.
        prompts.clear();
    }

    app::CPanePhotoDlg& PhotoPane() const
    {
        return *qobject_cast<app::CPanePhotoDlg*>(frame->PhotoPane()->widget());
    }
    // A click on the row in the photo pane: that photo alone is selected.
    void SelectPhotoRow(int row) const { gridinput::ClickCell(*PhotoPane().Grid(), app::kColFileName, row); }
    app::CPaneVariousDlg& MapPane() const
    {
        return *qobject_cast<app::CPaneVarious*>(frame->FlowPane()->widget())->Maps();
    }
    // The photo ids of the first map's entries, in entry order.
    std::vector<int> PlacedOrder() const
    {
        std::vector<int> ids;
        for (const PlacedPhoto& entry : document.GetProject().maps.maps[0].photos.entries)
            ids.push_back(entry.photoId);
        return ids;
    }
};

}  // namespace

TEST(SilentSaves, AFailedSaveIsToldExactlyOncePerAction)
{
    struct Case
    {
        const char* name;
        std::function<void(SiteFrame&)> act;
        std::function<bool(const SiteFrame&)> changedInMemory;
        // Zero unless given; only the deletion case sets it, to 1.
        size_t questions = 0;  // confirmations asked before the change
    };
    const Case cases[] = {
        {"photo pane sorts by file name",
         [](SiteFrame& f) { gridinput::ClickHeader(*f.PhotoPane().Grid(), app::kColFileName); },
         [](const SiteFrame& f) {
             // Clicking the file-name header leaves the ids as {3, 2, 1} in memory, though the
             // save fails.
             return f.Ids() == std::vector<int>({3, 2, 1});
         }},
        {"map pane moves the first map down",
         [](SiteFrame& f) {
             app::CPaneVariousDlg& pane = f.MapPane();
             gridinput::ClickCell(*pane.Grid(), 2, 1);
             // The ↓ button acts on the map chosen on the grid, so the click's state must settle
             // before the button is pressed.
             SettleEvents();  // ↓ follows the map chosen on the turn's states
             QTest::mouseClick(pane.DownButton(), Qt::LeftButton);
         },
         [](const SiteFrame& f) { return f.document.GetProject().maps.maps[0].photos.Count() == 0; }},
        {"survey sorts the map's photos by number",
         [](SiteFrame& f) {
             // An output sink that writes nothing, so the survey dialog can be built in the test.
             struct : app::SurveyBookOutput
             {
                 void OutputSurveyBooks() override {}
             } noOutput;
             app::CReservoirPhotoDlg survey(f.document, 0, noOutput);
             gridinput::ClickHeader(*survey.PhotoGrid(), 1);
         },
         [](const SiteFrame& f) {
             return f.PlacedOrder() == std::vector<int>({3, 2, 1});
         }},
        {"削除 deletes the selected photo",
         [](SiteFrame& f) {
             f.SelectPhotoRow(2);
             // Deleting asks one confirmation first; Ok lets it go on, which is why this case
             // expects one question.
             f.prompts.QueueAnswer(app::PromptAnswer::Ok);
             app::DeletePhotos(*f.frame);
         },
         [](const SiteFrame& f) {
             // Row 2 is photo 2, so removing it leaves {1, 3}.
             return f.Ids() == std::vector<int>({1, 3});
         },
         1},
        {"the selected photo's position is cleared",
         [](SiteFrame& f) {
             f.SelectPhotoRow(1);
             app::ClearPhotoLatLong(*f.frame);
         },
         [](const SiteFrame& f) { return !f.Photos()[0].HasPosition() && f.Photos()[1].HasPosition(); }},
        {"the selected photo's direction is cleared",
         [](SiteFrame& f) {
             f.SelectPhotoRow(1);
             app::ClearPhotoDirection(*f.frame);
         },
         [](const SiteFrame& f) {
             return IsUnset(f.Photos()[0].direction) && !IsUnset(f.Photos()[1].direction);
         }},
        {"the selected photo is placed at the map's centre",
         [](SiteFrame& f) {
             // A single point at the first map's centre: the middle of 139.0–139.1 and 35.0–35.1
             // is 139.05, 35.05. Photo 3 has no position, so it takes latitude 35.05.
             f.document.overviewBox = Rect2(139.05, 35.05, 139.05, 35.05);
             f.SelectPhotoRow(3);
             app::PlacePhotosOnWebMap(*f.frame);
         },
         [](const SiteFrame& f) { return f.Photos()[2].position.latitude == 35.05; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case keeps one case's prompts and changes out of the next.
        SiteFrame f;
        // Blocked only after setup, so the case's own action is the first save to fail.
        f.BlockProjectFile();
        c.act(f);
        EXPECT_TRUE(c.changedInMemory(f));
        // The confirmations the case expects, plus exactly one failure message.
        EXPECT_EQ(f.prompts.asked().size(), c.questions + 1);
        // With too few prompts, back() would be a confirmation or would not exist, so the message
        // checks are skipped.
        if (f.prompts.asked().size() <= c.questions)
            continue;
        const app::ScriptedPrompts::Asked& told = f.prompts.asked().back();
        EXPECT_EQ(told.kind, QStringLiteral("message"));
        EXPECT_FALSE(told.text.isEmpty());
        EXPECT_EQ(told.caption, QStringLiteral("ケルヴォル"));
        EXPECT_EQ(told.icon, app::PromptIcon::Warning);
    }
}
