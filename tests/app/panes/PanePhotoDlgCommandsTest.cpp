// The photo pane's buttons, right-button menus, list select and the overlap strip, in the frame over a
// project of imported photos.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <map>

#include "../RecordingView.h"
#include "../frame/PhotoFrameFixture.h"
#include "FileBytes.h"
#include "GridInput.h"
#include "SettleEvents.h"
#include "SourceFiles.h"
#include "UserInput.h"
#include "WorkbookCheck.h"
#include "app/FolderOpener.h"
#include "app/frame/ProjectOpener.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/MapCommands.h"
#include "app/frame/OutputCommands.h"
#include "app/panes/PaneOverlapDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "fe/BackgroundRemoval.h"
#include "model/AppSettings.h"

namespace {

// The frame with its real photo pane, a web location map as map 0 and the pane's current map chosen by
// the test.
struct PaneFrame : PhotoFrame
{
    app::CPanePhotoDlg* pane = nullptr;
    bool ledgerOpen = false;
    bool trackVisible = false;

    explicit PaneFrame(int count) : PhotoFrame(count)
    {
        pane = qobject_cast<app::CPanePhotoDlg*>(frame->PhotoPane()->widget());
        EXPECT_NE(pane, nullptr);
        (void)document.Change(ProjectChange::Maps, [](Project& project) {
            return project.maps.AddWebMap(2, Rect2(139.0, 35.0, 140.0, 36.0), 16, false);
        });
        document.overviewBox = Rect2(139.25, 35.75, 139.25, 35.75);  // the centre of a frame without the view
        RecordViewOf(*frame, document).viewState = [this](app::UiState& state) {
            state.viewMode = pane->ViewMode();
            state.ledgerDialogExists = ledgerOpen;
            state.trackDialogVisible = trackVisible;
        };
        pane->FillList();
    }
    // Item id → (enabled, has a picture) of the menu the pane shows now, its sort popup included.
    std::map<int, std::pair<bool, bool>> Menu() const
    {
        std::map<int, std::pair<bool, bool>> items;
        const std::unique_ptr<QMenu> menu = pane->BuildContextMenu();
        if (!menu)
            return items;
        const QList<QAction*> top = menu->actions();
        std::vector<QAction*> actions(top.begin(), top.end());
        for (size_t k = 0; k < actions.size(); ++k) {
            if (QMenu* sub = actions[k]->menu())
                for (QAction* action : sub->actions())
                    actions.push_back(action);
            else if (!actions[k]->isSeparator())
                items[actions[k]->data().toInt()] = {actions[k]->isEnabled(), !actions[k]->icon().isNull()};
        }
        return items;
    }
    // Chooses the item with the keys in the menu of a right click on the list.
    void Choose(int command)
    {
        bool chosen = false;
        userinput::ChooseWhenPopupOpens(command, chosen);
        gridinput::RightClickCell(*pane->Grid(), app::kColFileName, 1);
        SettleEvents();
        EXPECT_TRUE(chosen) << "no enabled item " << command;
    }
    void PlaceOnMap(const std::vector<int>& rows)
    {
        (void)document.Change(ProjectChange::PlacedPhotos, [&rows](Project& project) {
            for (int row : rows) {
                PlacedPhoto entry;
                entry.photoId = project.photos.photos[size_t(row - 1)].id;
                entry.x = project.photos.photos[size_t(row - 1)].position.longitude;
                entry.y = project.photos.photos[size_t(row - 1)].position.latitude;
                EXPECT_TRUE(project.maps.maps[0].photos.Add(entry));
            }
            return true;
        });
    }
};

}  // namespace

using namespace app;

TEST(PhotoPaneMenus, ItemsAndTheirEnabledStatesFollowTheSelection)
{
    PaneFrame f(10);
    f.SetPositions({35.1, kUnset, 35.3, 35.4, kUnset, 35.6, 35.7, 35.8, 35.9, 35.95});
    struct Case
    {
        const char* what;
        DisplayMode viewMode;
        std::vector<int> rows;
        bool ledgerOpen;
        std::map<int, bool> enabled;
    };
    const Case cases[] = {
        {"overview, nothing selected", DisplayMode::Overview, {}, false,
         {{kCmdPlaceOnWebMap, false}, {kCmdClearLatLong, false}, {kCmdClearDirection, false},
          {kCmdPlaceOnTrack, false}, {kCmdSelectAllPhotos, true}, {kCmdSortNorthToSouth, true}}},
        {"overview, positioned and unpositioned", DisplayMode::Overview, {1, 2}, false,
         {{kCmdPlaceOnWebMap, false}, {kCmdClearLatLong, false}, {kCmdClearDirection, true}}},
        {"overview, unpositioned only", DisplayMode::Overview, {2, 5}, false,
         {{kCmdPlaceOnWebMap, true}, {kCmdClearLatLong, false}}},
        {"overview, positioned only", DisplayMode::Overview, {3, 4}, false,
         {{kCmdPlaceOnWebMap, false}, {kCmdClearLatLong, true}}},
        {"map, all placed", DisplayMode::TileMap, {1, 3}, false,
         {{kCmdPlaceOnMap, false}, {kCmdRemoveFromMap, true}, {kCmdPlaceInsideMap, true},
          {kCmdSelectAllOnMap, true}, {kCmdPhotoNumbers, true}, {kCmdMapPhotoNumbers, true},
          {kCmdSortEastToWest, true}}},
        {"map, placed and not placed", DisplayMode::TileMap, {1, 4}, false, {{kCmdPlaceOnMap, false}, {kCmdRemoveFromMap, false}}},
        {"map, none placed", DisplayMode::TileMap, {4}, false, {{kCmdPlaceOnMap, true}, {kCmdRemoveFromMap, false}}},
        {"map, ledger open", DisplayMode::TileMap, {1, 3}, true, {{kCmdSelectAllOnMap, false}, {kCmdRemoveFromMap, true}}},
    };
    f.PlaceOnMap({1, 3});
    gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 1);
    for (const Case& c : cases) {
        f.pane->ApplyViewMode(c.viewMode, 1);
        f.pane->SetSelectedPhotos(c.rows);
        f.ledgerOpen = c.ledgerOpen;
        const auto menu = f.Menu();
        for (const auto& [id, enabled] : c.enabled) {
            ASSERT_TRUE(menu.count(id)) << c.what << ": " << id;
            EXPECT_EQ(menu.at(id).first, enabled) << c.what << ": " << id;
        }
        // The browser item of the view's menu is not in the pane's.
        EXPECT_FALSE(menu.count(kCmdOpenWebMapInBrowser)) << c.what;
    }
    // The items with pictures, from the shipped Icon folder.
    f.pane->ApplyViewMode(DisplayMode::Overview);
    auto menu = f.Menu();
    for (int id : {kCmdPlaceOnWebMap, kCmdClearLatLong, kCmdClearDirection})
        EXPECT_TRUE(menu.at(id).second) << id;
    EXPECT_FALSE(menu.at(kCmdSelectAllPhotos).second);
    f.pane->ApplyViewMode(DisplayMode::TileMap);
    menu = f.Menu();
    for (int id : {kCmdPlaceOnMap, kCmdRemoveFromMap, kCmdPlaceInsideMap, kCmdSelectAllOnMap})
        EXPECT_TRUE(menu.at(id).second) << id;
    // No menu outside the four view modes, nor while the pane is off.
    f.pane->ApplyViewMode(static_cast<DisplayMode>(5));
    EXPECT_TRUE(f.Menu().empty());
}

TEST(PhotoPaneMenus, EachItemReachesItsFrameCommandAndTheProjectFile)
{
    PaneFrame f(4);
    f.SetPositions({35.1, kUnset, 35.3, kUnset});
    f.pane->ApplyViewMode(DisplayMode::Overview);

    f.pane->SetSelectedPhotos({2, 4});
    f.Choose(kCmdPlaceOnWebMap);
    EXPECT_EQ(f.Reread()[1].position.latitude, 35.75);
    EXPECT_EQ(f.Reread()[3].position.longitude, 139.25);

    f.pane->SetSelectedPhotos({1});
    f.Choose(kCmdClearDirection);
    EXPECT_TRUE(IsUnset(f.Reread()[0].direction));
    f.Choose(kCmdClearLatLong);
    EXPECT_FALSE(f.Reread()[0].HasPosition());

    // North to south: 35.75 (2, 4), 35.3 (3), then photo 1 without a position.
    f.Choose(kCmdSortNorthToSouth);
    std::vector<int> saved;
    for (const PhotoRecord& photo : f.Reread())
        saved.push_back(photo.id);
    EXPECT_EQ(saved, std::vector<int>({2, 4, 3, 1}));

    f.Choose(kCmdSelectAllPhotos);
    EXPECT_EQ(f.pane->GetSelectedRows(true), std::vector<int>({1, 2, 3, 4}));

    // On the location map: place the selection, take one off again.
    gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 1);
    f.pane->ApplyViewMode(DisplayMode::TileMap, 1);
    f.pane->SetSelectedPhotos({1, 2});
    f.prompts.QueueAnswer(app::PromptAnswer::Yes);  // photo 1 has no position: it goes to the view's centre
    f.Choose(kCmdPlaceOnMap);
    AppSettings rereadSettings = AppSettings::Defaults();
    CTavrelDoc reread{rereadSettings};
    ASSERT_EQ(app::ProjectOpener(reread, nullptr).Open(f.document.ProjectFilePath()), app::kOpened);
    EXPECT_EQ(reread.GetProject().maps.maps[0].photos.Count(), 2);
    f.pane->SetSelectedPhotos({1});
    f.Choose(kCmdRemoveFromMap);
    AppSettings againSettings = AppSettings::Defaults();
    CTavrelDoc again{againSettings};
    ASSERT_EQ(app::ProjectOpener(again, nullptr).Open(f.document.ProjectFilePath()), app::kOpened);
    EXPECT_EQ(again.GetProject().maps.maps[0].photos.Count(), 1);
}

// 写真を配置 after Ctrl+A on a web map, two of the four photos without a position: the user is asked before
// they are placed at the view's centre, which becomes their position. はい places all four, the two at the
// centre with its latitude and longitude, and the shapefiles then hold four points; いいえ places the two
// with a position, leaves the others as they were, says so in the status bar, and the shapefiles hold two
// points and two empty shapes.
TEST(PhotoPanePlacing, PhotosWithoutAPositionGoToTheViewCentreOnlyWhenTheUserSaysSo)
{
    const struct
    {
        const char* what;
        app::PromptAnswer answer;
        std::vector<int> placed;  // the ids on the map afterwards
        QString status;
    } cases[] = {
        {"はい", app::PromptAnswer::Yes, {1, 2, 3, 4}, QString()},
        {"いいえ",
         app::PromptAnswer::No,
         {1, 3},
         QStringLiteral("位置情報のない写真2枚を除いて、2枚の写真を配置しました。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaneFrame f(4);
        QStringList shownFolders;
        app::SetFolderOpener([&shownFolders](const QString& folder) {
            shownFolders << folder;
            return true;
        });
        f.SetPositions({35.1, kUnset, 35.3, kUnset});
        gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 1);
        f.pane->ApplyViewMode(DisplayMode::TileMap, 1);
        f.pane->FillList();
        gridinput::ClickCell(*f.pane->Grid(), app::kColFileName, 1);
        QTest::keyClick(f.pane->Grid(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(f.pane->GetSelectedRows(true), std::vector<int>({1, 2, 3, 4}));
        f.prompts.clear();
        f.prompts.QueueAnswer(c.answer);
        f.Choose(kCmdPlaceOnMap);

        ASSERT_EQ(f.prompts.asked().size(), 1u);
        EXPECT_EQ(f.prompts.asked()[0].text, app::PositionlessPlacingQuestion(2));
        EXPECT_EQ(f.prompts.asked()[0].buttons, app::PromptButtons::YesNo);
        const std::vector<PhotoRecord> photos = f.Reread();
        AppSettings rereadSettings = AppSettings::Defaults();
        CTavrelDoc reread{rereadSettings};
        ASSERT_EQ(app::ProjectOpener(reread, nullptr).Open(f.document.ProjectFilePath()), app::kOpened);
        std::vector<int> placed;
        for (const PlacedPhoto& entry : reread.GetProject().maps.maps[0].photos.entries)
            placed.push_back(entry.photoId);
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, c.placed);
        const fe::geo::GeoPoint centre = f.frame->ViewPort().MapCentre();
        for (const size_t k : {size_t(1), size_t(3)}) {
            EXPECT_EQ(photos[k].HasPosition(), c.answer == app::PromptAnswer::Yes);
            if (photos[k].HasPosition()) {
                EXPECT_DOUBLE_EQ(photos[k].position.latitude, centre.latitude);
                EXPECT_DOUBLE_EQ(photos[k].position.longitude, centre.longitude);
            }
        }
        auto* status = f.frame->findChild<QLabel*>(QStringLiteral("StatusPane0"));
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(), c.status);

        // What the shapefiles then hold: a point for each photo with a position, an empty shape for the
        // others.
        EXPECT_EQ(f.frame->Outputs().OutputShapefile(), 1);
        const QString points = f.document.GetProject().ShapefileFolder() + f.document.GetProject().name +
                               QStringLiteral("_point.shp");
        int code = -1;
        const QString summary = workbook_check::Run(
            "/usr/bin/python3", {QStringLiteral(KELVOR_SOURCE_DIR "/tests/cad/data/shp_summary.py"), points},
            &code);
        ASSERT_EQ(code, 0) << summary.toStdString();
        std::vector<int> types;
        for (const QJsonValue shape : QJsonDocument::fromJson(summary.toUtf8())["shapes"].toArray())
            types.push_back(shape["type"].toInt());
        EXPECT_EQ(types, c.answer == app::PromptAnswer::Yes ? std::vector<int>({1, 1, 1, 1})
                                                            : std::vector<int>({1, 0, 1, 0}));
        app::SetFolderOpener({});
    }
}

// Placing photos gives a photo without a position the view centre's one only through the place command,
// which asks first (PositionsToGive): no other source places photos that way.
TEST(PhotoPanePlacing, OnlyThePlaceCommandPlacesPhotosThatMayBeGivenAPosition)
{
    const std::map<QString, const char*> allowed = {
        {"src/model/Project.h", "the declaration"},
        {"src/model/ProjectMapPhotos.cpp", "the placing itself"},
        {"src/app/frame/MapCommands.cpp", "写真を配置 and the 配置 box: asks before giving positions"},
    };
    QStringList found;
    for (const auto& [relative, text] : source_scan::SourcesUnder()) {
        if (!text.contains(QStringLiteral("PlacePhotosOnMap(")))
            continue;
        if (!allowed.count(relative))
            found.append(relative);
        else if (relative.startsWith(QStringLiteral("src/app/")) &&
                 !text.contains(QStringLiteral("PositionsToGive(")))
            found.append(relative + QStringLiteral(" (asks nothing)"));
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u' ').toStdString();
}

// The 配置 box clicked with Ctrl or Shift while a placed photo is selected: the clicked photo is placed with
// the rest of the selection, and the message says how many of it were placed already. A ticked box clicked
// with Ctrl beside an unplaced photo takes only the placed photo off. Each box shows what the map holds.
TEST(PhotoPaneBox, ABoxClickedWithCtrlOrShiftPlacesOrTakesOffTheSelection)
{
    for (const Qt::KeyboardModifier keys : {Qt::ControlModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(keys == Qt::ControlModifier ? "Ctrl" : "Shift");
        PaneFrame f(4);
        f.SetPositions({35.1, 35.2, 35.3, 35.4});
        f.PlaceOnMap({1});
        gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 1);
        f.pane->ApplyViewMode(DisplayMode::TileMap, 1);
        f.pane->FillList();
        app::CSpread7U& grid = *f.pane->Grid();
        const auto placedIds = [&f] {
            std::vector<int> ids;
            for (const PlacedPhoto& entry : f.document.GetProject().maps.maps[0].photos.entries)
                ids.push_back(entry.photoId);
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        const auto ticked = [&grid] {
            std::vector<int> rows;
            for (int row = 1; row <= 4; ++row) {
                grid.SetCol(kColPlaced);
                grid.SetRow(row);
                if (grid.Value() == QStringLiteral("1"))
                    rows.push_back(row);
            }
            return rows;
        };
        gridinput::ClickCell(grid, kColFileName, 1);
        ASSERT_EQ(f.pane->GetSelectedRows(), std::vector<int>({1}));
        f.prompts.clear();
        gridinput::ClickCheckBox(grid, kColPlaced, 3, keys);
        SettleEvents();
        EXPECT_EQ(placedIds(), std::vector<int>({1, 3}));
        EXPECT_EQ(ticked(), std::vector<int>({1, 3}));
        ASSERT_EQ(f.prompts.asked().size(), 1u);
        EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("1件既に配置済みの写真です。"));
        AppSettings savedSettings = AppSettings::Defaults();
        CTavrelDoc saved{savedSettings};
        ASSERT_EQ(app::ProjectOpener(saved, nullptr).Open(f.document.ProjectFilePath()), app::kOpened);
        EXPECT_EQ(saved.GetProject().maps.maps[0].photos.Count(), 2);

        if (keys != Qt::ControlModifier)
            continue;
        gridinput::ClickCell(grid, kColFileName, 2);
        ASSERT_EQ(f.pane->GetSelectedRows(), std::vector<int>({2}));
        f.prompts.clear();
        gridinput::ClickCheckBox(grid, kColPlaced, 3, keys);
        SettleEvents();
        EXPECT_EQ(placedIds(), std::vector<int>({1}));
        EXPECT_EQ(ticked(), std::vector<int>({1}));
        EXPECT_TRUE(f.prompts.asked().empty());
    }
}

// A toolbar button the 250 ms timer has not greyed yet after the selection changed reaches a command its
// rule refuses now: the command does nothing, and the button is greyed at once.
TEST(PhotoPaneToolbar, AButtonStillEnabledAfterTheSelectionChangedDoesNothing)
{
    PaneFrame f(4);
    f.SetPositions({35.1, kUnset, 35.3, kUnset});
    f.PlaceOnMap({1});
    gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 1);
    auto* toolbar = f.frame->findChild<QToolBar*>(QStringLiteral("MainToolbar"));
    ASSERT_NE(toolbar, nullptr);
    const struct
    {
        const char* what;
        DisplayMode viewMode;
        int command;
        int first;   // the row chosen first: the command may run on it
        int second;  // the row added with Ctrl: the command may not run on both
    } cases[] = {
        {"taking a placed and an unplaced photo off the map", DisplayMode::TileMap, kCmdRemoveFromMap, 1, 2},
        {"clearing the positions of a positioned and an unpositioned photo", DisplayMode::Overview, kCmdClearLatLong, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.pane->ApplyViewMode(c.viewMode, 1);
        gridinput::ClickCell(*f.pane->Grid(), kColFileName, c.first);
        f.frame->UpdateCommandStates();  // the timer's look
        QAction* action = f.frame->Action(c.command);
        ASSERT_TRUE(action->isEnabled());
        gridinput::ClickCell(*f.pane->Grid(), kColFileName, c.second, Qt::ControlModifier);
        ASSERT_EQ(f.pane->GetSelectedRows(true), std::vector<int>({c.first, c.second}));
        const QByteArray before = ReadAll(f.document.ProjectFilePath());
        // The button as the timer left it, whenever its next look comes.
        action->setEnabled(true);
        QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
        EXPECT_EQ(ReadAll(f.document.ProjectFilePath()), before);
        EXPECT_EQ(f.document.GetProject().maps.maps[0].photos.Count(), 1);
        EXPECT_TRUE(f.document.GetProject().photos.photos[2].HasPosition());
        EXPECT_TRUE(f.prompts.asked().empty());
        EXPECT_FALSE(action->isEnabled()) << "greyed at once";
    }
}

TEST(PhotoPaneButtons, EnabledStatesAndDelete)
{
    PaneFrame f(2);
    const auto enabled = [&f](int id) { return f.pane->Button(id)->isEnabled(); };
    // The buttons follow the selection on the turn's gathering of the states.
    f.pane->SetSelectedPhotos({});
    SettleEvents();
    EXPECT_FALSE(enabled(kButtonDelete));
    EXPECT_TRUE(enabled(kButtonListSelect));
    EXPECT_TRUE(enabled(kButtonExcelList));
    EXPECT_TRUE(enabled(kButtonWriteExif));
    EXPECT_TRUE(enabled(kButtonHelp));
    EXPECT_EQ(f.pane->Button(kButtonExcelList)->toolTip(), QStringLiteral("撮影写真リスト出力(Excel)"));
    EXPECT_EQ(f.pane->Button(kButtonWriteExif)->toolTip(), QStringLiteral("Exif一括書込"));

    f.pane->SetSelectedPhotos({2});
    SettleEvents();
    EXPECT_TRUE(enabled(kButtonDelete));
    f.prompts.QueueAnswer(PromptAnswer::Ok);
    QTest::mouseClick(f.pane->Button(kButtonDelete), Qt::LeftButton);
    EXPECT_EQ(f.Reread().size(), 1u);
    SettleEvents();
    EXPECT_FALSE(enabled(kButtonDelete));

    // The whole pane is off while the site-map dialog shows: SiteMapDialogTest opens the real dialog.

    // No photos: only help stays.
    f.pane->SetSelectedPhotos({1});
    SettleEvents();
    f.prompts.QueueAnswer(PromptAnswer::Ok);
    QTest::mouseClick(f.pane->Button(kButtonDelete), Qt::LeftButton);
    SettleEvents();  // the list, and its buttons, follow the deletion on the next turn
    for (int id : {kButtonListSelect, kButtonExcelList, kButtonWriteExif, kButtonDelete})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(kButtonHelp));
}

TEST(OverlapStrip, ListsStackedPhotosAndSelectsTheFirst)
{
    PaneFrame f(10);
    const std::vector<int> ids = f.Ids();
    CPaneOverlapDlg* strip = f.pane->OverlapStrip();
    const auto cell = [strip](int row) {
        strip->Grid()->SetCol(1);
        strip->Grid()->SetRow(row);
        return strip->Grid()->Text();
    };
    // The view hands over the marks of one click through the frame.
    f.frame->PhotoListPane().SetOverlapPhotos({ids[2], ids[6]});
    EXPECT_TRUE(f.pane->OverlapStrip()->isVisibleTo(f.pane));
    EXPECT_EQ(cell(1), QStringLiteral("3"));
    EXPECT_EQ(cell(2), QStringLiteral("7"));
    EXPECT_EQ(f.pane->GetSelectedRows(), std::vector<int>({3}));
    EXPECT_TRUE(f.Photos()[2].flags & PhotoRecord::kFlagSelected);
    strip->Grid()->SetRow(1);
    EXPECT_EQ(strip->Grid()->BackColor(), QColor(255, 242, 0));
    strip->Grid()->SetRow(2);
    EXPECT_EQ(strip->Grid()->BackColor(), QColor(255, 255, 255));

    // Choosing the second row selects its photo alone.
    gridinput::ClickCell(*strip->Grid(), 1, 2);
    EXPECT_EQ(f.pane->GetSelectedRows(), std::vector<int>({7}));

    // Map numbering: the number texts, "**" for an entry without one.
    f.PlaceOnMap({3, 7});
    (void)f.document.Change(ProjectChange::PlacedPhotos, [](Project& project) {
        project.maps.maps[0].photos.entries[0].numberText = QStringLiteral("P12");
        return true;
    });
    gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 1);
    f.pane->ApplyViewMode(DisplayMode::TileMap, 1);
    EXPECT_EQ(cell(1), QStringLiteral("P12"));
    EXPECT_EQ(cell(2), QStringLiteral("**"));

    // One id is not a stack; deleting one of two hides the strip; a user's click hides it too.
    f.pane->SetOverlapPhotos({ids[0]});
    EXPECT_FALSE(strip->isVisibleTo(f.pane));
    f.pane->SetOverlapPhotos({ids[0], ids[1], ids[2]});
    f.pane->RemoveFromOverlap({ids[1]});
    EXPECT_TRUE(strip->isVisibleTo(f.pane));
    EXPECT_EQ(strip->Ids(), std::vector<int>({ids[0], ids[2]}));
    f.pane->SetSelectedPhotos({1});
    f.prompts.QueueAnswer(PromptAnswer::Ok);
    QTest::mouseClick(f.pane->Button(kButtonDelete), Qt::LeftButton);
    EXPECT_FALSE(strip->isVisibleTo(f.pane));
    EXPECT_EQ(strip->Grid()->Rows(), 0);
    // Deleting one photo of three leaves the other two in the strip.
    const std::vector<int> left = f.Ids();
    f.pane->SetOverlapPhotos({left[1], left[2], left[3]});
    f.pane->SetSelectedPhotos({3});
    f.prompts.QueueAnswer(PromptAnswer::Ok);
    QTest::mouseClick(f.pane->Button(kButtonDelete), Qt::LeftButton);
    EXPECT_EQ(f.document.GetProject().photos.IndexOfId(left[2]), -1);
    EXPECT_TRUE(strip->isVisibleTo(f.pane));
    EXPECT_EQ(strip->Ids(), std::vector<int>({left[1], left[3]}));
    EXPECT_EQ(strip->Grid()->Rows(), 2);
    f.pane->SetOverlapPhotos({ids[4], ids[5]});
    gridinput::ClickCell(*f.pane->Grid(), kColFileName, 2);
    EXPECT_FALSE(strip->isVisibleTo(f.pane));
}

// 位置図から写真を外す takes the photos it takes off the map out of the strip of overlapping marks too.
TEST(OverlapStrip, PhotosTakenOffTheMapLeaveTheStrip)
{
    PaneFrame f(4);
    f.SetPositions({35.1, 35.1, 35.1, 35.1});
    f.PlaceOnMap({1, 2, 3});
    gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 1);
    f.pane->ApplyViewMode(DisplayMode::TileMap, 1);
    SettleEvents();
    const std::vector<int> ids = f.Ids();
    CPaneOverlapDlg* strip = f.pane->OverlapStrip();
    // The view hands over three stacked marks; the first one's photo becomes the selection.
    f.pane->SetOverlapPhotos({ids[0], ids[1], ids[2]});
    ASSERT_EQ(f.pane->GetSelectedRows(), std::vector<int>({1}));
    f.Choose(kCmdRemoveFromMap);
    ASSERT_EQ(f.document.GetProject().maps.maps[0].photos.Count(), 2);
    EXPECT_TRUE(strip->isVisibleTo(f.pane));
    EXPECT_EQ(strip->Ids(), std::vector<int>({ids[1], ids[2]}));
    EXPECT_EQ(strip->Grid()->Rows(), 2);
    // The strip's first row is photo 2 now: chosen there and taken off the map, it leaves one mark alone,
    // which is no stack.
    gridinput::ClickCell(*strip->Grid(), 1, 2);
    gridinput::ClickCell(*strip->Grid(), 1, 1);
    ASSERT_EQ(f.pane->GetSelectedRows(), std::vector<int>({2}));
    f.Choose(kCmdRemoveFromMap);
    EXPECT_FALSE(strip->isVisibleTo(f.pane));
    EXPECT_TRUE(strip->Ids().empty());
}

TEST(PhotoPaneListSelect, DeletesTheMarkedPhotoKeepsTheOthersSelectedAndTrimsTheStrip)
{
    PaneFrame f(5);
    const std::vector<int> ids = f.Ids();
    f.pane->SetOverlapPhotos({ids[0], ids[2], ids[4]});
    f.pane->SetSelectedPhotos({1, 3});
    const QString doomed = f.CopyOf(f.Photos()[0]);
    ASSERT_TRUE(QFile::exists(doomed));
    std::vector<std::int32_t> shown;
    f.pane->runPhotoWall = [&shown](CPhotoGridViewerDlg& wall) {
        shown = wall.SelectedIds();
        wall.PrepareContextMenu(wall.List()->visualRect(wall.List()->model()->index(0, 0)).center());
        wall.MarkAction()->trigger();
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(f.pane->Button(kButtonListSelect), Qt::LeftButton);
    EXPECT_EQ(shown, std::vector<std::int32_t>({ids[0], ids[2]}));
    EXPECT_EQ(f.document.GetProject().photos.IndexOfId(ids[0]), -1);
    // A deleted photo's files are removed on a thread of their own, once the project is saved without it.
    fe::WaitForRemovals();
    EXPECT_FALSE(QFile::exists(doomed));
    EXPECT_EQ(f.Reread().size(), 4u);
    EXPECT_EQ(f.pane->Grid()->Rows(), 4);
    EXPECT_EQ(f.pane->GetSelectedRows(), std::vector<int>({2}));  // photo 3 is now row 2
    EXPECT_EQ(f.pane->OverlapStrip()->Ids(), std::vector<int>({ids[2], ids[4]}));

    // Cancel changes nothing.
    f.pane->runPhotoWall = [](CPhotoGridViewerDlg&) { return int(QDialog::Rejected); };
    QTest::mouseClick(f.pane->Button(kButtonListSelect), Qt::LeftButton);
    EXPECT_EQ(f.Photos().size(), 4u);
    EXPECT_EQ(f.pane->GetSelectedRows(), std::vector<int>({2}));
}
