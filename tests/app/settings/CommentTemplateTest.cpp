// CommentTemplate.txt: the parser on a table of cases, and the editor dialog writing it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

#include "FileBytes.h"
#include "PeakRss.h"
#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpTextEdit.h"
#include "app/settings/CommentTemplate.h"
#include "app/settings/CommentTemplateSettingDlg.h"

namespace {

using app::CommentCategory;
using app::CommentTemplateSet;

TEST(CommentTemplate, ParserTakesCategoriesAndTexts)
{
    // Each case gives raw lines without line ends and the categories Parse must build. A
    // CommentCategory is brace-built as its texts first, then its name.
    struct Case
    {
        const char* what;
        QStringList lines;
        std::vector<CommentCategory> expected;
    };
    const Case cases[] = {
        {"two categories, the second without name",
         {"@道路", "舗装状況", "@", "全景"},
         {{{"舗装状況"}, "道路"}, {{"全景"}, "分類名なし"}}},
        {"a doubled @ keeps one", {"@@x", "a"}, {{{"a"}, "@x"}}},
        {"texts before the first category are ignored", {"迷子", "@A", "a"}, {{{"a"}, "A"}}},
        {"an empty middle category is dropped, an empty last one kept",
         {"@A", "a", "@空", "@B", "b", "@最後"},
         {{{"a"}, "A"}, {{"b"}, "B"}, {{}, "最後"}}},
        {"blank lines are ignored, leading blanks kept",
         {"@A", "", "   ", "  leading", " @not a category", "trailing  "},
         {{{"  leading", " @not a category", "trailing  "}, "A"}}},
        {"a name keeps its blanks", {"@ 名 ", "a"}, {{{"a"}, " 名 "}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the categories are compared.
        EXPECT_EQ(CommentTemplateSet::Parse(c.lines).categories, c.expected);
    }
}

TEST(CommentTemplate, EditorOkWritesTheFileNormalised)
{
    TempFolder temp;
    app::ScriptedPrompts prompts;
    const QString path = temp.file("CommentTemplate.txt");
    // Everything the parser handles appears in this file: a stray text before any category, blank
    // and blanks-only lines, an empty middle category, a nameless one, and a last category with no
    // final line end.
    WriteAll(path, QByteArray("迷子\r\n@道路\r\n  舗装状況\r\n\r\n   \r\n@空\r\n@\r\n全景\r\n@最後")
                       .prepend("\xEF\xBB\xBF"));
    app::CCommentTemplateSettingDlg dialog(path);
    // The editor shows the parsed set, not the raw file. The stray text and the empty middle
    // category are gone, the nameless category is spelled out, each category is followed by an
    // empty line, and lines end in LF.
    EXPECT_EQ(dialog.Editor()->toPlainText(), "@道路\n  舗装状況\n\n@分類名なし\n全景\n\n@最後\n\n");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.asked().empty());
    // OK writes the BOM and CRLF ends and drops the empty separator lines the editor showed. No
    // prompt appears.
    EXPECT_EQ(ReadAll(path), QByteArray("\xEF\xBB\xBF@道路\r\n  舗装状況\r\n@分類名なし\r\n全景\r\n@最後\r\n"));
    // Read back, the set is the same.
    CommentTemplateSet back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.categories.size(), 3u);
    // The reload keeps three categories, and the leading blanks of "  舗装状況" survive the round
    // trip.
    EXPECT_EQ(back.categories[0].lines, QStringList({"  舗装状況"}));
    // A line of blanks is written back; the reader ignores it.
    ASSERT_TRUE(app::WriteCommentTemplateFile(path, "@A\r\n   \n\ra\r\r\n"));
    EXPECT_EQ(ReadAll(path), QByteArray("\xEF\xBB\xBF@A\r\n   \r\na\r\n"));
}

TEST(CommentTemplate, AFileThatCannotBeWrittenIsReportedAndTheTextStays)
{
    TempFolder temp;
    app::ScriptedPrompts prompts;
    // The folder named in the path does not exist, so the save at OK fails.
    const QString path = temp.file("missing/CommentTemplate.txt");
    app::CCommentTemplateSettingDlg dialog(path);
    EXPECT_TRUE(dialog.Editor()->toPlainText().isEmpty());
    // The dialog is shown so that isVisible can tell whether OK closed it.
    dialog.show();
    dialog.Editor()->setPlainText("@A\na");
    dialog.OkButton()->click();
    // The failure gives exactly one prompt. The dialog stays open with the text as typed, and no
    // file is created.
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(prompts.asked()[0].text.startsWith("コメント定型文を保存できませんでした。"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Editor()->toPlainText(), "@A\na");
    EXPECT_FALSE(QFile::exists(path));
}

// A line is a comment added to a ledger comment as it stands: one longer than a comment may be is refused
// at OK with the line named, and the file stays as it was.
TEST(CommentTemplate, ALineLongerThanACommentMayBeIsRefused)
{
    TempFolder temp;
    app::ScriptedPrompts prompts;
    const QString path = temp.file("CommentTemplate.txt");
    WriteAll(path, QByteArray("@A\r\na\r\n"));
    app::CCommentTemplateSettingDlg dialog(path);
    dialog.show();
    // Waiting for the window to be exposed lets the mouse and key events below reach a shown
    // editor.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::clipboard()->setText(QString(8000, u'長'));
    QTest::mouseClick(dialog.Editor()->viewport(), Qt::LeftButton);
    QTest::keyClick(dialog.Editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keySequence(dialog.Editor(), QKeySequence::Paste);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_TRUE(prompts.asked()[0].text.startsWith(QStringLiteral("「コメント定型文の4行目」に入力できるのは7999文字までです。")))
        << prompts.asked()[0].text.toStdString();
    EXPECT_TRUE(dialog.isVisible());
    // A refused OK leaves the dialog open and the file byte for byte as written.
    EXPECT_EQ(ReadAll(path), QByteArray("@A\r\na\r\n"));
}

}  // namespace

TEST(CommentTemplate, HostileFilesAreReadWithinTheirBounds)
{
    TempFolder folder;
    const QString path = folder.file("CommentTemplate.txt");
    // Over the size bound: refused, the set kept as it was.
    WriteAll(path, QByteArray(app::kMaxCommentTemplateBytes + 1, '\n'));
    app::CommentTemplateSet set;
    set.categories.push_back({{QStringLiteral("前の文")}, QStringLiteral("前")});
    EXPECT_FALSE(set.Load(path));
    ASSERT_EQ(set.categories.size(), 1u);

    // Categories and texts stop at their bounds.
    QByteArray many;
    // Five categories over kMaxCommentCategories are written, each with a text. The count
    // afterwards equals the bound, so a successful Load replaces what the set held before.
    for (int k = 0; k < app::kMaxCommentCategories + 5; ++k)
        many += "@c" + QByteArray::number(k) + "\ntext\n";
    WriteAll(path, many);
    ASSERT_TRUE(set.Load(path));
    EXPECT_EQ(set.categories.size(), size_t(app::kMaxCommentCategories));
    QByteArray lines = "@one\n";
    // Texts past kMaxCommentLines in one category are dropped, and the category itself is kept.
    for (int k = 0; k < app::kMaxCommentLines + 5; ++k)
        lines += "t\n";
    WriteAll(path, lines);
    ASSERT_TRUE(set.Load(path));
    ASSERT_EQ(set.categories.size(), 1u);
    EXPECT_EQ(set.categories[0].lines.size(), app::kMaxCommentLines);
}

// A 32 MB file of line ends, and one of blank lines just under the size bound, cost little memory.
TEST(CommentTemplate, AHugeFileOfLineEndsStaysWithinItsMemory)
{
    TempFolder folder;
    // The first size is 32 MiB, the second is exactly the size bound. "@a\n" is three bytes, so
    // size - 3 line ends make the file exactly size bytes.
    for (const qint64 size : {qint64(32) * 1024 * 1024, app::kMaxCommentTemplateBytes}) {
        const QString path = folder.file("CommentTemplate.txt");
        WriteAll(path, QByteArray("@a\n") + QByteArray(size - 3, '\n'));
        SCOPED_TRACE(size);
        // The disabled test is run by name against this file, and its peak memory must stay under
        // the bound given.
        peak_rss::ExpectPeakBelow("CommentTemplate.DISABLED_LoadTheFileGiven", path, 300);
    }
}

// The DISABLED_ prefix keeps normal runs from running this test. It runs only as the child started
// above.
TEST(CommentTemplate, DISABLED_LoadTheFileGiven)
{
    peak_rss::RunAsChild([](const QString& path) {
        app::CommentTemplateSet set;
        (void)set.Load(path);
    });
}
