// The location-map dialogs: the name check, the three-line item value, enabling by map kind and the base
// map switch of 位置図名称・属性; the chooser's buttons; the zone dialog's table, zone map and buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidgetItem>
#include <QTest>
#include <utility>
#include <vector>

#include "GridInput.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/ScreenDpi.h"
#include "app/controls/SpreadCells.h"
#include "app/controls/Spread7U.h"
#include "app/maps/LocmapAddDlg.h"
#include "app/maps/MapTexts.h"
#include "app/maps/ReportLocInfoDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "model/AppSettings.h"
#include "model/FixedItemNames.h"
#include "model/LocationMap.h"

namespace app {
namespace {

LocationMap WebMap(std::int32_t zone)
{
    LocationMap map(1, 1);
    EXPECT_TRUE(map.SetWebMap(LocationMap::kWebStandard, Rect2(139.7, 35.6, 139.8, 35.7), 16));
    map.zone = zone;
    return map;
}

TEST(MapNameCheck, RefusesWhatCannotStandInAFileName)
{
    for (const QString& bad : {QStringLiteral("a\\b"), QStringLiteral("a/b"), QStringLiteral("a:b"),
                               QStringLiteral("a*b"), QStringLiteral("a?b"), QStringLiteral("a\"b"),
                               QStringLiteral("a<b"), QStringLiteral("a>b"), QStringLiteral("a|b"),
                               QStringLiteral("a\tb"), QString(QChar(0x1F))}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(IsUsableMapName(bad));

        LocationMap map = WebMap(9);
        const LocationMap before = map;
        FixedItemNames presets;
        CReportLocInfoDlg dialog(map, presets);
        // Row 1 of column 2 holds the map's name, so the refused text goes where the user types
        // the name.
        SetSpreadCellText(*dialog.ItemGrid(), 2, 1, bad);
        // Records each prompt the OK click raises, read back through asked().
        ScriptedPrompts prompts;
        dialog.OkButton()->click();
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text, kMapNameRefusedText);
        EXPECT_EQ(prompts.asked()[0].caption, QStringLiteral("入力確認"));
        EXPECT_EQ(prompts.asked()[0].icon, PromptIcon::Warning);
        // A refused OK leaves the dialog's result at 0 and the map's name as it was.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(map.name, before.name);
    }
    EXPECT_TRUE(IsUsableMapName(QStringLiteral("現場 A　１")));
}

TEST(ReportLocInfoDlg, ItemValueFourIsAThreeLineField)
{
    // Empty lines are dropped and the result is padded to three: "a\r\n\r\nb" gives a, b and an
    // empty third. Both "\n" and "\r\n" split, and lines past the third are lost: "\n1\n2\r\n3\n4"
    // drops the leading empty line and the 4.
    EXPECT_EQ(SplitThreeLines(QStringLiteral("a\r\n\r\nb")), (std::array<QString, 3>{"a", "b", ""}));
    EXPECT_EQ(SplitThreeLines(QStringLiteral("\n1\n2\r\n3\n4")), (std::array<QString, 3>{"1", "2", "3"}));

    LocationMap map = WebMap(9);
    // texts[3] is item 4's value; the dialog spreads its three lines over rows 5 to 7 of column 2.
    map.itemValues.texts[3] = QStringLiteral("a\r\n\r\nb");
    FixedItemNames presets;
    CReportLocInfoDlg dialog(map, presets);
    EXPECT_EQ(GetSpreadCellText(*dialog.ItemGrid(), 2, 5), QStringLiteral("a"));
    EXPECT_EQ(GetSpreadCellText(*dialog.ItemGrid(), 2, 6), QStringLiteral("b"));
    EXPECT_EQ(GetSpreadCellText(*dialog.ItemGrid(), 2, 7), QString());
    // A usable name is set so that OK gets past the name check.
    SetSpreadCellText(*dialog.ItemGrid(), 2, 1, QStringLiteral("現場 A"));
    ScriptedPrompts prompts;
    dialog.OkButton()->click();
    EXPECT_TRUE(prompts.asked().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // On OK the three cells are joined with "\r\n" after each of the first two: "a" + "\r\n" + "b"
    // + "\r\n" + "" gives "a\r\nb\r\n".
    EXPECT_EQ(map.itemValues.texts[3], QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(map.name, QStringLiteral("現場 A"));
}

// Enters a long text of Latin letters into the grid's cell through its editor, as the user does: its first
// letter typed opens the cell, the middle is pasted, the last ten letters are typed; Enter commits it.
void EnterIntoCell(CSpread7U& grid, int col, int row, const QString& text)
{
    // The grid's model index is zero-based, hence row - 1 and col - 1 for the one-based cell.
    grid.setFocus();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(row - 1, col - 1)).center());
    QTest::keyClicks(&grid, text.left(1));
    // The first key should have moved focus into a new editor. If focus is still on the grid, the
    // ASSERT returns from this function before anything is pasted.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &grid) << "typing did not open a cell editor";
    // The pasted middle is everything but the first letter and the last ten. For 8000 letters that
    // is 7989 starting at index 1, so 1 + 7989 + 10 = 8000.
    QApplication::clipboard()->setText(text.mid(1, text.size() - 11));
    QTest::keySequence(editor, QKeySequence::Paste);
    QTest::keyClicks(editor, text.right(10));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the events queued by the commit run before the caller reads the grid or clicks OK.
    QCoreApplication::processEvents();
}

// No text longer than the project file holds gets into the map: a cell stops at the limit and says so;
// the three lines of item 4, stored as one text, are refused at OK when they are too long together.
TEST(ReportLocInfoDlg, TextsTooLongForTheProjectFileAreRefused)
{
    struct Case
    {
        const char* what;
        // Each pair is a row of column 2 and the full text entered into it.
        std::vector<std::pair<int, QString>> typed;  // rows of column 2 and their texts
        QString message;
        // Whether OK still closes the dialog, accepted, after the single prompt.
        bool accepted;
    };
    // The name is cut to 7999 letters as it is typed and warns there, then OK accepts. Rows 5 and
    // 6 fit alone at 4000 letters each, but together they make 8000, past 7999, so only OK warns
    // and it refuses.
    const Case cases[] = {
        {"the name typed past the limit", {{1, QString(8000, u'x')}},
         QStringLiteral("「位置図名称」に入力できるのは7999文字までです。"), true},
        {"the three lines of item 4 together", {{5, QString(4000, u'y')}, {6, QString(4000, u'z')}},
         QStringLiteral("「項目「被害の概要」の内容（3行の合計）」に入力できるのは7999文字までです。"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocationMap map = WebMap(9);
        const LocationMap before = map;
        FixedItemNames presets;
        // The recorder is made before the dialog so that a warning raised while typing is counted.
        // Each case expects exactly one prompt in all, so in the first case OK must raise none.
        ScriptedPrompts prompts;
        CReportLocInfoDlg dialog(map, presets);
        dialog.show();
        // The typing and the clicks need the dialog really on screen, so that focus and mouse
        // events reach its widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (const auto& [row, text] : c.typed)
            EnterIntoCell(*dialog.ItemGrid(), 2, row, text);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        ASSERT_EQ(prompts.asked().size(), 1u);
        // Only the start of the message is fixed; any text after it is not checked.
        EXPECT_TRUE(prompts.asked()[0].text.startsWith(c.message)) << prompts.asked()[0].text.toStdString();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            // The accepted name is the 8000 typed letters cut to 7999.
            EXPECT_EQ(map.name, QString(7999, u'x'));
        } else {
            // The refused case leaves item 4's stored text untouched.
            EXPECT_EQ(map.itemValues.texts[3], before.itemValues.texts[3]);
        }
    }
}

TEST(ReportLocInfoDlg, EnablingFollowsTheKind)
{
    struct Case
    {
        const char* what;
        std::int32_t kind;
        std::int32_t zone;
        bool northArrow, scaleBar, webRadios;
    };
    // A web map enables every switch except the scale bar, which also needs a zone. A registered
    // picture keeps the north arrow and scale bar but loses the web radios. A plain picture loses
    // all three.
    const Case cases[] = {
        {"web map without zone", LocationMap::kWebStandard, 0, true, false, true},
        {"web map in zone 9", LocationMap::kWebStandard, 9, true, true, true},
        {"registered picture", LocationMap::kRegisteredPicture, 9, true, true, false},
        {"plain picture", LocationMap::kPicture, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocationMap map = WebMap(c.zone);
        // The kind is overwritten after WebMap, so the picture cases still carry the web map's
        // settings.
        map.kind = c.kind;
        FixedItemNames presets;
        CReportLocInfoDlg dialog(map, presets);
        EXPECT_EQ(dialog.NorthArrowCheck()->isEnabled(), c.northArrow);
        EXPECT_EQ(dialog.ScaleBarCheck()->isEnabled(), c.scaleBar);
        for (int k = 2; k <= 4; ++k)
            EXPECT_EQ(dialog.KindRadio(k)->isEnabled(), c.webRadios);
        // Radios 0 and 1 and the zoom edit stay disabled in every case.
        EXPECT_FALSE(dialog.KindRadio(0)->isEnabled());
        EXPECT_FALSE(dialog.KindRadio(1)->isEnabled());
        EXPECT_FALSE(dialog.ZoomEdit()->isEnabled());
        // The radio matching the map's kind starts checked.
        EXPECT_TRUE(dialog.KindRadio(c.kind)->isChecked());
    }
}

TEST(ReportLocInfoDlg, BaseMapPresetsAndSwitchesAreWrittenOnOkOnly)
{
    LocationMap map = WebMap(9);
    map.overlay.showNorthArrow = 1;
    FixedItemNames presets;
    presets.itemNames[1].texts = {"n1", "n2", "n3", "n4"};
    {
        CReportLocInfoDlg dialog(map, presets);
        // Preset 2 fills the names from presets.itemNames[1].
        dialog.ApplyPreset(2);
        dialog.KindRadio(4)->click();
        dialog.NorthArrowCheck()->click();
        dialog.CancelButton()->click();
    }
    // Nothing done in the cancelled dialog reached the map: not the preset, the radio or the
    // north-arrow switch.
    EXPECT_EQ(map.kind, LocationMap::kWebStandard);
    EXPECT_EQ(map.itemNames, MapItemTexts::DefaultNames());

    // Kept to show that OK leaves the tile zoom alone even when the kind changes.
    const std::int32_t zoom = map.tileZoom;
    CReportLocInfoDlg dialog(map, presets);
    EXPECT_EQ(dialog.RecordedKind(), LocationMap::kWebStandard);
    EXPECT_EQ(dialog.RecordedZoom(), zoom);
    dialog.findChild<QPushButton*>(QStringLiteral("Preset2"))->click();
    // The preset's fourth name appears in row 6 of column 1.
    EXPECT_EQ(GetSpreadCellText(*dialog.ItemGrid(), 1, 6), QStringLiteral("n4"));
    dialog.KindRadio(4)->click();
    dialog.NorthArrowCheck()->click();
    ScriptedPrompts prompts;
    dialog.OkButton()->click();
    EXPECT_EQ(map.kind, LocationMap::kWebPhoto);
    // The north arrow was 1; one click unchecks it and OK writes 0.
    EXPECT_EQ(map.overlay.showNorthArrow, 0);
    EXPECT_EQ(map.itemNames.texts, (std::array<QString, 4>{"n1", "n2", "n3", "n4"}));
    EXPECT_EQ(map.tileZoom, zoom);
}

TEST(ReportLocInfoDlg, DeleteKeyEmptiesTheUnlockedCellsOfTheBlock)
{
    LocationMap map = WebMap(9);
    map.itemValues.texts[0] = QStringLiteral("v1");
    FixedItemNames presets;
    CReportLocInfoDlg dialog(map, presets);
    CSpread7U& grid = *dialog.ItemGrid();
    // The block from the name's label to the third row's value, dragged with the mouse, then Delete.
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, gridinput::CellCentre(grid, 1, 1));
    QTest::mouseMove(grid.viewport(), gridinput::CellCentre(grid, 2, 2));
    QTest::mouseMove(grid.viewport(), gridinput::CellCentre(grid, 2, 3));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, gridinput::CellCentre(grid, 2, 3));
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(GetSpreadCellText(grid, 1, 1), QStringLiteral("位置図名称"));  // locked label stays
    EXPECT_EQ(GetSpreadCellText(grid, 2, 1), QString());
    EXPECT_EQ(GetSpreadCellText(grid, 2, 2), QString());
    // The label in row 2 is emptied, so that cell is not locked the way row 1's label is.
    EXPECT_EQ(GetSpreadCellText(grid, 1, 2), QString());
    // Row 4 is outside the dragged block and keeps its default name.
    EXPECT_EQ(GetSpreadCellText(grid, 1, 4), MapItemTexts::DefaultNames().texts[2]);
}

TEST(LocmapAddDlg, ButtonsFollowProjectAndCurrentMap)
{
    struct Case
    {
        bool project;
        int currentMap;
        bool cad, web;
    };
    // With a project and no current map (-1) both buttons are on. With current map 0 only CAD
    // stays on. Without a project neither is on.
    for (const Case& c : {Case{true, -1, true, true}, Case{true, 0, true, false}, Case{false, -1, false, false}}) {
        CLocmapAddDlg chooser(c.project, c.currentMap, {}, {});
        EXPECT_EQ(chooser.CadButton()->isEnabled(), c.cad);
        EXPECT_EQ(chooser.WebButton()->isEnabled(), c.web);
    }
    int imports = 0;
    bool hiddenWhileRunning = false;
    // The first callback counts imports and notes whether the chooser was already hidden when it
    // ran; the second callback is left empty.
    CLocmapAddDlg chooser(
        true, -1,
        [&] {
            ++imports;
            hiddenWhileRunning = !chooser.isVisible();
        },
        {});
    chooser.show();
    chooser.CadButton()->click();
    EXPECT_EQ(imports, 1);
    EXPECT_TRUE(hiddenWhileRunning);
    // The CAD button hides the chooser before its callback runs and ends the dialog accepted.
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

class ZoneDialog : public ::testing::Test
{
protected:
    // Clears the DPI override so that a later test is not scaled by the 144 set below.
    void TearDown() override { SetScreenDpiOverride(QSize()); }

    static std::vector<ZoneOutline> Outlines()
    {
        // KELVOR_SOURCE_DIR is a string macro joined with the literal at compile time, so the file
        // is read from the source tree.
        return ReadZoneOutlines(QStringLiteral(KELVOR_SOURCE_DIR "/data/Systems/keiarea.csv"));
    }

    static std::vector<int> CheckedRows(CSetCoordSystemNoDlg& dialog)
    {
        std::vector<int> rows;
        // Only rows 1 to 19 hold zones, and a row counts as checked when its column 1 check value
        // is 1.
        for (int row = 1; row <= 19; ++row) {
            if (GetSpreadCellCheck(*dialog.Grid(), 1, row) == 1)
                rows.push_back(row);
        }
        return rows;
    }
};

// With no zone set, OK is accepted: ZoneChosen is 1, SelectedZone is 0 and the settings keep 0.
TEST_F(ZoneDialog, OkWithoutZoneGivesFlagAndZoneZero)
{
    AppSettings settings;
    settings.planeZone = 0;
    CSetCoordSystemNoDlg dialog(settings);
    EXPECT_TRUE(CheckedRows(dialog).empty());
    EXPECT_TRUE(dialog.AreaLabel()->text().isEmpty());
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ZoneChosen(), 1);
    EXPECT_EQ(dialog.SelectedZone(), 0);
    EXPECT_EQ(settings.planeZone, 0);
}

TEST_F(ZoneDialog, RowClickChecksOnlyThatRowAndShowsItsArea)
{
    AppSettings settings;
    settings.planeZone = 3;
    CSetCoordSystemNoDlg dialog(settings);
    // The saved zone 3 checks row 3 alone as the dialog opens.
    EXPECT_EQ(CheckedRows(dialog), std::vector<int>{3});
    EXPECT_EQ(GetSpreadCellText(*dialog.Grid(), 3, 1), QStringLiteral("129度30分0秒"));
    EXPECT_EQ(GetSpreadCellText(*dialog.Grid(), 4, 1), QStringLiteral("33度0分0秒"));
    // OnGridClick takes the column first; the click on row 9 moves the single check there.
    dialog.OnGridClick(3, 9);
    EXPECT_EQ(CheckedRows(dialog), std::vector<int>{9});
    for (int col = 2; col <= 4; ++col) {
        // item() is zero-based, so 8 is row 9 and 2 is row 3. The chosen row's columns 2 to 4 take
        // the colour and the others go back to black.
        EXPECT_EQ(dialog.Grid()->item(8, col - 1)->foreground().color(), QColor(255, 0, 128));
        EXPECT_EQ(dialog.Grid()->item(2, col - 1)->foreground().color(), QColor(Qt::black));
    }
    EXPECT_TRUE(dialog.AreaLabel()->text().startsWith(QStringLiteral("東京都（XIV系")));
    EXPECT_EQ(dialog.SelectedZone(), 9);
    // Rows 0 and 20 lie outside the 1 to 19 range and change nothing.
    dialog.OnGridClick(1, 0);
    dialog.OnGridClick(1, 20);
    EXPECT_EQ(CheckedRows(dialog), std::vector<int>{9});

    // A click on the table's own cell goes through the same path.
    const QRect cell = dialog.Grid()->visualItemRect(dialog.Grid()->item(4, 1));
    QTest::mouseClick(dialog.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(CheckedRows(dialog), std::vector<int>{5});
}

TEST_F(ZoneDialog, NoZoneKeepsTheSettingsAndCancelChangesNothing)
{
    AppSettings settings;
    settings.planeZone = 6;
    {
        CSetCoordSystemNoDlg dialog(settings);
        // The clicked row 12 is never written: neither the no-zone button nor Cancel changes
        // planeZone.
        dialog.OnGridClick(1, 12);
        dialog.NoZoneButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The no-zone button ends the dialog accepted, but with ZoneChosen 0 rather than OK's 1.
        EXPECT_EQ(dialog.ZoneChosen(), 0);
        EXPECT_EQ(settings.planeZone, 6);
    }
    CSetCoordSystemNoDlg dialog(settings);
    dialog.OnGridClick(1, 12);
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(settings.planeZone, 6);
}

TEST_F(ZoneDialog, AClickInsideEachOutlineSelectsItsZone)
{
    const std::vector<ZoneOutline> outlines = Outlines();
    ASSERT_EQ(outlines.size(), 19u);
    // Both densities must map a click to the same zone. At 144 the label widens by 3/2, from 470
    // to 705.
    for (const int dpi : {96, 144}) {
        SetScreenDpiOverride(QSize(dpi, dpi));
        AppSettings settings;
        CSetCoordSystemNoDlg dialog(settings);
        dialog.SetOutlines(outlines);
        if (dpi == 144) {
            EXPECT_EQ(dialog.MapLabel()->width(), 470 * 3 / 2);
        }
        for (size_t k = 0; k < outlines.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "dpi " << dpi << " zone " << k + 1);
            Point2 mean;
            // Leaving out the closing point keeps the first vertex from weighing twice in the
            // mean.
            const size_t n = outlines[k].size() - 1;  // the ring repeats its first point
            for (size_t i = 0; i < n; ++i)
                mean = mean + outlines[k][i];
            // The vertex mean is in 96-DPI label pixels and is scaled by dpi / 96. At 144 a mean
            // of (100, 200) is clicked at (150, 300).
            const QPoint click(int(mean.x / n * dpi / 96), int(mean.y / n * dpi / 96));
            QTest::mouseClick(dialog.MapLabel(), Qt::LeftButton, {}, click);
            EXPECT_EQ(dialog.SelectedZone(), int(k) + 1);
            EXPECT_EQ(CheckedRows(dialog), std::vector<int>{int(k) + 1});
        }
        // The sea changes nothing.
        QTest::mouseClick(dialog.MapLabel(), Qt::LeftButton, {}, QPoint(3, 3));
        // A click outside every outline keeps the last zone chosen, 19.
        EXPECT_EQ(dialog.SelectedZone(), 19);
    }
}

}  // namespace
}  // namespace app
