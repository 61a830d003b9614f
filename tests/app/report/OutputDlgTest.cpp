// The output settings dialog: its checks before output, what it stores in the project (saved through the
// document), what Cancel leaves, and which controls its choices enable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/BitmapResources.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/doc/TavrelDoc.h"
#include "app/report/OutputDlg.h"
#include "model/AppSettings.h"
#include "model/FixedItemNames.h"
#include "model/ProjectFile.h"

namespace {

// A saved project with three location maps, all ticked for the report.
struct OutputDocument
{
    // Declared before doc because members are built in declaration order: the folder and the
    // settings must exist when the document is constructed from them.
    TempFolder temp;
    AppSettings docSettings = AppSettings::Defaults();
    CTavrelDoc doc{docSettings};

    OutputDocument()
    {
        // OnDisk later reads the project file, so the tests rely on a change made through Change
        // reaching that file. The lambda returns true to keep the change, and the outcome's Ok()
        // is checked.
        const ProjectChangeOutcome made = doc.Change(ProjectChange::Maps, [&](Project& project) {
            EXPECT_EQ(project.CreateNew(QStringLiteral("site1"), temp.path()), kProjectOk);
            for (const char* name : {"T1", "T2", "T3"}) {
                LocationMap map = project.maps.MakeNewMap();
                map.name = QString::fromUtf8(name);
                project.maps.Append(map);
            }
            // Set to 1 as a marker. An accepted or stored dialog writes 0 here, while a refused
            // output leaves 1 on disk, which tells whether anything was stored.
            project.outputOptions.splitWorkbook = 1;
            return true;
        });
        EXPECT_TRUE(made.Ok());
    }

    // Loads from the project file rather than reading doc.GetProject(), so assertions see what was
    // saved and not only the state in memory.
    Project OnDisk() const
    {
        Project project;
        EXPECT_EQ(LoadProject(project, doc.GetProject().ProjectFilePath()), kProjectOk);
        return project;
    }
};

// Element k of `on` goes to Output(k) in order; a shorter list leaves the later outputs as they
// were.
void SetOutputs(app::COutputDlg& dialog, std::initializer_list<bool> on)
{
    int k = 0;
    for (bool b : on)
        dialog.Output(k++)->setChecked(b);
}

TEST(OutputDlg, ExcelOutputChecksTheChoicesBeforeStoringThem)
{
    struct Case
    {
        const char* what;
        std::initializer_list<bool> outputs;
        bool anyMap;
        QString prefix;
        // An empty message means the dialog accepts and stores; otherwise exactly one warning with
        // this text is expected and nothing is stored.
        QString message;  // empty: accepted
    };
    const QString none = QStringLiteral("出力項目がありません。");
    const QString badName = QStringLiteral("ファイル名に使用できない文字が含まれています。");
    // The cover alone passes even with every map unticked, but the ledger alone with no ticked map
    // counts as nothing to output. A backslash, a slash, a star or a question mark in the prefix
    // is refused, while Japanese text with an underscore is accepted.
    const Case cases[] = {
        {"cover alone", {true, false, false, false}, false, QString(), QString()},
        {"ledger without a map", {false, false, true, false}, false, QString(), none},
        {"nothing", {false, false, false, false}, true, QString(), none},
        {"backslash", {true, true, true, false}, true, QStringLiteral("a\\b"), badName},
        {"slash", {true, true, true, false}, true, QStringLiteral("a/b"), badName},
        {"star", {true, true, true, false}, true, QStringLiteral("*"), badName},
        {"question mark", {true, true, true, false}, true, QStringLiteral("x?"), badName},
        {"Japanese", {true, true, true, false}, true, QStringLiteral("現場A_"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputDocument d;
        app::ScriptedPrompts prompts;
        app::COutputDlg dialog(d.doc, nullptr);
        SetOutputs(dialog, c.outputs);
        // Column 3 holds each map's output tick, with one row per map from row 1. This ticks or
        // unticks all three maps at once.
        for (int row = 1; row <= 3; ++row)
            app::SetSpreadCellCheck(*dialog.MapGrid(), 3, row, c.anyMap ? 1 : 0);
        dialog.PrefixEdit()->setText(c.prefix);
        dialog.ExcelButton()->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.asked().empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            const Project stored = d.OnDisk();
            EXPECT_EQ(stored.outputOptions.fileNamePrefix, c.prefix);
            // The fixture's 1 turns into 0, which shows the dialog's own choices were written to
            // the file.
            EXPECT_EQ(stored.outputOptions.splitWorkbook, 0);
            EXPECT_EQ(stored.maps.maps[0].outputFlag, c.anyMap ? 1 : 0);
        } else {
            ASSERT_EQ(prompts.asked().size(), 1u);
            EXPECT_EQ(prompts.asked()[0].text, c.message);
            EXPECT_EQ(prompts.asked()[0].icon, app::PromptIcon::Warning);
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            // Still 1, so the refused output wrote nothing to the project file.
            EXPECT_EQ(d.OnDisk().outputOptions.splitWorkbook, 1);  // nothing stored
        }
    }
}

TEST(OutputDlg, StoreSavesAndClosesWithoutOutputWhileCancelChangesNothing)
{
    OutputDocument d;
    app::ScriptedPrompts prompts;
    {
        app::COutputDlg dialog(d.doc, nullptr);
        app::SetSpreadCellCheck(*dialog.MapGrid(), 3, 2, 0);
        app::SetSpreadCellText(*dialog.HeaderGrid(), 2, 1, QStringLiteral("災害報告書"));
        dialog.LedgerCombo()->setCurrentIndex(3);
        dialog.MapLayoutGroup()->button(2)->click();
        dialog.reject();
        EXPECT_EQ(d.doc.GetProject().maps.maps[1].outputFlag, 1);
        EXPECT_EQ(d.doc.GetProject().headerValues.texts[0], QStringLiteral("報告書"));
    }
    // After the button captioned 2 is clicked, the stored header labels carry this preset set's
    // text (index 1).
    FixedItemNames presets;
    presets.headerLabels[1].texts[1] = QStringLiteral("会社名");
    app::COutputDlg dialog(d.doc, &presets);
    app::SetSpreadCellCheck(*dialog.MapGrid(), 3, 2, 0);
    app::SetSpreadCellText(*dialog.HeaderGrid(), 2, 1, QStringLiteral("災害報告書"));
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("2"))
            button->click();
    }
    dialog.LedgerCombo()->setCurrentIndex(3);
    // Store closes the dialog with a Rejected result and shows no prompt, yet every choice made
    // above is on disk.
    dialog.StoreButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(prompts.asked().empty());
    const Project stored = d.OnDisk();
    // Only row 2 (map index 1) was unticked; map 0 keeps its tick.
    EXPECT_EQ(stored.maps.maps[1].outputFlag, 0);
    EXPECT_EQ(stored.maps.maps[0].outputFlag, 1);
    EXPECT_EQ(stored.headerValues.texts[0], QStringLiteral("災害報告書"));
    EXPECT_EQ(stored.headerLabels.texts[1], QStringLiteral("会社名"));
    EXPECT_EQ(stored.outputOptions.ledgerLayout, 3);
    EXPECT_EQ(stored.outputOptions.splitWorkbook, 0);
}

TEST(OutputDlg, ArrangementAndCommentsFollowTheirChoices)
{
    OutputDocument d;
    app::COutputDlg dialog(d.doc, nullptr);
    // The arrangement combo is enabled only with map sheets on, photos placed and layout 2.
    // Comments need map sheets and photos placed. Example: {true, true, 1} enables comments but
    // not the arrangement.
    const struct
    {
        bool mapSheets, place;
        int layout;
        bool arrangement, comments;
    } cases[] = {
        {true, true, 2, true, true},   {true, true, 1, false, true}, {true, false, 2, false, false},
        {false, true, 2, false, false},
    };
    for (const auto& c : cases) {
        dialog.Output(1)->setChecked(c.mapSheets);
        dialog.PlacePhotosCheck()->setChecked(c.place);
        dialog.MapLayoutGroup()->button(c.layout)->click();
        EXPECT_EQ(dialog.ArrangementCombo()->isEnabled(), c.arrangement) << c.mapSheets << c.place << c.layout;
        EXPECT_EQ(dialog.PlaceCommentsCheck()->isEnabled(), c.comments) << c.mapSheets << c.place << c.layout;
    }
    // The note names the output folder as <project folder>/excel/<today>.
    EXPECT_TRUE(dialog.FolderNote()->text().startsWith(QStringLiteral("「/site1/excel/20")));
    // Sized and shown before grab so the saved picture has the laid-out dialog. The folder is
    // relative to the working directory.
    dialog.resize(980, 640);
    dialog.show();
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral("pictures/output-dialog.png")));
}

// The picture a preview shows, as 32-bit pixels; null without one.
QImage Shown(const QLabel* preview)
{
    return preview->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// Both sides are converted to RGB32 so QImage equality compares pixels and not formats.
QImage Resource(int id)
{
    return app::LoadBitmapResource(id).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(OutputDlg, PreviewsShowThePageOfEachChoiceDarkenedWhileItsOutputIsOff)
{
    OutputDocument d;
    app::COutputDlg dialog(d.doc, nullptr);
    // All outputs are on, so every preview must equal its resource undarkened.
    SetOutputs(dialog, {true, true, true, true});
    const struct
    {
        const char* what;
        int cover, mapLayout;
        bool place;
        int arrangement, ledger;
        int coverPicture, mapPicture, ledgerPicture;
    } cases[] = {
        {"portrait, A4 portrait map, 3 rows", 0, 0, false, 0, 0, 359, 361, 357},
        {"landscape, A4 landscape with photos", 1, 1, true, 2, 1, 358, 360, 362},
        {"A3 without photos", 0, 2, false, 1, 2, 359, 381, 356},
        {"A3 around", 0, 2, true, 0, 3, 359, 451, 363},
        {"A3 one column", 0, 2, true, 1, 4, 359, 452, 414},
        {"A3 two columns", 0, 2, true, 2, 5, 359, 453, 446},
    };
    // The cover's radio buttons are reached through the first QRadioButton inside Output(0). Their
    // group ids are the cover choices 0 and 1.
    QButtonGroup* covers = dialog.Output(0)->findChild<QRadioButton*>()->group();
    for (const auto& c : cases) {
        covers->button(c.cover)->click();
        dialog.PlacePhotosCheck()->setChecked(c.place);
        dialog.MapLayoutGroup()->button(c.mapLayout)->click();
        dialog.ArrangementCombo()->setCurrentIndex(c.arrangement);
        dialog.LedgerCombo()->setCurrentIndex(c.ledger);
        // The fourth preview shows resource 415 in every case here, whatever the choices.
        const int expected[4] = {c.coverPicture, c.mapPicture, c.ledgerPicture, 415};
        for (int k = 0; k < 4; ++k) {
            ASSERT_FALSE(Resource(expected[k]).isNull()) << expected[k];
            EXPECT_EQ(Shown(dialog.Preview(k)), Resource(expected[k])) << c.what << " preview " << k;
        }
    }

    // An output switched off darkens its page: every colour byte divided by 1.5.
    SetOutputs(dialog, {true, true, false, false});
    // 446 is the ledger page of the last case (A3 two columns), still chosen when the ledger
    // output is turned off.
    const QImage page = Resource(446);
    const QImage dark = Shown(dialog.Preview(2));
    ASSERT_EQ(dark.size(), page.size());
    for (const QPoint at : {QPoint(0, 0), QPoint(50, 50), QPoint(page.width() - 1, page.height() / 3)}) {
        const QRgb was = page.pixel(at);
        // Example: a red byte of 200 becomes 200 * 2 / 3 = 133 with integer division.
        EXPECT_EQ(dark.pixel(at), qRgb(qRed(was) * 2 / 3, qGreen(was) * 2 / 3, qBlue(was) * 2 / 3));
    }
    // Output 3 is off too, so its page differs from 415, while the still-on map preview matches
    // 453 exactly.
    EXPECT_NE(Shown(dialog.Preview(3)), Resource(415));
    EXPECT_EQ(Shown(dialog.Preview(1)), Resource(453));

    // No ledger layout chosen (a damaged value): no page.
    dialog.LedgerCombo()->setCurrentIndex(-1);
    EXPECT_TRUE(dialog.Preview(2)->pixmap().isNull());
}

}  // namespace

namespace {

// Where a cell of the grid lies in its viewport.
QPoint CellCentre(const app::CSpread7U& grid, int col, int row)
{
    // Grid cells are numbered from 1 and model indexes from 0. Example: cell (2, 1) is index(0,
    // 1).
    return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
}

}  // namespace

// A text longer than the project file holds is cut where it is typed or pasted, with a message naming the
// field; the choices stored after it are saved, and so is every later change.
TEST(OutputDlg, ATextTooLongForTheProjectFileIsCutWhereItIsEntered)
{
    // Typed as a user enters a long text: a key opens the cell, the middle is pasted, the end typed.
    const QString typed = QStringLiteral("a") + QString(7990, QChar(u'長')) + QStringLiteral("bcdefghij");
    // That is 1 + 7990 + 9 = 8000 characters, one more than the 7999 the message names.
    ASSERT_EQ(typed.size(), 8000);
    struct Case
    {
        const char* what;
        // `stored` reads the field back from the project on disk. `field` is the name the message
        // must quote.
        std::function<void(app::COutputDlg&)> enter;
        std::function<QString(const Project&)> stored;
        QString field;
    };
    const Case cases[] = {
        {"the title typed into the header grid",
         [&typed](app::COutputDlg& dialog) {
             app::CSpread7U* grid = dialog.HeaderGrid();
             // Clicks the title's value cell. The first typed key opens its editor, which then has
             // focus and takes the paste and the rest.
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(*grid, 2, 1));
             QTest::keyClicks(grid, typed.left(1));
             QWidget* editor = QApplication::focusWidget();
             ASSERT_NE(editor, grid) << "typing did not open a cell editor";
             QGuiApplication::clipboard()->setText(typed.mid(1, 7990));
             QTest::keySequence(editor, QKeySequence::Paste);
             QTest::keyClicks(editor, typed.right(9));
             QTest::keyClick(editor, Qt::Key_Return);
         },
         [](const Project& p) { return p.headerValues.texts[0]; }, QStringLiteral("表紙のタイトル")},
        {"the file-name prefix pasted",
         [&typed](app::COutputDlg& dialog) {
             // The whole 8000 characters are pasted at once into the prefix edit.
             QGuiApplication::clipboard()->setText(typed);
             QTest::mouseClick(dialog.PrefixEdit(), Qt::LeftButton);
             QTest::keySequence(dialog.PrefixEdit(), QKeySequence::Paste);
         },
         [](const Project& p) { return p.outputOptions.fileNamePrefix; }, QStringLiteral("出力ファイル名接頭子")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputDocument d;
        app::ScriptedPrompts prompts;
        app::COutputDlg dialog(d.doc, nullptr);
        dialog.resize(980, 640);
        dialog.show();
        // Waits for the window to be exposed, so mouse clicks and focus act on a visible dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        c.enter(dialog);
        // Lets pending events run so the length message is raised before it is counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(prompts.asked().size(), 1u);
        // Only the start is compared: it names the field and the 7999 limit.
        EXPECT_TRUE(prompts.asked()[0].text.startsWith(QStringLiteral("「%1」に入力できるのは7999文字までです。").arg(c.field)))
            << prompts.asked()[0].text.toStdString();
        QTest::mouseClick(dialog.StoreButton(), Qt::LeftButton);
        // Still one prompt, so storing raised no further message.
        EXPECT_EQ(prompts.asked().size(), 1u);  // no save failed
        // Example for the title: 'a' and 7990 長 and "bcdefghi" make 7999, so only the final "j" is
        // cut.
        EXPECT_EQ(c.stored(d.OnDisk()), typed.left(7999));

        // Every later change reaches the file.
        (void)d.doc.Change(ProjectChange::Maps, [](Project& project) {
            project.maps.maps[2].name = QStringLiteral("後の変更");
            return true;
        });
        EXPECT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(d.OnDisk().maps.maps[2].name, QStringLiteral("後の変更"));
    }
}

// The cover grid's value column takes the width the item names leave, at the dialog's size as it opens and
// after it is made wider, where a long title and a long office name show whole.
TEST(OutputDlg, TheCoverGridsValueColumnTakesTheRoom)
{
    OutputDocument d;
    // Texts long enough to be cut off at the dialog's opening size, but meant to fit once it is
    // 300 pixels wider.
    const QString title = QStringLiteral("国道12号改良工事（第2工区）北側護岸 写真位置図");
    const QString office = QStringLiteral("北海道開発局 札幌開発建設部 岩見沢道路事務所");
    (void)d.doc.Change(ProjectChange::Settings, [&](Project& project) {
        project.headerValues.texts[0] = title;
        project.headerValues.texts[1] = office;
        return true;
    });
    app::COutputDlg dialog(d.doc, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    app::CSpread7U& grid = *dialog.HeaderGrid();
    // The first pass checks the size the dialog opens at; the second widens it by 300 pixels.
    for (const int wider : {0, 300}) {
        SCOPED_TRACE(wider);
        dialog.resize(dialog.width() + wider, dialog.height());
        QCoreApplication::processEvents();
        const int valueColumn = grid.columnWidth(1);
        // The value column ends at the viewport's right edge, allowing one pixel, so it takes all
        // the room left after the names.
        EXPECT_GE(grid.columnViewportPosition(1) + valueColumn, grid.viewport()->width() - 1);
        // The value column must be more than twice the width of the names column.
        EXPECT_GT(valueColumn, 2 * grid.columnWidth(0));
        // Made wider, the dialog shows the long values whole.
        if (wider > 0) {
            // Compared with the grid font's advance, so each text fits the value column without
            // being cut.
            for (const QString& text : {title, office})
                EXPECT_GE(valueColumn, grid.fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }
        // The item names keep room for their own texts.
        EXPECT_GE(grid.columnWidth(0), grid.fontMetrics().horizontalAdvance(QStringLiteral("発生日時")));
    }
}
