// The comment category picker: which category it shows for the index it is given, and the list
// following the grid.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include "GridInput.h"
#include "TempFolder.h"
#include "app/controls/Spread7U.h"
#include "app/settings/CommentTemplateDlg.h"

namespace {

using app::CCommentTemplateDlg;

class CommentPickerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        path = temp.file("CommentTemplate.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file starts with the UTF-8 byte order mark and uses CRLF line ends. It holds three
        // categories: 道路 with two texts, a bare @ that opens a category with no name, and 完成 with
        // one text.
        file.write("\xEF\xBB\xBF@道路\r\n舗装状況\r\n区画線\r\n@\r\n全景\r\n@完成\r\n出来形\r\n");
    }

    TempFolder temp;
    QString path;
};

TEST_F(CommentPickerTest, IndexChoosesTheCategoryShown)
{
    // Each case gives the index passed to the dialog, the index it settles on, and the list text
    // expected, one text per line ending in a newline.
    const struct
    {
        int given;
        int shown;
        const char* list;
    } cases[] = {
        {0, 0, "舗装状況\n区画線\n"},
        {1, 1, "全景\n"},
        {-5, 0, "舗装状況\n区画線\n"},
        {99, 2, "出来形\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CCommentTemplateDlg dialog(path, c.given);
        EXPECT_EQ(dialog.CurrentIndex(), c.shown);
        EXPECT_EQ(dialog.CommentList()->toPlainText(), QString::fromUtf8(c.list));
        // Grid rows are one-based, so category index k sits on row k + 1.
        EXPECT_EQ(dialog.Grid()->ActiveRow(), c.shown + 1);
        EXPECT_TRUE(dialog.CommentList()->isReadOnly());
    }
    CCommentTemplateDlg dialog(path, 0);
    // The grid has one row per category. Row 2, column 1 holds the category whose @ line had no
    // name, shown by the name the dialog gives it.
    EXPECT_EQ(dialog.Grid()->Rows(), 3);
    dialog.Grid()->SetCol(1);
    dialog.Grid()->SetRow(2);
    EXPECT_EQ(dialog.Grid()->Text(), QStringLiteral("分類名なし"));
    // CurrentTexts returns the shown category's texts without the line ends the list adds.
    EXPECT_EQ(dialog.CurrentTexts(), QStringList({"舗装状況", "区画線"}));
}

TEST_F(CommentPickerTest, ListFollowsTheGridAndAMissingFileGivesNothing)
{
    CCommentTemplateDlg dialog(path, 0);
    // Clicking column 1, row 3 makes the third category current. Key_Up then moves the grid to row
    // 2, and the texts follow it.
    gridinput::ClickCell(*dialog.Grid(), 1, 3);
    EXPECT_EQ(dialog.CurrentIndex(), 2);
    EXPECT_EQ(dialog.CurrentTexts(), QStringList{"出来形"});
    QTest::keyClick(dialog.Grid(), Qt::Key_Up);
    EXPECT_EQ(dialog.CurrentTexts(), QStringList{"全景"});

    // A missing file gives an empty grid, so even index 99 has no category to clamp to, and the
    // list and texts stay empty.
    CCommentTemplateDlg none(temp.file("missing.txt"), 99);
    EXPECT_EQ(none.Grid()->Rows(), 0);
    EXPECT_TRUE(none.CommentList()->toPlainText().isEmpty());
    EXPECT_TRUE(none.CurrentTexts().isEmpty());
}

// The categories are chosen, not edited: cream cells over the cyan of the grid's empty area, which a
// double click or letters typed leave as they are; the picture stands beside the list's title.
TEST_F(CommentPickerTest, TheCategoriesShowInCreamOverCyanBesideThePicture)
{
    CCommentTemplateDlg dialog(path, 0);
    app::CSpread7U& grid = *dialog.Grid();
    EXPECT_EQ(gridinput::ShownColour(grid, 1, 2), QColor(255, 255, 207));
    EXPECT_EQ(gridinput::EmptyAreaColour(grid), QColor(219, 255, 255));
    auto* picture = dialog.findChild<QLabel*>(QStringLiteral("CommentPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->pixmap().isNull());

    gridinput::DoubleClickCell(grid, 1, 2);
    gridinput::Type(grid, QStringLiteral("abc"));
    EXPECT_FALSE(grid.EditMode());
    grid.SetCol(1);
    grid.SetRow(2);
    EXPECT_EQ(grid.Text(), QStringLiteral("分類名なし"));
}

}  // namespace
