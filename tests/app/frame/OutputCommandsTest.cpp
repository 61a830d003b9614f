// The frame's output entries: the Excel report of output kind 0, the current map's DXF command, the
// shapefiles' message and the help commands.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <map>
#include <optional>

#include "MessageBoxWatch.h"
#include "PhotoFrameFixture.h"
#include "RealMessages.h"
#include "WorkbookCheck.h"
#include "app/FolderOpener.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/HelpCommands.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/frame/MapCommands.h"
#include "app/frame/OutputCommands.h"
#include "app/frame/ReportCommands.h"
#include "app/view/TavrelView.h"
#include "fe/AppFolders.h"
#include "fe/geo/MapServer.h"
#include "model/LocationMap.h"

using namespace app;

namespace {

// Answers as the scripted prompts do and notes whether the frame was busy when a message was shown.
struct BusyProbe final : FilesFromScript
{
    BusyProbe(ScriptedPrompts& script, const CMainFrame& frame) : FilesFromScript(script), frame(frame) {}
    PromptAnswer Message(QWidget* parent, const QString& text, const QString& caption, PromptIcon icon,
                         PromptButtons buttons) override
    {
        busyAtMessage.push_back(frame.IsBusy());
        if (atMessage)
            atMessage();
        return script.Message(parent, text, caption, icon, buttons);
    }

    const CMainFrame& frame;
    std::function<void()> atMessage;  // what the test looks at while a message shows
    std::vector<bool> busyAtMessage;
};

// A picture map (named "護岸" unless given a name) with `photos` new photos numbered "No.1"..., written as
// map sheets only in the layout (0 A4 portrait, 2 A3), with the photos placed beside or around the map.
bool AddPictureMapWithPhotos(Project& project, int photos, std::int32_t layout,
                             const QString& name = QStringLiteral("護岸"))
{
    LocationMap map = project.maps.MakeNewMap();
    map.kind = LocationMap::kPicture;
    map.name = name;
    map.pictureFormat = 1;
    map.pictureWidth = 400;
    map.pictureHeight = 300;
    map.frame.rectA = Rect2(0, 0, 400, 300);
    map.transform.Reset(LocationMapTransform::kNone);
    // The photos take 40 colours in turn: each colour is encoded once and its bytes written for every
    // photo of it.
    std::map<int, QByteArray> encoded;
    for (int k = 1; k <= photos; ++k) {
        const std::int32_t id = project.photos.nextId++;
        project.photos.photos.push_back(PhotoRecord(id));
        const int hue = k * 9 % 360;
        QByteArray& bytes = encoded[hue];
        if (bytes.isEmpty()) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(hue, 160, 220));
            QBuffer buffer(&bytes);
            if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPEG"))
                return false;
        }
        QFile file(project.PhotoFolder() + PhotoFileName(id));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
        PlacedPhoto entry;
        entry.photoId = id;
        entry.x = 10.0 + k * 9;
        entry.y = 20.0 + k * 6;
        entry.numberText = QStringLiteral("No.%1").arg(k);
        map.photos.entries.push_back(entry);
    }
    project.maps.Append(map);
    QImage plan(400, 300, QImage::Format_RGB32);
    plan.fill(Qt::white);
    if (!QDir().mkpath(project.MapFolder()) ||
        !plan.save(project.MapFolder() + project.maps.maps.back().ImageFileName(), "PNG"))
        return false;
    ReportOutputOptions& o = project.outputOptions;
    o.outputKind = 1;
    o.outputCover = o.outputLedger = o.outputPhotoList = 0;
    o.outputMapSheets = 1;
    o.mapLayout = layout;
    o.photoPlacement = 0;
    o.placePhotos = 1;
    return true;
}

class OutputCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetFolderOpener([this](const QString& folder) {
            openedFolders << folder;
            return folderOpens;
        });
        SetFileOpener([this](const QString& path) {
            openedFiles << path;
            return true;
        });
        commands = &f.frame->Outputs();
        ASSERT_NE(commands, nullptr);
    }
    void TearDown() override
    {
        SetFolderOpener({});
        SetFileOpener({});
    }

    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& asked : f.prompts.asked())
            texts << asked.text;
        return texts;
    }

    PhotoFrame f{0};
    COutputCommands* commands = nullptr;
    QStringList openedFolders, openedFiles;
    bool folderOpens = true;  // false: the desktop has no file manager
};

TEST_F(OutputCommandsTest, ReportOfKindZeroOnlySaysSoWhileBusy)
{
    // Without a map only the message.
    OutputReportCommand(*f.frame);
    EXPECT_EQ(Messages(), QStringList{"出力できるものがありません。"});

    (void)f.document.Change(ProjectChange::Maps, [](Project& project) {
        project.outputOptions.outputKind = 0;
        return project.maps.AddWebMap(3, Rect2(139.0, 35.0, 139.1, 35.1), 16, false);
    });
    f.prompts.clear();
    // The output dialog is closed with OK as soon as it shows.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    {
        BusyProbe probe(f.prompts, *f.frame);
        OutputReportCommand(*f.frame);
        EXPECT_EQ(probe.busyAtMessage, std::vector<bool>{true});
    }
    EXPECT_EQ(Messages(), QStringList{"Word出力はありません。"});
    EXPECT_FALSE(f.frame->IsBusy());
    EXPECT_FALSE(QFileInfo(f.document.GetProject().ExcelFolder()).exists() &&
                 !QDir(f.document.GetProject().ExcelFolder()).isEmpty());
}

TEST_F(OutputCommandsTest, TheViewKeepsFetchingTilesThroughAReport)
{
    // The cover alone: the run draws no tiles, so it never waits for a tile site.
    (void)f.document.Change(ProjectChange::Maps, [](Project& project) {
        ReportOutputOptions& o = project.outputOptions;
        o.outputKind = 1;
        o.outputCover = 1;
        o.outputMapSheets = o.outputLedger = o.outputPhotoList = 0;
        if (!project.maps.AddWebMap(3, Rect2(139.0, 35.0, 139.1, 35.1), 16, false))
            return false;
        project.maps.maps.back().outputFlag = 0;
        return true;
    });
    // The frame's view, never shown, so that it draws nothing; its download worker runs on the cache folder.
    f.settings = AppSettings::Defaults();
    f.settings.tileCacheFolder = f.temp.file("geocache");
    f.document.overviewKind = 2;
    auto* view = new CTavrelView(f.document, f.frame->MainViewHost());
    InstallMainView(*f.frame, view);
    ASSERT_TRUE(view->RestartTileRequests());
    const auto resting = [view] { return view->MapServer().Server().CacheFolder().isEmpty(); };
    ASSERT_FALSE(resting());
    // Whether the view's server was closed and the frame busy whenever the run told or showed something.
    std::vector<std::pair<bool, bool>> seen;
    SetFolderOpener([&](const QString& folder) {
        seen.emplace_back(resting(), f.frame->IsBusy());
        openedFolders << folder;
        return folderOpens;
    });
    {
        BusyProbe probe(f.prompts, *f.frame);
        probe.atMessage = [&] { seen.emplace_back(resting(), f.frame->IsBusy()); };
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        OutputReportCommand(*f.frame);
    }
    // However the run ended (a workbook or a message), the view's tiles kept coming all through it: the
    // report's own tiles go through the tile service beside the view's.
    ASSERT_FALSE(seen.empty());
    for (const auto& [rested, busy] : seen) {
        EXPECT_FALSE(rested);
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(resting());
    EXPECT_TRUE(view->MapServer().Server().HasWorker());
    EXPECT_FALSE(f.frame->IsBusy());

    // Cancelling the dialog leaves the worker alone.
    seen.clear();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    OutputReportCommand(*f.frame);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(resting());
}

// The A3 sheet holds 36 photos around its map; a run with more says, before the folder opens, which of
// them lie beyond the printed area.
TEST_F(OutputCommandsTest, PhotosBeyondTheA3PrintAreaAreNamedBeforeTheFolderOpens)
{
    ASSERT_TRUE(f.document
                    .Change(ProjectChange::Photos | ProjectChange::Maps | ProjectChange::Settings,
                            [](Project& project) { return AddPictureMapWithPhotos(project, 40, 2); })
                    .Ok());
    QStringList seen;  // messages and opened folders in the order they came
    SetFolderOpener([&](const QString& folder) {
        seen << folder;
        return true;
    });
    BusyProbe probe(f.prompts, *f.frame);
    probe.atMessage = [&] { seen << QStringLiteral("message"); };
    // The output dialog is closed with OK as soon as it shows.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    OutputReportCommand(*f.frame);

    const QString folder = f.document.GetProject().DatedExcelFolder();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("1護岸.xlsx")).isFile());
    EXPECT_EQ(
        Messages().join(u'|').toStdString(),
        QStringLiteral(
            "写真位置図「護岸」の写真4枚（No.37、No.38、No.39、No.40）は印刷範囲の外に配置されています。")
            .toStdString());
    EXPECT_EQ(seen.join(u'|').toStdString(), (QStringLiteral("message|") + folder).toStdString());
}

// However many photos and maps lie beyond the printed area, the real message box names a few and counts the
// rest, so that it and its OK button stay on the screen: over a thousand photos beside one A4 map, twelve
// of them printed, named by a few of the other 1,088 and a count grouped by thousands; eight maps, each
// with a photo beyond its sheet, named by five of them and a count of the other three.
TEST_F(OutputCommandsTest, ThePrintAreaMessageOfManyPhotosAndMapsKeepsToTheScreen)
{
    QStringList eightMaps;
    for (int k = 1; k <= 5; ++k)
        eightMaps << QStringLiteral(
                         "写真位置図「第%1工区」の写真1枚（No.13）は印刷範囲の外に配置されています。")
                         .arg(k);
    eightMaps << QStringLiteral("ほかの写真位置図3面にも、印刷範囲の外に配置された写真があります。");
    const struct
    {
        const char* what;
        int maps;
        int photos;  // on each map
        QString text;
    } cases[] = {
        {"a thousand photos beside one map", 1, 1100,
         QStringLiteral("写真位置図「護岸」の写真1088枚（No.13、No.14、No.15、No.16、No.17、ほか1,083件）は"
                        "印刷範囲の外に配置されています。")},
        {"eight maps, each with a photo beyond its sheet", 8, 13, eightMaps.join(u'\n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoFrame run(0);
        ASSERT_TRUE(run.document
                        .Change(ProjectChange::Photos | ProjectChange::Maps | ProjectChange::Settings,
                                [&c](Project& project) {
                                    for (int k = 1; k <= c.maps; ++k)
                                        if (!AddPictureMapWithPhotos(project, c.photos, 0,
                                                                     c.maps == 1
                                                                         ? QStringLiteral("護岸")
                                                                         : QStringLiteral("第%1工区").arg(k)))
                                            return false;
                                    return true;
                                })
                        .Ok());
        openedFolders.clear();
        RealMessages real(run.prompts);
        userinput::MessageBoxWatch boxes;
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        OutputReportCommand(*run.frame);

        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const userinput::MessageBoxWatch::Seen& box = boxes.Boxes()[0];
        EXPECT_EQ(box.text.toStdString(), c.text.toStdString());
        EXPECT_LE(box.box.height(), box.screen.height());
        EXPECT_TRUE(box.screen.contains(box.box))
            << box.box.height() << " px on a screen of " << box.screen.height();
        EXPECT_TRUE(box.buttonsOnScreen);
        EXPECT_TRUE(box.clicked);
        EXPECT_EQ(openedFolders, QStringList{run.document.GetProject().DatedExcelFolder()});
    }
}

// A report made before the photos were numbered would print "**" on every mark and caption of them. The user
// starts it from the menu and presses " Excel出力": the question comes before anything is written; はい
// (number them first) writes nothing, いいえ writes the report with "**" where the numbers go. With every
// photo numbered nothing is asked.
TEST_F(OutputCommandsTest, AReportOfUnnumberedPhotosAsksBeforeWritingAnything)
{
    ASSERT_TRUE(f.document
                    .Change(ProjectChange::Photos | ProjectChange::Maps | ProjectChange::Settings,
                            [](Project& project) { return AddPictureMapWithPhotos(project, 3, 0); })
                    .Ok());
    const QString question = QStringLiteral(
        "番号が付いていない写真があります。付番してから出力しますか？\n\n写真位置図「護岸」の写真2枚\n\n"
        "「はい」：出力をやめます。写真台帳の「付番」で番号を付けてから、もう一度出力してください。\n"
        "「いいえ」：番号のない写真は「**」と出力します。");
    const QString workbook = f.document.GetProject().DatedExcelFolder() + QStringLiteral("1護岸.xlsx");
    const struct
    {
        const char* what;
        bool numbered;
        std::optional<PromptAnswer> answer;
        bool written;
    } cases[] = {
        {"はい: numbered first", false, PromptAnswer::Yes, false},
        {"いいえ: output as they are", false, PromptAnswer::No, true},
        {"every photo numbered", true, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(workbook);
        openedFolders.clear();
        ASSERT_TRUE(f.document
                        .Change(ProjectChange::PlacedPhotos,
                                [&c](Project& project) {
                                    std::vector<PlacedPhoto>& entries = project.maps.maps[0].photos.entries;
                                    for (size_t k = 1; k < entries.size(); ++k)
                                        entries[k].numberText =
                                            c.numbered ? QStringLiteral("No.%1").arg(k + 1) : QString();
                                    return true;
                                })
                        .Ok());
        f.prompts.clear();
        if (c.answer)
            f.prompts.QueueAnswer(*c.answer);
        // The output dialog's " Excel出力" is pressed as soon as it shows.
        QTimer::singleShot(0, f.frame.get(), [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral(" Excel出力"))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
        QAction* output = f.frame->Action(kCmdOutputReport);
        f.frame->UpdateCommandStates();
        ASSERT_TRUE(output->isEnabled());
        output->trigger();

        EXPECT_EQ(Messages(), c.numbered ? QStringList() : QStringList{question});
        EXPECT_EQ(QFileInfo(workbook).isFile(), c.written);
        EXPECT_EQ(openedFolders.size(), c.written ? 1 : 0);
        if (!c.written || c.numbered)
            continue;
        // The unnumbered photos' captions read "**" on the sheet, the numbered one its number.
        const QJsonObject book = workbook_check::Dump(workbook);
        const QJsonObject cells = book["sheet"]["写真位置図"]["cells"].toObject();
        QStringList shown;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it.value().toString() == QStringLiteral("**") ||
                it.value().toString() == QStringLiteral("No.1"))
                shown.append(it.value().toString());
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"**", "**", "No.1"}));
    }
}

TEST_F(OutputCommandsTest, CurrentMapDxfOnlyForARegisteredPicture)
{
    // A web map made current: nothing written, nothing shown.
    (void)f.document.Change(ProjectChange::Maps, [](Project& project) {
        if (!project.maps.AddWebMap(3, Rect2(139.0, 35.0, 139.1, 35.1), 16, false))
            return false;
        project.maps.maps.back().flags |= LocationMap::kFlagCurrent;
        return true;
    });
    commands->ExportCurrentMapDxf();
    EXPECT_TRUE(f.prompts.asked().empty());
    EXPECT_TRUE(openedFolders.isEmpty());
    EXPECT_FALSE(QFileInfo(f.document.GetProject().CadFolder()).exists() &&
                 !QDir(f.document.GetProject().CadFolder()).isEmpty());
}

TEST_F(OutputCommandsTest, ShapefilesOpenTheirFolder)
{
    int written = 0;
    ASSERT_TRUE(f.document.RunCommand([&] { written = commands->OutputShapefile(); }));
    EXPECT_EQ(written, 1);
    const QString folder = f.document.GetProject().ShapefileFolder();
    EXPECT_EQ(openedFolders, QStringList{folder});
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(f.prompts.asked().empty());
}

// Without a file manager on the desktop, a successful output tells where its files were written.
TEST_F(OutputCommandsTest, AnOutputWhoseFolderCannotBeShownTellsWhereItWrote)
{
    folderOpens = false;
    int written = 0;
    ASSERT_TRUE(f.document.RunCommand([&] { written = commands->OutputShapefile(); }));
    EXPECT_EQ(written, 1);
    const QString folder = f.document.GetProject().ShapefileFolder();
    EXPECT_EQ(openedFolders, QStringList{folder});
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0], QStringLiteral("出力したファイルは次のフォルダにあります。\n\n") +
                                 QDir::toNativeSeparators(folder));
}

TEST_F(OutputCommandsTest, HelpOpensTheManualOrSaysItIsMissing)
{
    TempFolder exe;
    OpenManual(f.frame.get(), exe.path());
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_TRUE(f.prompts.asked()[0].text.startsWith(QStringLiteral("取り扱い説明書が見つかりません。")));
    EXPECT_TRUE(openedFiles.isEmpty());

    QDir().mkpath(exe.file("Manual"));
    QFile manual(ManualPath(exe.path()));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    manual.close();
    EXPECT_EQ(ManualPath(exe.path()), exe.file("Manual/ケルヴォルVer2取扱い説明書.pdf"));
    OpenManual(f.frame.get(), exe.path());
    // Handed over as its file:// address, not as a path a desktop might take for something else.
    const QString address = QUrl::fromLocalFile(ManualPath(exe.path())).toString(QUrl::FullyEncoded);
    EXPECT_TRUE(address.startsWith(QStringLiteral("file:///")));
    EXPECT_EQ(openedFiles, QStringList{address});

    // The support and information items of ヘルプ open the manual the build ships beside the program.
    for (const int command : {kCmdSupportPage, kCmdInformationService}) {
        auto* item = f.frame->findChild<QAction*>(QStringLiteral("cmd%1").arg(command));
        ASSERT_NE(item, nullptr) << command;
        openedFiles.clear();
        item->trigger();
        EXPECT_EQ(
            openedFiles,
            QStringList{QUrl::fromLocalFile(ManualPath(fe::GetExeFolder())).toString(QUrl::FullyEncoded)})
            << command;
        EXPECT_TRUE(QFileInfo(ManualPath(fe::GetExeFolder())).isFile());
    }
    EXPECT_EQ(f.prompts.asked().size(), 1u);
}

// Something else put under the manual's name (a desktop entry, a script the desktop would run, an empty
// file) is never handed to the desktop: the user is told that the manual is not a PDF, and where it lies.
TEST_F(OutputCommandsTest, HelpHandsOverOnlyAPdf)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool executable;
    } cases[] = {
        {"a desktop entry", "[Desktop Entry]\nType=Application\nName=manual\nExec=sh -c 'touch /tmp/ran'\n",
         false},
        {"an executable script", "#!/bin/sh\ntouch /tmp/ran\n", true},
        {"an empty file", "", false},
        {"a PDF's name on HTML", "<html><body>%PDF-1.4</body></html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder shipped;
        QDir().mkpath(shipped.file("Manual"));
        const QString path = ManualPath(shipped.path());
        QFile manual(path);
        ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
        manual.write(c.bytes);
        manual.close();
        if (c.executable) {
            ASSERT_TRUE(manual.setPermissions(manual.permissions() | QFile::ExeOwner | QFile::ExeUser));
        }
        f.prompts.clear();
        openedFiles.clear();
        OpenManual(f.frame.get(), shipped.path());
        EXPECT_TRUE(openedFiles.isEmpty());
        ASSERT_EQ(f.prompts.asked().size(), 1u);
        EXPECT_EQ(f.prompts.asked()[0].text,
                  QStringLiteral("取り扱い説明書がPDFファイルではないため、開きませんでした。\n\n") +
                      QDir::toNativeSeparators(path));
        EXPECT_EQ(f.prompts.asked()[0].icon, PromptIcon::Warning);
    }
}

}  // namespace
