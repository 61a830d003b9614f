// A title longer than the project file can hold, pasted into "写真位置図 / 写真台帳 出力": the cell stops at
// what the file holds and says so; the project saved after it, and after a later change, opens again with
// both, after a restart of the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ExcelReportFixture.h"
#include "RoadDriver.h"
#include "app/controls/SpreadCells.h"
#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/report/OutputDlg.h"
#include "model/ProjectFile.h"

namespace {

const QString kDialogTitle = QStringLiteral("写真位置図 / 写真台帳 出力");

QPushButton* ButtonByText(QWidget* owner, const QString& text)
{
    for (QPushButton* button : owner->findChildren<QPushButton*>())
        if (road::PlainText(button->text()) == text)
            return button;
    return nullptr;
}

// Opens the grid's cell for typing with a double click and leaves its editor open; the editor.
QWidget* OpenCell(road::Road& road, app::CSpread7U* grid, int col, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(road.WaitUntil([&] { return grid->EditMode(); }, 3000)) << "the cell did not open for typing";
    return QApplication::focusWidget();
}

// Runs the output dialog from the file menu with `fill`, then stores its choices with 設定.
void StoreFromOutputDialog(road::Road& road, const std::function<void(app::COutputDlg&)>& fill)
{
    bool seen = false;
    road.WhenDialog(kDialogTitle, [&](QDialog* dialog) {
        seen = true;
        auto* output = qobject_cast<app::COutputDlg*>(dialog);
        ASSERT_TRUE(output);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 5000));
        road.Settle();
        fill(*output);
        QTest::mouseClick(ButtonByText(dialog, QStringLiteral("設定")), Qt::LeftButton);
    });
    road.Frame().activateWindow();
    road.ChooseMenu({QStringLiteral("ファイル"), kDialogTitle});
    ASSERT_TRUE(road.WaitUntil([&] { return seen && !QApplication::activeModalWidget(); }, 20000));
}

}  // namespace

TEST(Roads, LongText)
{
    road::Road road(QStringLiteral("long-text"));
    Project made;
    ASSERT_TRUE(excel_road::MakeProject(road.Work(), made));
    const QString projectFile = made.ProjectFilePath();
    road.Start({projectFile});
    ASSERT_TRUE(road.Running());

    // 1. The title: 8,000 characters pasted into its cell. The cell takes what the project file holds,
    // 7,999, and the user is told so.
    const QString pasted(8000, QChar(u'長'));
    road.ExpectMessage(QStringLiteral("「表紙のタイトル」に入力できるのは7999文字までです。"));
    StoreFromOutputDialog(road, [&](app::COutputDlg& output) {
        QWidget* editor = OpenCell(road, output.HeaderGrid(), 2, 1);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        road.Settle();
        road.Shot(QStringLiteral("title-cut-with-message"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        road.Settle();
        EXPECT_EQ(app::GetSpreadCellText(*output.HeaderGrid(), 2, 1), pasted.left(7999));
    });
    road.CheckPrompts();

    // 2. A later change: the reporter typed into its cell and stored.
    StoreFromOutputDialog(road, [&](app::COutputDlg& output) {
        QWidget* editor = OpenCell(road, output.HeaderGrid(), 2, 3);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("Yamada"));
        QTest::keyClick(editor, Qt::Key_Return);
        road.Settle();
    });
    road.CheckPrompts();  // no save failed
    road.Close();

    // The project file holds both, and the program opens it again with them.
    Project onDisk;
    ASSERT_EQ(LoadProject(onDisk, projectFile), kProjectOk);
    EXPECT_EQ(onDisk.headerValues.texts[0], pasted.left(7999));
    EXPECT_EQ(onDisk.headerValues.texts[2], QStringLiteral("Yamada"));
    road.Start({projectFile});
    ASSERT_TRUE(road.Running());
    EXPECT_EQ(road.Document().ProjectFilePath(), projectFile);
    EXPECT_EQ(road.Document().GetProject().headerValues.texts[0], pasted.left(7999));
    EXPECT_EQ(road.Document().GetProject().headerValues.texts[2], QStringLiteral("Yamada"));
    road.Shot(QStringLiteral("reopened"));
    road.Close();
}
