// The survey output dialog: the ticks it shows and stores, the run it starts with its messages, and the
// frame's handler around it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "RsBookProject.h"
#include "TempFolder.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/ReservoirCommands.h"
#include "app/reservoir/OutputRsBookDlg.h"
#include "app/reservoir/ReservoirPhotoDlg.h"
#include "model/AppSettings.h"
#include "model/ProjectFile.h"

namespace {

// Workbook names the run writes. With the fixture's stored ticks {1, 0, 1}, kPondBook is written
// before kBankBook, which is why a run stopped partway leaves only kPondBook.
const QString kPondBook = QStringLiteral("1池_劣化状況評価調査表.xlsx");
const QString kBankBook = QStringLiteral("3堤A_劣化状況評価調査表.xlsx");

// Each test gets a fresh document over a temporary project whose three maps store the ticks {1, 0,
// 1}, as Stored() reads them before any run.
struct SurveyOutput : ::testing::Test
{
    TempFolder root;
    // Declared before doc because doc is built from it, and members are built in declaration
    // order.
    AppSettings docSettings = AppSettings::Defaults();
    CTavrelDoc doc{docSettings};
    // Collects every message the code under test shows, so tests can check asked() for the count
    // and the text.
    app::ScriptedPrompts prompts;
    QStringList opened;

    void SetUp() override
    {
        ASSERT_TRUE(doc.Change(ProjectChange::Maps, [&](Project& project) {
                           return rsbook_project::MakeProject(root.path(), project);
                       }).Ok());
        // Replaces opening the output folder with recording it and reporting success, so a run's
        // final step shows up in `opened`.
        app::SetFolderOpener([this](const QString& folder) {
            opened.append(folder);
            return true;
        });
    }
    // Restores the default opener so a later test never appends to this fixture's destroyed list.
    void TearDown() override { app::SetFolderOpener({}); }

    QString Out() const { return doc.GetProject().DatedExcelFolder(); }
    // Lists files only, hidden and system ones included. A directory made where a workbook should
    // go is therefore never counted as written.
    QStringList Written() const { return QDir(Out()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    // One entry per map, in map order, taken from the flag a run stores in the project.
    std::vector<std::uint8_t> Stored() const
    {
        std::vector<std::uint8_t> ticks;
        for (const LocationMap& map : doc.GetProject().maps.maps)
            ticks.push_back(map.reservoir.includeInBook);
        return ticks;
    }
};

using Ticks = std::vector<std::uint8_t>;

}  // namespace

TEST_F(SurveyOutput, ShowsTheStoredTicksAndANewMapTicked)
{
    ASSERT_TRUE(doc.Change(ProjectChange::Maps, [](Project& project) {
                       project.maps.Append(project.maps.MakeNewMap());
                       return true;
                   }).Ok());
    // The dialog shows the three stored maps plus the appended one, which starts ticked: {1, 0, 1,
    // 1}.
    app::COutputRsBookDlg dialog(doc);
    EXPECT_EQ(dialog.MapGrid()->Rows(), 4);
    EXPECT_EQ(app::GetSpreadCellText(*dialog.MapGrid(), 1, 3), QStringLiteral("3"));
    EXPECT_EQ(app::GetSpreadCellText(*dialog.MapGrid(), 2, 3), QStringLiteral("堤A"));
    EXPECT_EQ(dialog.Ticks(), (Ticks{1, 0, 1, 1}));
    dialog.AllOnButton()->click();
    EXPECT_EQ(dialog.Ticks(), (Ticks{1, 1, 1, 1}));
}

TEST_F(SurveyOutput, TicksAreStoredOnlyByAnOutputRun)
{
    {
        // Nothing ticked: the message, the dialog stays, nothing stored or written.
        app::COutputRsBookDlg dialog(doc);
        // Unticking every map and running must ask once and leave the dialog open, with result 0.
        dialog.AllOffButton()->click();
        dialog.ExcelButton()->click();
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("出力可能な位置図が選択されていません。"));
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(Stored(), (Ticks{1, 0, 1}));
        EXPECT_TRUE(Written().isEmpty());
    }
    {
        // Unticked, then closed: the stored flag stays.
        app::COutputRsBookDlg dialog(doc);
        // Unticks the first map in the grid, the same call that turns the stored ticks into {0, 0,
        // 1} in the run test.
        app::SetSpreadCellCheck(*dialog.MapGrid(), 3, 1, 0);
        dialog.CloseButton()->click();
        // Close accepts the dialog but stores nothing, so the first map keeps its stored 1.
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(Stored(), (Ticks{1, 0, 1}));
    }
}

TEST_F(SurveyOutput, AnOutputRunStoresTheTicksWritesAndOpensTheFolder)
{
    prompts.clear();
    // After each run, `opened` holds one more copy of the same dated folder: {Out} after the first
    // run and {Out, Out} after the second.
    for (int run = 0; run < 2; ++run) {
        // Two runs on the same day write into the same folder and replace the workbooks.
        app::COutputRsBookDlg dialog(doc);
        app::SetSpreadCellCheck(*dialog.MapGrid(), 3, 1, 0);
        dialog.ExcelButton()->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << run;
        EXPECT_EQ(Stored(), (Ticks{0, 0, 1})) << run;
        EXPECT_EQ(Written(), QStringList{kBankBook}) << run;
        EXPECT_EQ(opened, QStringList(run + 1, Out())) << run;
    }
    EXPECT_TRUE(prompts.asked().empty());
    // The stored ticks are in the project file.
    Project reread;
    // Loading the file from disk shows that the run saved the ticks to the project file, not only
    // to the document in memory.
    ASSERT_EQ(LoadProject(reread, doc.GetProject().ProjectFilePath()), kProjectOk);
    EXPECT_EQ(reread.maps.maps[0].reservoir.includeInBook, 0);
}

TEST_F(SurveyOutput, FailuresAndCancelAreToldAndTheFolderStaysShut)
{
    struct Case
    {
        const char* what;
        std::function<void(app::COutputRsBookDlg&)> prepare;
        QString message;      // how the message begins
        QString named;        // the file it ends with
        QStringList written;  // the workbooks in the folder afterwards
    };
    const QString missing = root.file(QStringLiteral("none.xlsx"));
    const Case cases[] = {
        {"a missing template", [&](app::COutputRsBookDlg& d) { d.SetTemplatePath(missing); },
         QStringLiteral("Excelのひな形ファイルを読み込めません。"), QStringLiteral("none.xlsx"), {}},
        {"a target that cannot be written",
         [&](app::COutputRsBookDlg&) { ASSERT_TRUE(QDir().mkpath(Out() + '/' + kBankBook)); },
         QStringLiteral("Excelが出力できませんでした。"), kBankBook, {kPondBook}},
        // Cancel pressed while the second workbook's first photo sheet is written.
        {"a cancel",
         [](app::COutputRsBookDlg& d) {
             // Each dialog builds its progress through this factory, so the run meets a progress
             // whose callback sets cancelled.
             d.SetProgressFactory([] {
                 return std::make_unique<rsbook_project::StepProgress>(
                     30, [](rsbook_project::StepProgress& p) { p.cancelled = true; });
             });
         },
         QStringLiteral("Excel出力がキャンセルされました。"), QString(), {kPondBook}},
    };
    for (const Case& c : cases) {
        // The folder, the prompts and the opened list are reset for each case, so one case's files
        // or messages can't satisfy the next.
        QDir(Out()).removeRecursively();
        prompts.clear();
        opened.clear();
        app::COutputRsBookDlg dialog(doc);
        c.prepare(dialog);
        dialog.ExcelButton()->click();
        // Even a failed or cancelled run closes the dialog as accepted.
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << c.what;
        ASSERT_EQ(prompts.asked().size(), 1u) << c.what;
        const QString text = prompts.asked()[0].text;
        // The cancel case names no file, and any text ends with an empty string, so only its
        // opening is checked.
        EXPECT_TRUE(text.startsWith(c.message) && text.endsWith(c.named)) << c.what << ": " << text.toStdString();
        EXPECT_TRUE(opened.isEmpty()) << c.what;
        EXPECT_EQ(Written(), c.written) << c.what;
    }
}

// The frame's handler: busy while the dialog runs, reached from the survey dialog's output button, and a
// project without maps has nothing to output.
TEST_F(SurveyOutput, TheFrameIsBusyWhileTheDialogRuns)
{
    CMainFrame frame(doc);
    bool busyMeanwhile = false;
    // OutputSurveyBooks blocks in the modal dialog, so this zero-delay timer first runs inside
    // that dialog's event loop, where it reads the frame's state and then closes the dialog.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<app::COutputRsBookDlg*>(widget); dialog && dialog->isVisible()) {
                busyMeanwhile = frame.IsBusy();
                dialog->CloseButton()->click();
            }
        }
    });
    app::OutputSurveyBooks(doc, frame, nullptr);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(frame.IsBusy());
    EXPECT_TRUE(prompts.asked().empty());

    // The survey dialog's output button reaches the output dialog through the frame.
    bool outputShown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* survey = qobject_cast<app::CReservoirPhotoDlg*>(widget);
            if (!survey || !survey->isVisible())
                continue;
            // Queued before the output button is clicked, so it runs inside the output dialog's
            // own modal loop, which opens on top of the survey.
            QTimer::singleShot(0, [&] {
                for (QWidget* inner : QApplication::topLevelWidgets()) {
                    if (auto* dialog = qobject_cast<app::COutputRsBookDlg*>(inner); dialog && dialog->isVisible()) {
                        // Set to the frame's busy state, so the check below passes only if the
                        // dialog was shown while the frame was busy.
                        outputShown = frame.IsBusy();
                        dialog->CloseButton()->click();
                    }
                }
            });
            EXPECT_TRUE(survey->OutputButton()->isEnabled());
            survey->OutputButton()->click();
            survey->CloseButton()->click();
        }
    });
    EXPECT_EQ(frame.SendAppMessage(app::kMsgReservoirSurvey), 1);
    EXPECT_TRUE(outputShown);
    EXPECT_FALSE(frame.IsBusy());

    // With every map removed, the handler still returns 1 but shows only the one message checked
    // below.
    ASSERT_TRUE(doc.Change(ProjectChange::Maps, [](Project& project) {
                       project.maps.maps.clear();
                       return true;
                   }).Ok());
    EXPECT_EQ(app::OutputSurveyBooksOverSurvey(frame), 1);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("出力対象がありません。"));
}
