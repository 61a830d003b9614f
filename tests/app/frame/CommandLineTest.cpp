#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include "TempFolder.h"
#include "fe/AppFolders.h"

// The program's own command line, run without a display and with nothing of a desktop session: the help
// and the version are printed and the program ends with 0; an option it does not know is refused on one
// line of standard error naming it with the usage, exit status 2; nothing of this needs a display or
// touches the home folder.
TEST(ProgramCommandLine, HelpVersionAndARefusedOptionAnswerWithoutADisplay)
{
    TempFolder home;
    const QString usage =
        QStringLiteral("kelvor [--no-splash] [PROJECT.kvr2] | kelvor --help | kelvor --version");
    struct Case
    {
        QStringList arguments;
        int status;
        QString out;  // the start of standard output
        QString err;  // all of standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, QStringLiteral("usage: ") + usage + QStringLiteral("\n\nケルヴォル: "), {}},
        {{"--version"}, 0, QStringLiteral("kelvor " KELVOR_PROJECT_VERSION "\n"), {}},
        {{"site.kvr2", "--version"}, 0, QStringLiteral("kelvor " KELVOR_PROJECT_VERSION "\n"), {}},
        {{"--frobnicate"}, 2, {}, QStringLiteral("kelvor: unknown option '--frobnicate'; usage: ") + usage + u'\n'},
        {{"--help", "-x", "site.kvr2"}, 2, {}, QStringLiteral("kelvor: unknown option '-x'; usage: ") + usage + u'\n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            environment.insert(QLatin1String(name), qEnvironmentVariable(name));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(fe::GetExeFolder() + QStringLiteral("kelvor"), c.arguments);
        ASSERT_TRUE(program.waitForFinished(-1));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
        EXPECT_EQ(out.isEmpty(), c.out.isEmpty());
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), c.err);
    }
    EXPECT_TRUE(QDir(home.path()).isEmpty());
}
