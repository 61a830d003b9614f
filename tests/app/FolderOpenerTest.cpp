// The desktop's opener as the program runs it (a stand-in xdg-open on the PATH): a folder counts as shown
// only when the opener ended well or is still up; otherwise the user is told where the files are.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDevice>

#include "app/FolderOpener.h"
#include "frame/PhotoFrameFixture.h"

namespace {

// Puts an xdg-open running `body` first on the PATH for the test's length; it notes its argument.
class StandInOpener
{
public:
    StandInOpener(const TempFolder& temp, const QString& body) : m_path(qgetenv("PATH"))
    {
        const QString bin = temp.file(QStringLiteral("bin"));
        EXPECT_TRUE(QDir().mkpath(bin));
        QFile script(bin + QStringLiteral("/xdg-open"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > \"%1\"\n%2\n")
                         .arg(temp.file(QStringLiteral("asked")), body)
                         .toUtf8());
        script.close();
        EXPECT_TRUE(
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("PATH", bin.toLocal8Bit() + ':' + m_path);
    }
    ~StandInOpener() { qputenv("PATH", m_path); }

private:
    QByteArray m_path;
};

}  // namespace

TEST(FolderOpener, AnOutputFolderTheDesktopCouldNotShowIsNamed)
{
    struct Case
    {
        const char* opener;
        bool told;
    };
    const Case cases[] = {
        {"exit 0", false},
        {"exit 4", true},         // the opener started and failed: the desktop's own call would say yes
        {"exit 127", true},       // no program for folders
        {"exec sleep 7", false},  // a file manager kept in the foreground is up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        TempFolder temp;
        StandInOpener opener(temp, QString::fromUtf8(c.opener));
        app::ScriptedPrompts prompts;
        const QString folder = temp.file(QStringLiteral("出力"));
        ASSERT_TRUE(QDir().mkpath(folder));
        app::ShowOutputFolder(nullptr, folder);
        QFile asked(temp.file(QStringLiteral("asked")));
        ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(asked.readAll()).trimmed(), folder);
        if (c.told) {
            ASSERT_EQ(prompts.asked().size(), 1u);
            EXPECT_EQ(prompts.asked()[0].text,
                      QStringLiteral("出力したファイルは次のフォルダにあります。\n\n") + folder);
        } else {
            EXPECT_TRUE(prompts.asked().empty());
        }
    }
}

TEST(FolderOpener, TheProjectFolderCommandSaysWhenTheFolderCouldNotBeOpened)
{
    PhotoFrame f(0);
    const QString folder = f.document.GetProject().DataFolder();
    f.frame->UpdateCommandStates();
    ASSERT_TRUE(f.frame->Action(app::kCmdOpenProjectFolder)->isEnabled());
    {
        StandInOpener opener(f.temp, QStringLiteral("exit 0"));
        f.frame->Action(app::kCmdOpenProjectFolder)->trigger();
        EXPECT_TRUE(f.prompts.asked().empty());
    }
    StandInOpener opener(f.temp, QStringLiteral("exit 2"));
    f.frame->Action(app::kCmdOpenProjectFolder)->trigger();
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].text,
              QStringLiteral("フォルダを開けませんでした。\n\n") + QDir::toNativeSeparators(folder));
}
