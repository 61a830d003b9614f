// The Excel list exports as a user starts them from the frame, offscreen: the save dialog answered by
// scripted prompts, the written workbook opened through a recording opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "../progress/CancelGate.h"
#include "../progress/ProgressWindowWatch.h"
#include "../view/MainViewFixture.h"
#include "FileBytes.h"
#include "GridInput.h"
#include "ListExportProject.h"
#include "RealSaveDialog.h"
#include "TempFolder.h"
#include "WallExport.h"
#include "WorkbookCheck.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/ListExportCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Profile.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/progress/SubProgressDlg.h"
#include "app/report/UnnumberedOutput.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "model/AppSettings.h"

namespace {

using progress_watch::WhenProgressShows;

struct ExportFrame
{
    TempFolder temp;
    app::ScriptedPrompts prompts;
    AppSettings documentSettings = AppSettings::Defaults();
    CTavrelDoc document{documentSettings};
    CancelGate gate;  // the frame's outputs pass it
    std::unique_ptr<CMainFrame> frame;
    QStringList opened;
    bool openSucceeds = true;
    QString out;

    ExportFrame()
    {
        Project project;
        EXPECT_TRUE(list_export::MakeProject(temp.path(), project));
        EXPECT_TRUE(document.Change(kWholeProject, [&](Project& p) {
                                p = project;
                                return true;
                            }).Ok());
        QFile::remove(app::ProfilePath());
        frame = std::make_unique<CMainFrame>(document, nullptr, gate);
        app::SetFileOpener([this](const QString& path) {
            opened.append(path);
            return openSucceeds;
        });
        out = temp.file(QStringLiteral("out"));
        EXPECT_TRUE(QDir().mkpath(out));
    }
    ~ExportFrame() { app::SetFileOpener({}); }

    QByteArray ProjectBytes() const { return ReadAll(document.GetProject().ProjectFilePath()); }
    QStringList OutFiles() const { return QDir(out).entryList(QDir::Files | QDir::Hidden); }
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& asked : prompts.asked()) {
            if (asked.kind == "message")
                texts.append(asked.text);
        }
        return texts;
    }
};

TEST(ListExportCommands, TheSaveDialogProposesEachListsNameAndCancelWritesNothing)
{
    ExportFrame f;
    const QByteArray project = f.ProjectBytes();
    app::ExportPhotoListExcel(*f.frame, -1);
    app::ExportLedgerListExcel(*f.frame, 0);
    app::ExportPhotoSetExcel(*f.frame, f.document.GetProject().photos.photos);
    // 堤A holds a photo without a number: its ledger list asks about it first (answered いいえ, go on).
    ASSERT_EQ(f.prompts.asked().size(), 4u);
    EXPECT_EQ(f.prompts.asked()[1].text, app::UnnumberedOutputQuestion(f.document.GetProject(), {0}));
    const QString excel = f.document.GetProject().ExcelFolder();
    const QStringList names = {"撮影写真リスト", "写真台帳リスト_堤A", "撮影写真一式"};
    for (int i = 0; i < 3; ++i) {
        const auto& asked = f.prompts.asked()[static_cast<size_t>(i == 0 ? 0 : i + 1)];
        EXPECT_EQ(asked.kind, "save");
        EXPECT_EQ(asked.path, excel + names[i]);
        EXPECT_EQ(asked.filter, app::QtFileFilter("Excel ブック(*.xlsx)|*.xlsx|すべて|*.*||"));
    }
    EXPECT_TRUE(QDir(excel).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(f.opened.isEmpty());
    EXPECT_EQ(f.ProjectBytes(), project);
    EXPECT_EQ(app::LedgerListDefaultName(QStringLiteral("堤A")), "写真台帳リスト_堤A");
}

TEST(ListExportCommands, ATypedExtensionWritesAndOpensTheXlsxFile)
{
    struct Case
    {
        QString chosen;
        QString folder;
        QString name;
    };
    const Case cases[] = {{"/a/b/list.xls", "/a/b", "list"},
                          {"/a/b/list", "/a/b", "list"},
                          {"/a/b/list.xlsx", "/a/b", "list"},
                          {"/a/b/list.tar.gz", "/a/b", "list.tar"}};
    for (const Case& c : cases) {
        const app::ListExportTarget target = app::ListExportTargetOf(c.chosen);
        EXPECT_EQ(target.folder, c.folder);
        EXPECT_EQ(target.name, c.name);
        EXPECT_EQ(target.WrittenPath(), c.folder + '/' + c.name + ".xlsx");
    }

    ExportFrame f;
    const QByteArray project = f.ProjectBytes();
    f.prompts.QueueFiles({f.out + "/list.xls"});
    app::ExportPhotoListExcel(*f.frame, 0);
    EXPECT_EQ(f.Messages(), QStringList());
    EXPECT_EQ(f.opened, QStringList({f.out + "/list.xlsx"}));
    EXPECT_EQ(f.OutFiles(), QStringList({"list.xlsx"}));
    const QJsonObject book = workbook_check::Dump(f.out + "/list.xlsx");
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray({"撮影写真リスト"}));
    EXPECT_EQ(f.ProjectBytes(), project);
    EXPECT_FALSE(f.document.IsBusy());
    EXPECT_TRUE(f.frame->PhotoPane()->isEnabled());

    // A file the desktop cannot open is said so under "エラー"; the workbook stays.
    f.openSucceeds = false;
    f.prompts.QueueFiles({f.out + "/set"});
    app::ExportPhotoSetExcel(*f.frame, f.document.GetProject().photos.photos);
    ASSERT_EQ(f.prompts.asked().back().kind, "message");
    EXPECT_EQ(f.prompts.asked().back().caption, "エラー");
    EXPECT_TRUE(f.prompts.asked().back().text.contains("set.xlsx"));
    EXPECT_TRUE(QFile::exists(f.out + "/set.xlsx"));
}

TEST(ListExportCommands, ANameTypedWithoutExtensionAsksBeforeReplacingTheWorkbook)
{
    ExportFrame f;
    const QString excel = f.document.GetProject().ExcelFolder();
    const std::vector<QString> names = {"撮影写真リスト", "写真台帳リスト_堤A", "撮影写真一式"};
    for (const QString& name : names)
        WriteAll(excel + name + ".xlsx", "earlier");
    const std::vector<std::function<void()>> exports = {
        [&] { app::ExportPhotoListExcel(*f.frame, -1); },
        [&] { app::ExportLedgerListExcel(*f.frame, 0); },
        [&] { app::ExportPhotoSetExcel(*f.frame, f.document.GetProject().photos.photos); },
    };
    for (size_t i = 0; i < exports.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // The real dialog, given the proposed name as it stands: it asks, No keeps the earlier workbook.
        f.prompts.QueueRealFileDialog();
        RealSaveDialogAnswer answer;
        AnswerNextRealSaveDialog(names[i], answer);
        exports[i]();
        EXPECT_TRUE(answer.shown);
        EXPECT_TRUE(answer.askedToReplace);
        EXPECT_EQ(ReadAll(excel + names[i] + ".xlsx"), "earlier");
    }
    EXPECT_TRUE(f.opened.isEmpty());

    // A name typed with another extension is written as .xlsx: replacing that workbook is asked too.
    f.prompts.QueueFiles({excel + "撮影写真リスト.xls"});
    app::ExportPhotoListExcel(*f.frame, -1);
    ASSERT_FALSE(f.prompts.asked().empty());
    EXPECT_EQ(f.prompts.asked().back().text, "撮影写真リスト.xlsx は既に存在します。\n置き換えますか?");
    EXPECT_EQ(ReadAll(excel + "撮影写真リスト.xlsx"), "earlier");
    f.prompts.QueueFiles({excel + "撮影写真リスト.xls"});
    f.prompts.QueueAnswer(app::PromptAnswer::Yes);
    app::ExportPhotoListExcel(*f.frame, -1);
    EXPECT_EQ(f.opened, QStringList({excel + "撮影写真リスト.xlsx"}));
    EXPECT_NE(ReadAll(excel + "撮影写真リスト.xlsx"), "earlier");
}

TEST(ListExportCommands, ThePhotoSetExportFromTheWallIsCancelledByAPointerAndKeepsTheEarlierFile)
{
    ExportFrame f;
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    const QString target = f.out + "/set.xlsx";
    WriteAll(target, "earlier");
    // The run waits where it first asks whether it was cancelled until the キャンセル has reached it.
    f.gate.HoldAtFirstAsking();
    bool pressed = false, cancelled = false;
    QTimer poll;
    const bool wallUp = wall_export::ExportEveryPhoto(*f.frame, [&] {
        f.prompts.QueueFiles({target});
        // Once the progress window shows: its キャンセル pressed as a pointer does, through the window
        // system.
        WhenProgressShows(poll, [&](CSubProgressDlg& progress) {
            (void)QTest::qWaitForWindowExposed(&progress);
            QPushButton* cancel = progress.cancelButton();
            QTest::mouseClick(progress.windowHandle(), Qt::LeftButton, {},
                              cancel->mapTo(&progress, cancel->rect().center()));
            pressed = true;
            cancelled = progress.Cancelled();
        });
    });
    EXPECT_TRUE(wallUp);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(f.gate.CancelReachedTheHeldRun());
    EXPECT_EQ(f.Messages(), QStringList({"Excel出力がキャンセルされました。"}));
    EXPECT_EQ(ReadAll(target), "earlier");
    EXPECT_EQ(f.OutFiles(), QStringList({"set.xlsx"}));
}

TEST(ListExportCommands, AReadOnlyTargetIsReportedAndKeptByteForByte)
{
    ExportFrame f;
    const QString target = f.out + "/写真台帳リスト_堤A.xlsx";
    WriteAll(target, "kept");
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    f.prompts.QueueFiles({target});
    f.prompts.QueueAnswer(app::PromptAnswer::No);  // photo 5 has no number: output it as it is
    app::ExportLedgerListExcel(*f.frame, 0);
    const QStringList messages = f.Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith("Excelが出力できませんでした。")) << messages[1].toStdString();
    EXPECT_EQ(ReadAll(target), "kept");
    EXPECT_EQ(f.OutFiles(), QStringList({"写真台帳リスト_堤A.xlsx"}));
    EXPECT_TRUE(f.opened.isEmpty());
}

TEST(ListExportCommands, DuringAnExportTheFrameStaysOpenAndCancelWritesNothing)
{
    ExportFrame f;
    f.frame->show();
    const QByteArray project = f.ProjectBytes();
    QWidget caller;
    bool closed = true, callerEnabled = true, paneEnabled = false, busy = false, cancelled = false;
    int secondExports = 0;
    // The run waits where it first asks whether it was cancelled until the キャンセル has reached it.
    f.gate.HoldAtFirstAsking();
    // Once the progress window shows: try to close the frame and to start a second export, then cancel.
    QTimer poll;
    WhenProgressShows(poll, [&](CSubProgressDlg& progress) {
        closed = f.frame->close();
        callerEnabled = caller.isEnabled();
        paneEnabled = f.frame->PhotoPane()->isEnabled();
        busy = f.document.IsBusy();
        const size_t asked = f.prompts.asked().size();
        app::ExportPhotoListExcel(*f.frame, -1);
        secondExports = static_cast<int>(f.prompts.asked().size() - asked);
        QTest::mouseClick(progress.cancelButton(), Qt::LeftButton);
        cancelled = true;
    });
    f.prompts.QueueFiles({f.out + "/set.xlsx"});
    app::ExportPhotoSetExcel(*f.frame, f.document.GetProject().photos.photos, &caller);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(f.gate.CancelReachedTheHeldRun());
    EXPECT_FALSE(closed);
    EXPECT_TRUE(f.frame->isVisible());
    EXPECT_FALSE(callerEnabled);
    EXPECT_TRUE(paneEnabled);
    EXPECT_TRUE(busy);
    EXPECT_EQ(secondExports, 0);
    EXPECT_EQ(f.Messages(), QStringList({"Excel出力がキャンセルされました。"}));
    EXPECT_TRUE(f.OutFiles().isEmpty());
    EXPECT_TRUE(f.opened.isEmpty());
    EXPECT_TRUE(caller.isEnabled());
    EXPECT_FALSE(f.document.IsBusy());
    EXPECT_EQ(f.ProjectBytes(), project);
}

// The photo list from the photo pane's button, over the frame's real view: its numbers are those of the
// map chosen in the map pane, and over a registered picture map its placed photos get their plane
// coordinates.
class PhotoListOfTheCurrentMap : public MainFrameViewTest
{
};

TEST_F(PhotoListOfTheCurrentMap, CarriesThatMapsNumbersAndPlaneCoordinates)
{
    using namespace list_export;
    app::ScriptedPrompts prompts;
    QStringList opened;
    app::SetFileOpener([&opened](const QString& path) {
        opened.append(path);
        return true;
    });
    Project made;
    ASSERT_TRUE(MakeProject(temp.path(), made));
    // The web map covers its photos, as one made in the program does.
    LocationMap& web = made.maps.maps[1];
    const LocationMap before = web;
    ASSERT_TRUE(web.SetWebMap(before.kind, Rect2(139.030, 35.015, 139.042, 35.021), 16));
    web.name = before.name;
    web.zone = before.zone;
    web.photos = before.photos;
    ASSERT_TRUE(document.Change(kWholeProject, [&](Project& p) {
                            p = made;
                            return true;
                        }).Ok());
    auto* maps = frame->findChild<app::CPaneVariousDlg*>();
    ASSERT_NE(maps, nullptr);
    maps->SettleFill();
    ASSERT_EQ(maps->Grid()->Rows(), 2);
    auto* photos = qobject_cast<app::CPanePhotoDlg*>(frame->PhotoPane()->widget());
    ASSERT_NE(photos, nullptr);
    const auto cell = [](const QJsonObject& cells, const char* ref) { return cells[QLatin1String(ref)]; };
    // Where the map holds photo `id` now (placing keeps a registered map's entries on their photos).
    const auto entry = [this](int id) { return *document.GetProject().maps.maps[0].photos.FindByPhotoId(id); };
    struct Case
    {
        const char* map;
        int row;
        DisplayMode viewMode;
        std::function<void(const QJsonObject&)> check;
    };
    const Case cases[] = {
        {"堤A, a registered picture in zone 9", 1, DisplayMode::PlaneMap,
         [&](const QJsonObject& cells) {
             EXPECT_EQ(cell(cells, "A2").toString(), "P-1");
             EXPECT_EQ(cell(cells, "A17").toString(), "P-16");
             EXPECT_EQ(cell(cells, "A11").toString(), "");  // photo 10 is not on the map
             EXPECT_EQ(cell(cells, "H1").toString(), "平面直角座標\nX");
             EXPECT_NEAR(cell(cells, "H2").toDouble(), PlaneX(entry(1).x), 1e-4);
             EXPECT_NEAR(cell(cells, "I2").toDouble(), PlaneY(entry(1).y), 1e-4);
             EXPECT_NEAR(cell(cells, "H17").toDouble(), PlaneX(entry(16).x), 1e-4);
             EXPECT_NEAR(cell(cells, "I17").toDouble(), PlaneY(entry(16).y), 1e-4);
             EXPECT_EQ(cell(cells, "J2").toString(), "p000001.jpg");
         }},
        {"全景, a web map", 2, DisplayMode::TileMap,
         [&](const QJsonObject& cells) {
             EXPECT_EQ(cell(cells, "A18").toString(), "W17");
             EXPECT_EQ(cell(cells, "A20").toString(), "W19");
             EXPECT_EQ(cell(cells, "A2").toString(), "");
             EXPECT_EQ(cell(cells, "H1").toString(), "ファイル名");
             EXPECT_EQ(cell(cells, "H18").toString(), "p000017.jpg");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        // The panes come back from the last list's busy time with the frame's next look at the state: the
        // user waits for the map list to take clicks again (a bound only a hang reaches).
        for (int turn = 0; turn < 1000 && !maps->Grid()->isEnabled(); ++turn)
            QTest::qWait(10);
        gridinput::ClickCell(*maps->Grid(), 2, c.row);
        ASSERT_EQ(frame->MapListPane().SelectedMap(), c.row - 1);
        ASSERT_EQ(frame->CurrentState().viewMode, c.viewMode);
        const QString path = temp.file(QStringLiteral("list%1.xlsx").arg(c.row));
        prompts.QueueFiles({path});
        photos->Button(app::kButtonExcelList)->click();
        ASSERT_EQ(opened.size(), c.row);
        ASSERT_EQ(opened.back(), path);
        const QJsonObject book = workbook_check::Dump(path);
        ASSERT_EQ(book["sheets"].toArray(), QJsonArray({"撮影写真リスト"}));
        c.check(book["sheet"]["撮影写真リスト"]["cells"].toObject());
    }
    app::SetFileOpener({});
}

// The two lists that print a map's photo numbers ask before their save dialog when a photo on the map has
// none (堤A's photo 5 would print as "**"): the photo list from the photo pane's button with 堤A shown, the
// ledger list from the ledger's " Excel出力". はい (number them first) asks for no file and writes nothing;
// いいえ goes on to the save dialog and writes "**" for that photo. Over 全景, whose photos all have numbers,
// the photo list asks nothing before its save dialog.
TEST_F(PhotoListOfTheCurrentMap, AListOfUnnumberedPhotosAsksBeforeItsSaveDialog)
{
    using namespace list_export;
    app::ScriptedPrompts prompts;
    QStringList opened;
    app::SetFileOpener([&opened](const QString& path) {
        opened.append(path);
        return true;
    });
    Project made;
    ASSERT_TRUE(MakeProject(temp.path(), made));
    ASSERT_TRUE(document
                    .Change(kWholeProject,
                            [&](Project& p) {
                                p = made;
                                return true;
                            })
                    .Ok());
    auto* maps = frame->findChild<app::CPaneVariousDlg*>();
    ASSERT_NE(maps, nullptr);
    maps->SettleFill();
    auto* photos = qobject_cast<app::CPanePhotoDlg*>(frame->PhotoPane()->widget());
    ASSERT_NE(photos, nullptr);
    const QString question = QStringLiteral(
        "番号が付いていない写真があります。付番してから出力しますか？\n\n写真位置図「堤A」の写真1枚\n\n"
        "「はい」：出力をやめます。写真台帳の「付番」で番号を付けてから、もう一度出力してください。\n"
        "「いいえ」：番号のない写真は「**」と出力します。");
    const auto choose = [&](int row) {
        for (int turn = 0; turn < 1000 && !maps->Grid()->isEnabled(); ++turn)
            QTest::qWait(10);
        gridinput::ClickCell(*maps->Grid(), 2, row);
        ASSERT_EQ(frame->MapListPane().SelectedMap(), row - 1);
    };
    const auto photoList = [&] { QTest::mouseClick(photos->Button(app::kButtonExcelList), Qt::LeftButton); };
    const auto ledgerList = [&] {
        ASSERT_EQ(frame->SendAppMessage(app::kMsgOpenLedgerDlg), 1);
        app::CReportLocPhotoDlg* ledger = frame->Ledger().Dialog();
        ASSERT_NE(ledger, nullptr);
        QTest::mouseClick(ledger->ControlButton(app::CReportLocPhotoDlg::kCtlExcel), Qt::LeftButton);
        (void)frame->Ledger().Close(true);
    };
    const struct
    {
        const char* what;
        int mapRow;
        std::function<void()> start;
        std::optional<app::PromptAnswer> answer;
        const char* unnumberedCell;  // where photo 5's number goes
    } cases[] = {
        {"photo list, はい", 1, photoList, app::PromptAnswer::Yes, "A6"},
        {"photo list, いいえ", 1, photoList, app::PromptAnswer::No, "A6"},
        {"ledger list, はい", 1, ledgerList, app::PromptAnswer::Yes, "A5"},
        {"ledger list, いいえ", 1, ledgerList, app::PromptAnswer::No, "A5"},
        {"photo list of 全景", 2, photoList, std::nullopt, ""},
    };
    int written = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose(c.mapRow);
        prompts.clear();
        const QString path = temp.file(QStringLiteral("list%1.xlsx").arg(++written));
        if (c.answer)
            prompts.QueueAnswer(*c.answer);
        if (c.answer != app::PromptAnswer::Yes)
            prompts.QueueFiles({path});
        c.start();
        std::vector<QString> kinds;
        for (const auto& asked : prompts.asked())
            kinds.push_back(asked.kind);
        if (c.answer == app::PromptAnswer::Yes) {
            EXPECT_EQ(kinds, std::vector<QString>{"message"});
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        ASSERT_EQ(kinds, c.answer ? std::vector<QString>({"message", "save"}) : std::vector<QString>{"save"});
        if (c.answer) {
            EXPECT_EQ(prompts.asked()[0].text, question);
        }
        ASSERT_TRUE(QFileInfo(path).isFile());
        const QJsonObject book = workbook_check::Dump(path);
        const QString sheet = book["sheets"].toArray().first().toString();
        if (*c.unnumberedCell) {
            EXPECT_EQ(book["sheet"][sheet]["cells"][QLatin1String(c.unnumberedCell)].toString(),
                      QStringLiteral("**"));
        }
    }
    app::SetFileOpener({});
}

}  // namespace
