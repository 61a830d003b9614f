// One user action reaches the screen once: whatever the action changed, the view renders once and each
// list that shows something changed fills once, on the next turn of the event loop; a list that shows
// nothing of the change does not fill, and a click that changed nothing saves nothing.
#include <QAbstractButton>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <chrono>

#include "ActionCounts.h"
#include "FileBytes.h"
#include "GridInput.h"
#include "UserInput.h"
#include "app/controls/ExpButton.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/SpreadCellDelegate.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MapCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/maps/LocmapAddDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/photos/DateField.h"
#include "app/photos/PropertyPhotoDlg.h"
#include "view/MouseEditing.h"

namespace {

class RefreshCountTest : public CountingFrameTest
{
protected:
    // The project's photo taken where it is placed on the first web map, so that its mark shows on both
    // the map and the overview.
    void PutPhotoOnFirstMap()
    {
        Edit([](Project& p) { p.photos.photos.front().position = fe::geo::GeoPoint(136.79, 37.62); });
    }

    // The web map's zone dialog answered with OK, and the question that the settings' zone (I) is not the
    // overview's with Yes.
    void AnswerZoneDialogWithOkAndYes()
    {
        prompts.QueueAnswer(app::PromptAnswer::Yes);
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<app::CSetCoordSystemNoDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->OkButton()->click();
        });
    }

    QPoint MarkOfPhoto() const
    {
        const Point2 at =
            shown->LatLongToPixel(document.GetProject().photos.photos.front().position, shown->Zoom());
        return QPoint(int(at.x), int(at.y));
    }

    // Chooses the menu bar's item of `command` as a user does: its menu opened by a click on its title, then
    // a click on the item.
    void ChooseFromMenu(int command)
    {
        QAction* item = frame->Action(command);
        ASSERT_NE(item, nullptr);
        QMenuBar* bar = frame->menuBar();
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (!menu || !menu->actions().contains(item))
                continue;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
            ASSERT_TRUE(item->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return;
        }
        FAIL() << "no menu holds command " << command;
    }

    // The modal dialogs of making a web map answered as a user does, as each comes up: the chooser's
    // 地理院地図取込み, then the zone dialog's OK. Each click comes on a turn of its own: the chooser's
    // click runs the zone dialog, which the watch must see from inside it.
    void AnswerModals()
    {
        modalsAnswered = 0;
        auto* watch = new QTimer(frame.get());
        watch->setInterval(10);
        const auto click = [](QAbstractButton* button) {
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        };
        QObject::connect(watch, &QTimer::timeout, watch, [this, watch, click] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* chooser = qobject_cast<app::CLocmapAddDlg*>(modal); chooser && modalsAnswered == 0) {
                ++modalsAnswered;
                click(chooser->WebButton());
            } else if (auto* zones = qobject_cast<app::CSetCoordSystemNoDlg*>(modal);
                       zones && modalsAnswered == 1) {
                ++modalsAnswered;
                watch->deleteLater();
                click(zones->OkButton());
            }
        });
        watch->start();
    }

    // Types into a field of the open 写真プロパティ and leaves it with Tab, as the user moves on.
    void TypeIntoPhotoProperties(const std::function<QLineEdit*(app::CPropertyPhotoDlg&)>& fieldOf,
                                 const QString& text)
    {
        auto* dialog = frame->findChild<app::CPropertyPhotoDlg*>();
        ASSERT_NE(dialog, nullptr);
        gridinput::Activate(dialog);
        QLineEdit* field = fieldOf(*dialog);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_FALSE(field->hasFocus());
    }

    int modalsAnswered = 0;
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
             AnswerZoneDialogWithOkAndYes();
             const SiteOverview overview = shown->Overview();
             ASSERT_TRUE(app::AddWebTileMap(*frame));
             const LocationMap& added = document.GetProject().maps.maps.back();
             EXPECT_EQ(added.box, overview.box);
             EXPECT_EQ(added.tileZoom, overview.zoom);
             EXPECT_TRUE(added.IsCurrent());
             EXPECT_EQ(maps->SelectedMap(), 2);
             EXPECT_EQ(shown->CurrentMapIndex(), 2);
             EXPECT_EQ(shown->ViewMode(), DisplayMode::TileMap);
         },
         {1, 1, 1, 1, 1, 3}},
        // Another current map: the photo list shows its numbers; the map list is as it was.
        {"select a map in the pane", [this] { ClickMap(0); }, {1, 1, 1, 0, 0}},
        // The current map's row clicked again: nothing changes, nothing is announced or drawn.
        {"select the current map again", [this] { ClickMap(0); }, {0, 0, 0, 0, 0, 0}},
        // 撮影写真ソート 北→南 of the photo list's right-button menu.
        {"sort the photos",
         [this] {
             bool chosen = false;
             const QPointer<QTimer> hand = userinput::ChooseWhenPopupOpens(app::kCmdSortNorthToSouth, chosen);
             gridinput::RightClickCell(*frame->PhotoListPane().Grid(), app::kColFileName, 1);
             userinput::AwaitPopupAnswer(hand);
             EXPECT_TRUE(chosen);
         },
         {1, 1, 1, 0, 1}},
        // A plain click on the web map away from its frame and marks lets the selection go: none is
        // selected here, so nothing changes and nothing is announced; the release draws once.
        {"click on the web map",
         [this] { QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); },
         {0, 1, 0, 0, 0}},
        // The map pane's 淡色地図 button: the overview on the pale base map, the photo list with its columns
        // of the overview; one change of the run-time current map, nothing saved.
        {"show the overview on the pale map",
         [this] {
             QTest::mouseClick(maps->KindButton(1), Qt::LeftButton);
             EXPECT_EQ(shown->ViewMode(), DisplayMode::Overview);
             EXPECT_EQ(maps->SelectedMap(), -1);
         },
         {1, 1, 1, 0, 0}},
        // 位置図 → 写真位置図作成 from the menu bar, the chooser's 地理院地図取込み, the zone dialog's OK:
        // one
        // change as above.
        {"make a web map through the menu and the chooser",
         [this] {
             // The zone dialog's OK asks first, as above, and is answered Yes.
             prompts.QueueAnswer(app::PromptAnswer::Yes);
             AnswerModals();
             ChooseFromMenu(app::kCmdAddLocationMap);
             EXPECT_EQ(modalsAnswered, 2);
             EXPECT_EQ(document.GetProject().maps.Count(), 4);
             EXPECT_TRUE(document.GetProject().maps.maps.back().IsCurrent());
             EXPECT_EQ(maps->SelectedMap(), 3);
             EXPECT_EQ(shown->CurrentMapIndex(), 3);
             EXPECT_EQ(shown->ViewMode(), DisplayMode::TileMap);
         },
         {1, 1, 1, 1, 1, 4}},
    };
    AddWebMaps();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(Measure(c.run), c.expected);
    }
    EXPECT_EQ(document.GetProject().maps.Count(), 4);
    EXPECT_EQ(shown->CurrentMapIndex(), 3);
    EXPECT_EQ(maps->Grid()->Rows(), 4);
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
    // The release names the photo: its row of the photo list is written again, the list is not filled.
    EXPECT_EQ(Measure([&] { QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, to); }),
              (Counts{1, 1, 0, 0, 1}));
    EXPECT_NE(document.GetProject().photos.photos.front().position.longitude, before.longitude);
}

// A comment typed in the ledger is a text that no map draws: the photo's row of the photo list is written
// again, the view draws nothing and no thumbnail of the map pane is made again.
TEST_F(RefreshCountTest, ALedgerCommentRewritesThePhotosRowAndDrawsNothing)
{
    AddWebMaps();
    ClickMap(0);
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
    EXPECT_EQ(counted, (Counts{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(document.GetProject().maps.maps[0].photos.entries.front().comment, QStringLiteral("法面"));
}

// Another project opened (its file dropped on the window, as a user opens one) reaches the screen once: one
// notice of the whole project, one render, one fill of each list, asked for once, each map's thumbnail made
// once; nothing of the project before is saved on the way.
TEST_F(RefreshCountTest, OpeningAProjectAnnouncesItOnceAndFillsEachListOnce)
{
    AddWebMaps();
    ClickMap(1);
    const QString file = document.GetProject().ProjectFilePath();
    ASSERT_TRUE(QFileInfo(file).isFile());
    const QByteArray bytes = ReadAll(file);
    const int photoRequests = photos->FillRequests();
    const int mapRequests = maps->FillRequests();
    const Counts counted = Measure([&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = frame->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.get(), &drop);
        WaitForThumbnails();
    });
    ASSERT_EQ(document.ProjectFilePath(), file);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.front().kinds, kWholeProject);
    // The counter takes a notice of saved kinds for a save; the file is as it was.
    EXPECT_EQ(counted, (Counts{1, 1, 1, 1, 1, 2}));
    // No part asks a list to fill again after the notice asked: each list's fill was asked for once.
    EXPECT_EQ(photos->FillRequests() - photoRequests, 1);
    EXPECT_EQ(maps->FillRequests() - mapRequests, 1);
    EXPECT_EQ(ReadAll(file), bytes);
    EXPECT_EQ(maps->Grid()->Rows(), 2);
    EXPECT_EQ(photos->Grid()->Rows(), 1);
    EXPECT_EQ(shown->ViewMode(), DisplayMode::Overview);
}

// What a map shows is drawn again whatever way it changed, and only that: each change typed or clicked
// where the user makes it, in the ledger or the photo properties dialog. A shot date is no map's text; a
// direction, a position or the order of the places (their numbers) is drawn by the view; the pane's
// thumbnail of a map is made again for a change of what the map places.
TEST_F(RefreshCountTest, OnlyAChangeThatAMapShowsIsDrawnAgain)
{
    ASSERT_TRUE(document
                    .Change(ProjectChange::Photos,
                            [](Project& p) {
                                PhotoRecord photo(p.photos.nextId++);
                                photo.position = fe::geo::GeoPoint(136.785, 37.615);
                                p.photos.photos.push_back(photo);
                                return true;
                            })
                    .Ok());
    AddWebMaps();
    PutPhotoOnFirstMap();
    Edit([](Project& p) {
        PlacedPhoto second;
        second.photoId = p.photos.photos[1].id;
        second.x = 136.785;
        second.y = 37.615;
        ASSERT_TRUE(p.maps.maps[0].photos.Add(second));
    });
    ClickMap(0);
    using Dlg = app::CReportLocPhotoDlg;
    const struct
    {
        const char* change;
        bool ledger;  // made in the ledger, else in the photo properties dialog
        std::function<void()> make;
        Counts expected;
    } cases[] = {
        // The places' order: the numbers the view draws at the marks.
        {"the ledger's row moved down",
         true,
         [this] {
             frame->Ledger().Dialog()->SetCurrentRow(1);
             QTest::mouseClick(frame->Ledger().Dialog()->ControlButton(Dlg::kCtlDown), Qt::LeftButton);
         },
         {1, 1, 1, 0, 1, 1}},
        // A position typed: the mark moves in the view and on the map's thumbnail; the photo's row of the
        // photo list is written again, no list fills.
        {"a latitude typed in 写真プロパティ",
         false,
         [this] {
             TypeIntoPhotoProperties([](app::CPropertyPhotoDlg& d) -> QLineEdit* { return d.LatitudeEdit(); },
                                     QStringLiteral("37.6205"));
         },
         {1, 1, 0, 0, 1, 1}},
        {"a shot date typed in 写真プロパティ",
         false,
         [this] {
             TypeIntoPhotoProperties([](app::CPropertyPhotoDlg& d) { return d.DateField()->Edit(); },
                                     QStringLiteral("2023/04/05"));
         },
         {1, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        if (c.ledger && !frame->Ledger().DialogVisible()) {
            ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1);
        } else if (!c.ledger && !frame->findChild<app::CPropertyPhotoDlg*>()) {
            // The photo's row of the photo list double-clicked, as the user opens the dialog.
            gridinput::DoubleClickCell(*photos->Grid(), 2, 1);
            ASSERT_NE(frame->findChild<app::CPropertyPhotoDlg*>(), nullptr);
        }
        EXPECT_EQ(Measure(c.make), c.expected);
    }
    const PhotoRecord& typed = document.GetProject().photos.photos.front();
    EXPECT_EQ(typed.position.latitude, 37.6205);
    EXPECT_EQ(typed.date, QStringLiteral("2023/04/05"));
}

// A drag is the view's own until the release: its ten moves show the held mark where the pointer is and
// announce nothing, so no list fills and nothing is saved on the way; the release is one change that names
// the photo and the map it moved.
TEST_F(RefreshCountTest, ADragOfTenMovesAnnouncesNothingUntilTheReleaseAndOnceThere)
{
    AddWebMaps();
    PutPhotoOnFirstMap();
    const int photoId = document.GetProject().photos.photos.front().id;
    const int mapId = document.GetProject().maps.maps[0].id;
    std::vector<ProjectNotice> notices;
    QObject::connect(&document, &CTavrelDoc::ProjectChanged,
                     [&notices](const ProjectNotice& notice) { notices.push_back(notice); });
    const struct
    {
        const char* where;
        std::function<void()> show;
        std::vector<int> mapIds;
    } cases[] = {
        {"web map", [this] { ClickMap(0); }, {mapId}},
        // The photo's own position moves its entry on the map that places it too.
        {"overview", [this] { QTest::mouseClick(maps->KindButton(0), Qt::LeftButton); }, {mapId}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        c.show();
        ASSERT_EQ(frame->SendAppMessage(app::kMsgSelectPhoto, photoId), 1);
        SettleEvents();
        const QPoint from = *shown->MarkClientPoint(photoId);
        ASSERT_TRUE(shown->rect().contains(from + QPoint(60, 40))) << from.x() << "," << from.y();
        const auto stepTo = [&](int k) { return from + QPoint(6 * k, 4 * k); };
        const Project before = document.GetProject();
        notices.clear();
        const Counts moved = Measure([&] {
            QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, from);
            ASSERT_EQ(shown->DragKind(), locmap::kDragPosition);
            for (int k = 1; k <= 10; ++k)
                QTest::mouseMove(shown, stepTo(k));
        });
        EXPECT_TRUE(notices.empty()) << notices.size() << " notices during the moves";
        EXPECT_EQ(moved, (Counts{0, 1, 0, 0, 0}));  // the moves of one turn of the event loop show once
        // The records are as they were; the view shows the mark where the pointer is.
        EXPECT_EQ(document.GetProject().photos.photos.front().position.longitude,
                  before.photos.photos.front().position.longitude);
        EXPECT_EQ(*shown->MarkClientPoint(photoId), stepTo(10));

        const Counts released =
            Measure([&] { QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, stepTo(10)); });
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].photoIds, std::vector<int>{photoId});
        EXPECT_EQ(notices[0].mapIds, c.mapIds);
        EXPECT_EQ(released, (Counts{1, 1, 0, 0, 1, 1}));
        EXPECT_EQ(*shown->MarkClientPoint(photoId), stepTo(10));
        EXPECT_NE(document.GetProject().photos.photos.front().position.longitude,
                  before.photos.photos.front().position.longitude);
    }
}

// The map pane's thumbnail of the map a mark was dragged on is made again when the release is announced,
// without filling the list: here it takes up the map's tiles, which reached the cache after the thumbnail
// was first made (a thumbnail never waits for a download).
TEST_F(RefreshCountTest, TheSelectedMapsThumbnailFollowsAMarkDragThroughTheNotice)
{
    // The other map's tiles are all in the cache from the start: its thumbnail waits for no download, so
    // that nothing but the release could make it again (one that lacked tiles follows their failures).
    for (const double latitude : {37.60, 37.61, 37.62})
        FillCache(fe::geo::GeoPoint(136.78, latitude), 16);
    AddWebMaps();
    PutPhotoOnFirstMap();
    ClickMap(0);
    SettleEvents();
    WaitForThumbnails();
    const auto shownThumbnail = [this](int row) {
        const QTableWidgetItem* cell = maps->Grid()->item(row, 2);
        return cell ? cell->data(app::kSpreadPictureRole).value<QPixmap>().toImage() : QImage();
    };
    const QImage before = shownThumbnail(0);
    ASSERT_FALSE(before.isNull());
    const QPoint middle(before.width() / 2, before.height() / 2);
    const QRgb missing = before.pixel(middle);
    EXPECT_TRUE(qRed(missing) == qGreen(missing) && qGreen(missing) == qBlue(missing)) << std::hex << missing;
    const QImage otherBefore = shownThumbnail(1);

    FillCache(fe::geo::GeoPoint(136.79, 37.62), 15);
    const int photoId = document.GetProject().photos.photos.front().id;
    ASSERT_EQ(frame->SendAppMessage(app::kMsgSelectPhoto, photoId), 1);
    SettleEvents();
    const QPoint from = *shown->MarkClientPoint(photoId), to = from + QPoint(30, 20);
    ASSERT_TRUE(shown->rect().contains(to));
    QTest::mousePress(shown, Qt::LeftButton, Qt::NoModifier, from);
    ASSERT_EQ(shown->DragKind(), locmap::kDragPosition);
    QTest::mouseMove(shown, to);
    const Counts released = Measure([&] { QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier, to); });
    EXPECT_EQ(released.mapFills, 0);
    WaitForThumbnails();
    const QRgb now = shownThumbnail(0).pixel(middle);
    EXPECT_LE(std::abs(qRed(now) - kGround.red()) + std::abs(qGreen(now) - kGround.green()) +
                  std::abs(qBlue(now) - kGround.blue()),
              9)
        << std::hex << now;
    // The other map's row is as it was.
    EXPECT_EQ(shownThumbnail(1), otherBefore);
}

// Whatever one action changes (the project's notice, the view showing another map, the lists' fills), the
// command states, the panes' controls and the attribution are set from one gathering of the state, on the
// turn after the action. The toolbar's timer is held meanwhile.
TEST_F(RefreshCountTest, EachActionGathersTheCommandStatesOnce)
{
    const struct
    {
        const char* action;
        std::function<void()> run;
    } cases[] = {
        {"make a web map",
         [this] {
             AnswerZoneDialogWithOkAndYes();
             ASSERT_TRUE(app::AddWebTileMap(*frame));
         }},
        {"select a map in the pane", [this] { ClickMap(0); }},
        {"show the overview on the pale map",
         [this] { QTest::mouseClick(maps->KindButton(1), Qt::LeftButton); }},
        {"select another map", [this] { ClickMap(1); }},
    };
    AddWebMaps();
    const QSignalBlocker tickHeld(&frame->StateTimer());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        WaitForThumbnails();
        SettleEvents();
        const int before = frame->StateGatherings();
        (void)Measure(c.run);
        EXPECT_EQ(frame->StateGatherings() - before, 1);
    }
}

// The toolbar's timer, every 250 ms, sets the commands' states and the panes' controls from the rules: the
// state they read is gathered once for all of them.
TEST_F(RefreshCountTest, OneUpdateOfTheCommandsGathersTheStateOnce)
{
    AddWebMaps();
    ClickMap(0);
    SettleEvents();
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        frame->LockUI(busy);
        const int before = frame->StateGatherings();
        frame->UpdateCommandStates();
        EXPECT_EQ(frame->StateGatherings() - before, 1);
    }
    frame->LockUI(false);
}

}  // namespace
