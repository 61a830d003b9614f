#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TempFolder.h"
#include "app/ProgramRun.h"
#include "app/ScriptedPrompts.h"
#include "app/frame/SingleInstance.h"
#include "fe/AppFolders.h"

namespace {

// Points the writable folder somewhere for one case and back at the end.
class WritableFolderScope
{
public:
    explicit WritableFolderScope(const QString& folder) : m_before(fe::GetWritableFolder())
    {
        fe::SetWritableFolder(folder);
    }
    ~WritableFolderScope() { fe::SetWritableFolder(m_before); }

private:
    QString m_before;
};

}  // namespace

// A start whose writable folder cannot be made, or whose lock file cannot be made, says so and names the
// folder or the file; only a lock held by a running program is told as a running program. Nothing of the
// program is built in any of these starts.
TEST(ProgramRun, AStartThatCannotMakeItsFolderOrLockNamesItAndOnlyARunningProgramIsTold)
{
    TempFolder temp;
    QFile file(temp.file("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(temp.file("lock in the way/kelvor.lock")));
    ASSERT_TRUE(QDir().mkpath(temp.file("held")));
    const QString folderText = QStringLiteral("設定やキャッシュを保存するフォルダを作成できないか、\n"
                                              "書き込めないため、ケルヴォル を起動できません。\n\n%1\n\n"
                                              "作成できるか、書き込めるかを確かめてください。");
    const QString lockText = QStringLiteral("起動を管理するファイルを作成できないため、\nケルヴォル を起動できません。"
                                            "\n\n%1\n\n書き込めるか、同じ名前のフォルダなどが\nないかを"
                                            "確かめてください。");
    struct Case
    {
        const char* name;
        QString folder;
        QString text;
    };
    const Case cases[] = {
        {"the folder lies below a file", temp.file("a file/kelvor"), folderText.arg(temp.file("a file/kelvor/"))},
        {"the folder is a file", temp.file("a file"), folderText.arg(temp.file("a file/"))},
        {"a folder in the lock file's place", temp.file("lock in the way"),
         lockText.arg(temp.file("lock in the way/kelvor.lock"))},
        {"another program holds the lock", temp.file("held"), app::SingleInstance::RefusedText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritableFolderScope scope(c.folder);
        app::SingleInstance first;
        if (c.text == app::SingleInstance::RefusedText()) {
            ASSERT_EQ(first.Acquire(), app::SingleInstance::Result::Acquired);
        }
        app::ScriptedPrompts prompts;
        app::ProgramRun run({});
        EXPECT_TRUE(run.Refused());
        ASSERT_EQ(prompts.asked().size(), 1u);
        EXPECT_EQ(prompts.asked()[0].text.toStdString(), c.text.toStdString());
    }
}
