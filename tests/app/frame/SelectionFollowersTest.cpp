// The selected photos are one selection, the project's, changed only through the document: a selection
// made anywhere (a row of the photo list, a mark in the view, a row of the ledger, the thumbnail wall,
// the photo properties' arrows) is one notice naming the photos whose selection changed, and the list,
// the view, the ledger and the photo properties follow that notice themselves. Nothing is filled or saved.
#include <QAbstractButton>
#include <algorithm>
#include <iterator>

#include "ActionCounts.h"
#include "app/controls/ExpButton.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/photos/PropertyPhotoDlg.h"
#include "app/thumbs/PhotoGridViewerDlg.h"

namespace {

using app::CReportLocPhotoDlg;

// Where the three photos are taken, and so where their marks stand on the web map around them.
const fe::geo::GeoPoint kShots[] = {{136.784, 37.614}, {136.790, 37.620}, {136.796, 37.626}};

class SelectionFollowersTest : public CountingFrameTest
{
protected:
    void SetUp() override
    {
        CountingFrameTest::SetUp();
        const ProjectChanges kinds = ProjectChanges(ProjectChange::Photos) | ProjectChange::Maps;
        ASSERT_TRUE(document.Change(kinds, [](Project& p) {
            p.photos.photos.front().position = kShots[0];
            for (int k = 1; k < 3; ++k) {
                PhotoRecord photo(p.photos.nextId++);
                photo.position = kShots[k];
                p.photos.photos.push_back(photo);
            }
            if (!p.maps.AddWebMap(2, Rect2(136.78, 37.61, 136.80, 37.63), 15, false))
                return false;
            for (const PhotoRecord& photo : p.photos.photos) {
                PlacedPhoto placed;
                placed.photoId = photo.id;
                placed.x = photo.position.longitude;
                placed.y = photo.position.latitude;
                if (!p.maps.maps[0].photos.Add(placed))
                    return false;
            }
            return true;
        }).Ok());
        for (const PhotoRecord& photo : document.GetProject().photos.photos)
            ids.push_back(photo.id);
        // The map chosen in the map pane: the view shows it and the photo list its number columns.
        gridinput::ClickCell(*maps->Grid(), 2, 1);
        SettleEvents();
        ASSERT_EQ(shown->ViewMode(), DisplayMode::TileMap);
        for (const int id : ids)
            ASSERT_TRUE(shown->MarkClientPoint(id)) << id;
    }

    // The photos selected, in the order they were selected.
    std::vector<int> Selected() const
    {
        const std::vector<std::int32_t> selected = document.GetProject().photos.SelectedIds();
        return std::vector<int>(selected.begin(), selected.end());
    }
    std::vector<int> RowsOf(const std::vector<int>& photoIds) const
    {
        std::vector<int> rows;
        for (const int id : photoIds)
            rows.push_back(document.GetProject().photos.IndexOfId(id) + 1);
        return rows;
    }
    // The view's picture of a photo's mark.
    QImage MarkPicture(int photoId)
    {
        const QPoint at = *shown->MarkClientPoint(photoId);
        return shown->BackBuffer().Picture().copy(QRect(at - QPoint(6, 6), QSize(13, 13)));
    }
    void ClickMark(int photoId, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QTest::mouseClick(shown, Qt::LeftButton, keys, *shown->MarkClientPoint(photoId));
        // QTest's release of a modifier leaves the application taking it as held: a release without
        // modifiers lets go of it, so that a later click is a plain one.
        if (keys != Qt::NoModifier)
            QTest::keyRelease(shown, Qt::Key_Control);
    }
    CReportLocPhotoDlg* Ledger() const { return frame->Ledger().Dialog(); }
    app::CPropertyPhotoDlg* Properties() const { return frame->findChild<app::CPropertyPhotoDlg*>(); }

    std::vector<int> ids;
};

struct Case
{
    const char* where;
    std::function<void()> select;
    std::vector<int> selected;  // indexes of the photos selected afterwards, in order
    bool needsLedger = false;
};

// Each case from the selection the one before left: photo 0 is selected when the first case runs.
TEST_F(SelectionFollowersTest, ASelectionMadeAnywhereReachesEveryFollowerThroughOneNotice)
{
    const Case cases[] = {
        {"a row of the photo list", [this] { gridinput::ClickCell(*photos->Grid(), app::kColShotTime, 2); }, {1}},
        {"a mark in the view", [this] { ClickMark(ids[2]); }, {2}},
        {"a second mark with Ctrl", [this] { ClickMark(ids[0], Qt::ControlModifier); }, {2, 0}},
        {"a row of the ledger", [this] { gridinput::ClickCell(*Ledger()->Grid(), CReportLocPhotoDlg::kColNumber, 2); },
         {1}, true},
        // The document's own change, with no part of the frame in between: the followers follow its notice.
        {"the document", [this] { (void)document.SelectPhotos({ids[1], ids[0]}); }, {1, 0}},
        // The wall opens on the selection; a click on a tile adds it there. (The wall puts the modeless
        // dialogs away first: a hidden ledger still follows, hidden photo properties do not.)
        {"the thumbnail wall",
         [this] {
             photos->runPhotoWall = [](app::CPhotoGridViewerDlg& wall) {
                 const QRect tile = wall.List()->visualRect(wall.List()->model()->index(2, 0));
                 QTest::mouseClick(wall.List()->viewport(), Qt::LeftButton, {}, tile.center());
                 return int(QDialog::Accepted);
             };
             QTest::mouseClick(photos->Button(app::kButtonListSelect), Qt::LeftButton);
         },
         {1, 0, 2}},
    };
    const auto photosAt = [this](const std::vector<int>& indexes) {
        std::vector<int> chosen;
        for (const int k : indexes)
            chosen.push_back(ids[size_t(k)]);
        return chosen;
    };
    // Once with the ledger open, once with the photo properties (opening either closes the other).
    for (const bool ledger : {true, false}) {
        SCOPED_TRACE(ledger ? "ledger open" : "photo properties open");
        ASSERT_TRUE(document.SelectPhotos({ids[0]}).Ok());
        if (ledger) {
            ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1);
            ASSERT_NE(Ledger(), nullptr);
        } else {
            ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenPhotoPropertyDlg, 0), 1);
            ASSERT_NE(Properties(), nullptr);
            ASSERT_EQ(Ledger(), nullptr);
        }
        SettleEvents();
        ASSERT_EQ(Selected(), photosAt({0}));
        for (const Case& c : cases) {
            if (c.needsLedger && !ledger)
                continue;
            SCOPED_TRACE(c.where);
            std::vector<QImage> marksBefore;
            for (const int id : ids)
                marksBefore.push_back(MarkPicture(id));
            // The photos whose selection the case changes: selected before or after, not both.
            std::vector<int> was = Selected(), is = photosAt(c.selected), changed;
            std::sort(was.begin(), was.end());
            std::sort(is.begin(), is.end());
            std::set_symmetric_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(changed));
            const Counts counted = Measure(c.select);
            // One notice of the selection alone, naming the photos whose selection changed.
            EXPECT_EQ(counted, (Counts{1, 1, 0, 0, 0}));
            ASSERT_EQ(announced.size(), 1u);
            EXPECT_EQ(announced[0].kinds, ProjectChanges(ProjectChange::Selection));
            std::vector<int> named = announced[0].photoIds;
            std::sort(named.begin(), named.end());
            EXPECT_EQ(named, changed);
            // The project holds it; the photo list shows it.
            EXPECT_EQ(Selected(), photosAt(c.selected));
            EXPECT_EQ(photos->GetSelectedRows(), RowsOf(photosAt(c.selected)));
            // The view draws the marks of the photos named anew, the others as they were.
            for (size_t k = 0; k < ids.size(); ++k) {
                const bool drawnAnew = std::find(changed.begin(), changed.end(), ids[k]) != changed.end();
                EXPECT_EQ(MarkPicture(ids[k]) != marksBefore[k], drawnAnew) << "mark of photo " << k;
            }
            // The ledger's current row is the first selected photo's (the map places them all in order);
            // the shown photo properties show it.
            if (ledger) {
                EXPECT_EQ(Ledger()->CurrentRow(), c.selected.front() + 1);
            }
            if (Properties() && Properties()->isVisible()) {
                EXPECT_EQ(Properties()->PhotoIndex(), c.selected.front());
            }
        }
    }
}

// 写真プロパティ's arrows select the photo they step to for the whole program: one notice naming the photo
// left and the photo reached, which the list and the view follow (the ledger never shows beside the dialog:
// opening either closes the other).
TEST_F(SelectionFollowersTest, ThePhotoPropertiesArrowsSelectThePhotoTheyStepTo)
{
    gridinput::ClickCell(*photos->Grid(), app::kColShotTime, 1);
    ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenPhotoPropertyDlg, 0), 1);
    app::CPropertyPhotoDlg* dialog = Properties();
    ASSERT_NE(dialog, nullptr);
    SettleEvents();
    const struct
    {
        const char* button;
        QAbstractButton* (*of)(const app::CPropertyPhotoDlg&);
        int reached;
    } steps[] = {
        {"next", [](const app::CPropertyPhotoDlg& d) -> QAbstractButton* { return d.NextButton(); }, 1},
        {"next", [](const app::CPropertyPhotoDlg& d) -> QAbstractButton* { return d.NextButton(); }, 2},
        {"previous", [](const app::CPropertyPhotoDlg& d) -> QAbstractButton* { return d.PreviousButton(); }, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        const int left = dialog->PhotoIndex();
        const QImage markBefore = MarkPicture(ids[size_t(step.reached)]);
        const Counts counted = Measure([&] { QTest::mouseClick(step.of(*dialog), Qt::LeftButton); });
        EXPECT_EQ(counted, (Counts{1, 1, 0, 0, 0}));
        ASSERT_EQ(announced.size(), 1u);
        std::vector<int> named = announced[0].photoIds;
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, (std::vector<int>{ids[size_t(std::min(left, step.reached))],
                                           ids[size_t(std::max(left, step.reached))]}));
        EXPECT_EQ(dialog->PhotoIndex(), step.reached);
        EXPECT_EQ(Selected(), std::vector<int>{ids[size_t(step.reached)]});
        EXPECT_EQ(photos->GetSelectedRows(), std::vector<int>{step.reached + 1});
        EXPECT_NE(MarkPicture(ids[size_t(step.reached)]), markBefore);
    }
}

// Ctrl + a click on a second mark in the view of the real frame adds its photo: both stay selected in the
// photo list, in the order they were chosen.
TEST_F(SelectionFollowersTest, ACtrlClickOnASecondMarkKeepsBothPhotosSelectedInTheList)
{
    ClickMark(ids[1]);
    ASSERT_EQ(photos->GetSelectedRows(), std::vector<int>{2});
    ClickMark(ids[2], Qt::ControlModifier);
    EXPECT_EQ(photos->GetSelectedRows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Selected(), (std::vector<int>{ids[1], ids[2]}));
    // A plain click afterwards selects its photo alone again.
    ClickMark(ids[0]);
    EXPECT_EQ(photos->GetSelectedRows(), std::vector<int>{1});
}

}  // namespace
