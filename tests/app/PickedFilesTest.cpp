// Every open-file dialog of the program hands what the user picked to a reader: a FIFO picked there (a
// named pipe on a shared drive, a file a tool is still writing through one) is refused at once, told as
// 「ファイルを開けません」 with its name, and never reaches the reader, which would wait for a writer with
// the window's thread.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "TempFolder.h"
#include "TestFifo.h"
#include "app/PickedFiles.h"
#include "app/ScriptedPrompts.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapCommands.h"
#include "app/frame/Profile.h"
#include "app/frame/TrackCommands.h"
#include "app/reservoir/RsBookItemChildDlg.h"
#include "app/settings/LiveEdit.h"
#include "app/settings/SetMarkTemplateDlg.h"
#include "app/track/IchimillLocusDlg.h"
#include "model/AppSettings.h"
#include "model/MarkSettingSet.h"
#include "reservoir/SurveyDocument.h"

namespace {

// The main frame with a new project, as a user has it after ファイル → 新規作成.
struct Frame
{
    app::ScriptedPrompts& prompts;
    AppSettings settings;
    CTavrelDoc document{settings};
    std::unique_ptr<CMainFrame> frame;

    Frame(app::ScriptedPrompts& answers, const QString& projectPath) : prompts(answers)
    {
        QFile::remove(app::ProfilePath());
        frame = std::make_unique<CMainFrame>(document);
        frame->show();
        prompts.QueueFiles({projectPath});
        frame->Action(app::kCmdFileNew)->trigger();
    }
};

struct NoView final : app::LiveSettingView
{
    void ShowLiveSetting() override {}
};

QPushButton* ButtonNamed(QWidget& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

}  // namespace

TEST(PickedFiles, AFifoPickedInAnyOpenDialogIsRefusedAtOnceWithItsName)
{
    TempFolder temp;
    const QString fifo = temp.file("pipe.csv");
    // A reader that waits is let go after a while; it then reads an empty file and says something else.
    const TestFifo pipe(fifo, 2000);
    ASSERT_TRUE(pipe.made());
    app::ScriptedPrompts prompts;
    Frame f(prompts, temp.file("site.kvr2"));
    ASSERT_EQ(f.document.GetProject().name, QStringLiteral("site"));

    struct Case
    {
        const char* dialog;
        std::function<void()> pickAndRead;  // opens the dialog the user opens; the FIFO is queued
    };
    const Case cases[] = {
        {"ファイル → 開く", [&f] { f.frame->Action(app::kCmdFileOpen)->trigger(); }},
        {"撮影写真取込み", [&f] { f.frame->Action(app::kCmdImportPhotos)->trigger(); }},
        {"位置図取込み", [&f] { app::ImportBackgroundMap(*f.frame); }},
        {"ichimill軌跡データ読込",
         [&f] {
             f.frame->Action(app::kCmdTrack)->trigger();
             ASSERT_NE(f.frame->Tracks().Dialog(), nullptr);
             QTest::mouseClick(f.frame->Tracks().Dialog()->ReadButton(), Qt::LeftButton);
         }},
        {"写真位置マークの設定ファイル読込",
         [] {
             MarkSettingSet live;
             NoView view;
             app::CSetMarkTemplateDlg dialog(live, view);
             dialog.show();
             QPushButton* import = ButtonNamed(dialog, QStringLiteral("インポート"));
             ASSERT_NE(import, nullptr);
             QTest::mouseClick(import, Qt::LeftButton);
             EXPECT_EQ(live.styles, MarkSettingSet().styles);
         }},
        {"画像読込 (survey)",
         [] {
             SurveyDocument site;
             app::CReservoirPhotoDlg dialog(site.doc, 0, site.outputs);
             dialog.show();
             dialog.SelectTable(0);
             QTest::mouseClick(dialog.Page(0)->LoadButton(), Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        prompts.clear();
        prompts.QueueFiles({fifo});
        c.pickAndRead();
        ASSERT_EQ(prompts.asked().size(), 2u);
        EXPECT_TRUE(prompts.asked()[0].kind.startsWith(QStringLiteral("open"))) << "no file dialog first";
        const QString told = prompts.asked()[1].text;
        EXPECT_EQ(told.toStdString(), app::PickedFileRefusedText({fifo}).toStdString());
        EXPECT_TRUE(told.startsWith(QStringLiteral("ファイルを開けません。\n\n") + fifo + "\n"));
    }
    // Nothing was taken in: the project is the one made, without photos, maps or tracks.
    EXPECT_EQ(f.document.GetProject().name, QStringLiteral("site"));
    EXPECT_TRUE(f.document.GetProject().photos.photos.empty());
    EXPECT_EQ(f.document.GetProject().maps.Count(), 0);
    EXPECT_TRUE(f.document.GetProject().tracks.empty());
}

// Photos picked together: the FIFO among them is told and left out, the others go on to the import.
TEST(PickedFiles, AFifoAmongPickedFilesIsLeftOutAndTold)
{
    TempFolder temp;
    const QString fifo = temp.file("pipe.jpg");
    const TestFifo pipe(fifo, 2000);
    ASSERT_TRUE(pipe.made());
    const QString regular = temp.file("a.jpg");
    {
        QFile file(regular);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    app::ScriptedPrompts prompts;
    prompts.QueueFiles({regular, fifo, temp.file("gone.jpg")});
    const QStringList kept = app::PickFilesToRead(nullptr, QStringLiteral("撮影写真取込み"), temp.path(), {});
    EXPECT_EQ(kept, QStringList({regular, temp.file("gone.jpg")}));  // a missing one is its reader's to tell
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[1].text, app::PickedFileRefusedText({fifo}));
}
