// The manual the build makes from the user guide, read back as a user's reader shows it: Japanese text
// that the guide's source wraps over two lines reads on without a blank where the line broke, and the
// manual speaks of the installed program only, not of a developer's start script.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "WorkbookCheck.h"
#include "app/frame/HelpCommands.h"
#include "fe/AppFolders.h"

namespace {

bool IsJapanese(QChar c)
{
    return c.unicode() >= 0x2E80;
}

}  // namespace

TEST(ManualText, WrappedJapaneseReadsOnWithoutABlankAndNoDeveloperScriptIsNamed)
{
    const QString manual = app::ManualPath(fe::GetExeFolder());
    ASSERT_TRUE(QFileInfo(manual).isFile()) << manual.toStdString();
    QString text = workbook_check::Run("pdftotext", {"-enc", "UTF-8", manual, "-"});
    ASSERT_FALSE(text.isEmpty());
    // The reader's own line ends are no part of the text.
    text.remove(u'\n').remove(u'\f');

    QFile guide(QStringLiteral(KELVOR_SOURCE_DIR "/docs/guide/README.md"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(guide.readAll()).split(u'\n');
    // Every break of a paragraph between two Japanese characters: the characters around it read on.
    int breaks = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString before = lines[i].trimmed(), after = lines[i + 1].trimmed();
        if (before.isEmpty() || after.isEmpty() || before.startsWith(u'#') || after.startsWith(u'!') ||
            after.startsWith(u'#') || QRegularExpression(QStringLiteral("^([-*+]|\\d+\\.)\\s")).match(after).hasMatch())
            continue;
        if (!IsJapanese(before.back()) || !IsJapanese(after.front()))
            continue;
        ++breaks;
        const QString joined = before.right(3) + after.left(3);
        if (joined.contains(u'*') || joined.contains(u'`'))
            continue;  // markup around the break is not printed as written
        EXPECT_TRUE(text.contains(joined)) << joined.toStdString();
    }
    EXPECT_GT(breaks, 3);
    EXPECT_TRUE(text.contains(QStringLiteral("そのプロジェクトを開きます")));
    for (const char* script : {"run.sh", "test.sh"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(script))) << script;
}

// Each chapter of the guide, the later tasks (the ledger, the CAD and shapefile outputs, tracks, settings)
// among them, begins a page of the manual of its own with its heading.
TEST(ManualText, EveryChapterBeginsItsOwnPage)
{
    const QString manual = app::ManualPath(fe::GetExeFolder());
    ASSERT_TRUE(QFileInfo(manual).isFile()) << manual.toStdString();
    const QString text = workbook_check::Run("pdftotext", {"-enc", "UTF-8", manual, "-"});
    ASSERT_FALSE(text.isEmpty());
    // The first lines of each page after the first.
    QStringList pageStarts;
    for (const QString& page : text.split(u'\f').mid(1))
        pageStarts << page.trimmed().section(u'\n', 0, 0).trimmed();

    QFile guide(QStringLiteral(KELVOR_SOURCE_DIR "/docs/guide/README.md"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(guide.readAll());
    QStringList chapters;
    for (const QString& line : source.split(u'\n'))
        if (line.startsWith(QStringLiteral("## ")))
            chapters << line.mid(3).trimmed();
    ASSERT_GE(chapters.size(), 2);
    for (const QString& chapter : chapters.mid(1))
        EXPECT_TRUE(pageStarts.contains(chapter)) << "no page begins with " << chapter.toStdString();
    for (const char* task : {"写真台帳を編集する", "CAD（DXF）・シェープファイルに出力する", "軌跡（ichimill）を使う", "設定"})
        EXPECT_TRUE(std::any_of(chapters.begin(), chapters.end(),
                                [&](const QString& c) { return c.endsWith(QString::fromUtf8(task)); }))
            << task;
}
