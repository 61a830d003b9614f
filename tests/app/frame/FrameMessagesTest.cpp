// The main frame's private messages and the photo sorts: the orders of the photo list, the selection and
// the current map as flags of the project, the flow stage, messages handed to their owners, and changes
// refused while a command runs.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <map>

#include "../FlowSteps.h"
#include "../PaneRows.h"
#include "../RecordingView.h"
#include "GridInput.h"
#include "TempFolder.h"
#include "UserInput.h"
#include "app/ScriptedPrompts.h"
#include "app/frame/ProjectOpener.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/frame/PhotoOrdering.h"
#include "app/frame/Profile.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "model/AppSettings.h"

namespace {

PhotoRecord Photo(int id, double latitude, double longitude = 139.0)
{
    PhotoRecord photo(id);
    if (latitude != kUnset)
        photo.position = fe::geo::GeoPoint(longitude, latitude);
    return photo;
}

std::vector<int> Ids(const std::vector<PhotoRecord>& photos)
{
    std::vector<int> ids;
    for (const PhotoRecord& photo : photos)
        ids.push_back(photo.id);
    return ids;
}

// A frame over a fresh project with photos at the given latitudes (kUnset for none), ids 1, 2, ...
// `rows` is the photo pane's selection.
struct MessageFrame
{
    TempFolder temp;
    app::ScriptedPrompts prompts;
    AppSettings settings;
    CTavrelDoc document{settings};
    std::unique_ptr<CMainFrame> frame;
    PaneRows rows{frame};

    explicit MessageFrame(const std::vector<double>& latitudes = {})
    {
        QFile::remove(app::ProfilePath());
        frame = std::make_unique<CMainFrame>(document);
        prompts.QueueFiles({temp.file("Site.kvr2")});
        frame->Action(app::kCmdFileNew)->trigger();
        EXPECT_TRUE(document.GetProject().HasPath());
        (void)document.Change(ProjectChange::Photos, [&](Project& project) {
            for (double latitude : latitudes)
                project.photos.photos.push_back(Photo(project.photos.nextId++, latitude));
            return true;
        });
        prompts.clear();
    }

    int Fills() const { return frame->PhotoListPane().FillCount(); }
    // Chooses an item of the photo list's right-button menu over its first row, as a user does; false when
    // the item was greyed (the menu closed with Esc).
    bool ChooseInPhotoList(int command)
    {
        bool chosen = false;
        const QPointer<QTimer> hand = userinput::ChooseWhenPopupOpens(command, chosen);
        gridinput::RightClickCell(*frame->PhotoListPane().Grid(), app::kColFileName, 1);
        userinput::AwaitPopupAnswer(hand);
        return chosen;
    }
    int PaneStage() const { return frame->FlowStagePane().CurrentStage(); }

    std::vector<int> Selected() const
    {
        std::vector<int> ids;
        for (const PhotoRecord& photo : document.GetProject().photos.photos)
            if (photo.flags & PhotoRecord::kFlagSelected)
                ids.push_back(photo.id);
        return ids;
    }
};

}  // namespace

TEST(PhotoOrdering, SortsByPositionWithUnplacedPhotosLast)
{
    struct Case
    {
        app::PhotoSortOrder order;
        std::vector<int> ids;
    };
    // Photo 1 at 35.1 N 139.2 E, 2 without a position, 3 at 35.3 N 139.1 E, 4 without a longitude.
    const Case cases[] = {
        {app::PhotoSortOrder::LatitudeDescending, {3, 1, 2, 4}},
        {app::PhotoSortOrder::LatitudeAscending, {1, 3, 2, 4}},
        {app::PhotoSortOrder::LongitudeAscending, {3, 1, 2, 4}},
        {app::PhotoSortOrder::LongitudeDescending, {1, 3, 2, 4}},
    };
    for (const Case& c : cases) {
        std::vector<PhotoRecord> photos = {Photo(1, 35.1, 139.2), Photo(2, kUnset), Photo(3, 35.3, 139.1),
                                           Photo(4, 35.2, kUnset)};
        app::SortPhotos(photos, c.order);
        EXPECT_EQ(Ids(photos), c.ids) << int(c.order);
    }
    // The menus' 撮影写真ソート items name the direction the list runs in.
    EXPECT_EQ(app::SortOrderOfCommand(app::kCmdSortNorthToSouth), app::PhotoSortOrder::LatitudeDescending);
    EXPECT_EQ(app::SortOrderOfCommand(app::kCmdSortSouthToNorth), app::PhotoSortOrder::LatitudeAscending);
    EXPECT_EQ(app::SortOrderOfCommand(app::kCmdSortWestToEast), app::PhotoSortOrder::LongitudeAscending);
    EXPECT_EQ(app::SortOrderOfCommand(app::kCmdSortEastToWest), app::PhotoSortOrder::LongitudeDescending);
}

TEST(FrameMessages, SortingKeepsTheSelectionOnItsPhotosAndIsSaved)
{
    MessageFrame f({35.1, kUnset, 35.3});
    EXPECT_EQ(f.frame->SendAppMessage(app::kMsgSelectPhoto, 3), 1);
    EXPECT_EQ(f.rows, std::vector<int>({3}));
    EXPECT_EQ(f.Selected(), std::vector<int>({3}));

    const int fillsBefore = f.Fills();
    ASSERT_TRUE(f.ChooseInPhotoList(app::kCmdSortNorthToSouth));
    EXPECT_EQ(Ids(f.document.GetProject().photos.photos), std::vector<int>({3, 1, 2}));
    // The list follows the change's notice with one fill (the menu's own loop may already have run it);
    // the frame does not fill it again by hand.
    f.frame->PhotoListPane().SettleFill();
    EXPECT_EQ(f.Fills(), fillsBefore + 1);
    EXPECT_EQ(f.rows, std::vector<int>({1}));  // photo 3 is the first row now
    EXPECT_EQ(f.Selected(), std::vector<int>({3}));
    ASSERT_TRUE(f.ChooseInPhotoList(app::kCmdSortSouthToNorth));
    EXPECT_EQ(Ids(f.document.GetProject().photos.photos), std::vector<int>({1, 3, 2}));
    EXPECT_EQ(f.rows, std::vector<int>({2}));

    // The order is in the project file: quitting right after a sort keeps it.
    AppSettings rereadSettings = AppSettings::Defaults();
    CTavrelDoc reread{rereadSettings};
    ASSERT_EQ(app::ProjectOpener(reread, nullptr).Open(f.document.ProjectFilePath()), app::kOpened);
    EXPECT_EQ(Ids(reread.GetProject().photos.photos), std::vector<int>({1, 3, 2}));
}

TEST(FrameMessages, SelectionMessagesSetTheFlagsOfTheChosenPhotosOnly)
{
    MessageFrame f({35.0, 35.1, 35.2});
    f.frame->SendAppMessage(app::kMsgSelectPhoto, 2);
    EXPECT_EQ(f.rows, std::vector<int>({2}));
    EXPECT_EQ(f.Selected(), std::vector<int>({2}));
    f.frame->SendAppMessage(app::kMsgSelectPhoto, 3);  // the photo alone
    EXPECT_EQ(f.rows, std::vector<int>({3}));
    EXPECT_EQ(f.Selected(), std::vector<int>({3}));

    // An id that is not in the project clears the selection, as -1 does.
    f.frame->SendAppMessage(app::kMsgSelectPhoto, 77);
    EXPECT_TRUE(f.rows.empty());
    EXPECT_TRUE(f.Selected().empty());
    f.frame->SendAppMessage(app::kMsgSelectPhoto, 1);
    f.frame->SendAppMessage(app::kMsgSelectPhoto, -1);
    EXPECT_TRUE(f.Selected().empty());
    EXPECT_EQ(f.frame->PhotoPane()->windowTitle(), QStringLiteral("撮影写真　枚数：全て(3)"));
}

TEST(FrameMessages, TheCurrentMapFlagFollowsTheMapPane)
{
    MessageFrame f;
    (void)f.document.Change(ProjectChange::Maps, [](Project& project) {
        return project.maps.AddWebMap(2, Rect2(139.0, 35.0, 139.1, 35.1), 16, false) &&
               project.maps.AddWebMap(2, Rect2(139.2, 35.0, 139.3, 35.1), 16, false);
    });
    // A click on a row makes its map the current map; Ctrl and a click on it again lets it go.
    gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 2);
    const auto flags = [&f] {
        std::vector<bool> current;
        for (const LocationMap& map : f.document.GetProject().maps.maps)
            current.push_back(map.IsCurrent());
        return current;
    };
    EXPECT_EQ(flags(), std::vector<bool>({false, true}));
    gridinput::ClickCell(*f.frame->MapListPane().Grid(), 2, 2, Qt::ControlModifier);
    EXPECT_EQ(flags(), std::vector<bool>({false, false}));
}

TEST(FrameMessages, TheFlowStageStaysWhileTheLedgerOrSiteMapDialogShows)
{
    MessageFrame f;
    f.frame->SendAppMessage(app::kMsgFlowStageOutput);
    EXPECT_EQ(f.frame->FlowStage(), 2);
    EXPECT_EQ(f.PaneStage(), 2);
    f.frame->SendAppMessage(app::kMsgFlowStageOutput);  // already shown: nothing
    EXPECT_EQ(f.PaneStage(), 2);

    bool ledger = true;
    RecordViewOf(*f.frame, f.document).viewState = [&ledger](app::UiState& s) { s.ledgerDialogVisible = ledger; };
    f.frame->UpdateCommandStates();
    EXPECT_FALSE(f.frame->FlowStagePane().isEnabled());
    QTest::mouseClick(f.frame->FlowStagePane().Header(3), Qt::LeftButton);
    f.frame->SendAppMessage(app::kMsgFlowStageArrange);
    EXPECT_EQ(f.frame->FlowStage(), 2);
    EXPECT_EQ(f.PaneStage(), 2);
    ledger = false;
    f.frame->ResetFlowStage();
    EXPECT_EQ(f.frame->FlowStage(), 0);
    EXPECT_EQ(f.PaneStage(), 0);
}

TEST(FrameMessages, OtherMessagesReachTheirOwnersAndStepsRunTheirCommands)
{
    MessageFrame f({35.0});
    std::vector<std::pair<qintptr, qintptr>> ledger;
    f.frame->SetMessageHandler(app::kMsgOpenLedgerDlg, [&ledger](qintptr w, qintptr l) {
        ledger.emplace_back(w, l);
        return qintptr(1);
    });
    EXPECT_EQ(f.frame->SendAppMessage(app::kMsgOpenLedgerDlg, 4, -1), 1);
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0], std::make_pair(qintptr(4), qintptr(-1)));
    // The ledger's row without a dialog: 0, nothing else.
    EXPECT_EQ(f.frame->Ledger().TakeSelectionFromLedger(), 0);

    // The flow pane's output step runs its command under the rule table: with photos and without a location
    // map it says why nothing is written.
    f.prompts.clear();
    EXPECT_TRUE(ClickFlowStep(*f.frame, QStringLiteral("写真位置図 / 写真台帳 出力")));
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("出力できるものがありません。"));
    // Busy, the step is off and a click on it reaches nothing.
    f.frame->LockUI(true);
    EXPECT_FALSE(ClickFlowStep(*f.frame, QStringLiteral("写真位置図 / 写真台帳 出力")));
    f.frame->LockUI(false);
    EXPECT_EQ(f.prompts.asked().size(), 1u);

    // Without a project (no photos) the messages do nothing.
    AppSettings emptySettings = AppSettings::Defaults();
    CTavrelDoc empty{emptySettings};
    CMainFrame bare(empty);
    EXPECT_EQ(bare.SendAppMessage(app::kMsgSelectPhoto, 1), 0);
}

// A built frame, with a document or without, has a handler for every message of its parts; a message of a
// part or of the view reaches the handler with what it carries, none of them taken by the frame's own
// answers.
TEST(FrameMessages, EveryMessageOfAPartReachesItsHandler)
{
    MessageFrame f;
    AppSettings emptySettings = AppSettings::Defaults();
    CTavrelDoc empty{emptySettings};
    CMainFrame bare(empty);
    for (const CMainFrame* frame : {f.frame.get(), &bare})
        EXPECT_EQ(frame->MessagesWithoutHandler(app::MessageOwner::Part), std::vector<int>());

    std::map<int, std::pair<qintptr, qintptr>> received;
    for (int message = app::kFirstAppMessage; message <= app::kLastAppMessage; ++message) {
        const app::MessageOwner owner = app::OwnerOf(message);
        if (owner != app::MessageOwner::Part)
            continue;
        f.frame->SetMessageHandler(message, [&received, message](qintptr w, qintptr l) {
            received[message] = {w, l};
            return qintptr(message);
        });
        EXPECT_EQ(f.frame->SendAppMessage(message, message + 1, -message), message) << std::hex << message;
        EXPECT_EQ(received[message], std::make_pair(qintptr(message + 1), qintptr(-message)))
            << std::hex << message;
    }
    for (const int message : {app::kMsgOpenLedgerDlg, app::kMsgReservoirSurvey, app::kMsgLocationMapInfo,
                              app::kMsgOpenPhotoPropertyDlg, app::kMsgOpenSiteMapDlg})
        EXPECT_TRUE(received.count(message)) << std::hex << message;
}

TEST(FrameMessages, ProjectChangesAreRefusedWhileACommandRuns)
{
    MessageFrame f({35.1, 35.3});
    const QString newProject = QStringLiteral("新規作成 （保存フォルダ作成）");
    bool sorted = true;
    ASSERT_TRUE(f.document.RunCommand([&] {
        // As a click on the flow pane's 新規作成, its button not yet greyed, or a sort of the photo list's
        // menu during a long import.
        QTest::mouseClick(f.frame->FlowStagePane().Step(newProject), Qt::LeftButton);
        sorted = f.ChooseInPhotoList(app::kCmdSortNorthToSouth);
    }));
    EXPECT_FALSE(sorted);
    EXPECT_TRUE(f.prompts.asked().empty());
    EXPECT_EQ(Ids(f.document.GetProject().photos.photos), std::vector<int>({1, 2}));
    EXPECT_EQ(f.document.GetProject().name, QStringLiteral("Site"));

    // Afterwards the same step asks its question.
    f.prompts.QueueAnswer(app::PromptAnswer::No);
    EXPECT_TRUE(ClickFlowStep(*f.frame, newProject));
    EXPECT_EQ(f.prompts.asked().size(), 1u);
}
