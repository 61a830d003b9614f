// The shared interpreter that runs the workbook and drawing checkers answers as python3 run afresh does: a
// checker's failure is never taken for success, nor one checker's leftovers for another's, and a checker that
// dies or hangs fails its check and leaves the next one a working interpreter.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "PythonChecker.h"
#include "TempFolder.h"

namespace {

void Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

python_checker::Result Fresh(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
    python_checker::Result result;
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.error = process.readAllStandardError();
    return result;
}

}  // namespace

TEST(PythonChecker, AnswersAsAFreshPython)
{
    TempFolder folder;
    // Two scripts of different folders import a helper of the same name, each its own.
    Write(folder.file("a/helper.py"), "NAME = 'a'\n");
    Write(folder.file("a/check.py"), "import sys, helper\nprint('写真', helper.NAME, sys.argv[1:])\nsys.exit(3)\n");
    Write(folder.file("b/helper.py"), "NAME = 'b'\n");
    Write(folder.file("b/check.py"), "import helper\nprint(helper.NAME)\n");
    Write(folder.file("data.json"), "{\"k\": [1, 2]}");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVOR_CHECK_VALUE"), QStringLiteral("台帳"));
    const struct
    {
        QStringList arguments;
        int exitCode;
        QByteArray out;      // exactly, when not empty
        QByteArray error;    // contained in the error output, when not empty
    } cases[] = {
        {{folder.file("a/check.py"), "x", "y"}, 3, "写真 a ['x', 'y']\n", ""},
        {{folder.file("b/check.py")}, 0, "b\n", ""},
        {{"-c", "import sys; print(sys.argv[1:]); raise ValueError('bad cell')", "z"}, 1, "['z']\n",
         "ValueError: bad cell"},
        {{"-c", "import sys; sys.exit('no sheet')"}, 1, "", "no sheet"},
        {{"-c", "import sys; sys.exit(300)"}, 44, "", ""},
        {{"-c", "import os; print(os.environ['KELVOR_CHECK_VALUE'], os.getcwd())"}, 0,
         "台帳 " + QDir::currentPath().toUtf8() + "\n", ""},
        {{"-c", "import subprocess; subprocess.run(['echo', 'from a child'], check=True)"}, 0, "from a child\n", ""},
        {{"-m", "json.tool", "--compact", folder.file("data.json")}, 0, "{\"k\":[1,2]}\n", ""},
        {{"-m", "no_such_module_here"}, 1, "", "No module named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ASSERT_TRUE(python_checker::Takes(QStringLiteral("/usr/bin/python3"), c.arguments));
        const python_checker::Result shared = python_checker::Run(c.arguments, 120000, environment);
        const python_checker::Result fresh = Fresh(c.arguments, environment);
        EXPECT_EQ(shared.exitCode, c.exitCode) << shared.error.toStdString();
        EXPECT_EQ(fresh.exitCode, c.exitCode) << fresh.error.toStdString();
        if (!c.out.isEmpty()) {
            EXPECT_EQ(shared.out.toStdString(), c.out.toStdString());
        }
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(shared.error.contains(c.error)) << shared.error.toStdString();
        }
        EXPECT_EQ(shared.out.toStdString(), fresh.out.toStdString());
    }
}

// Interpreter options and other programs run on their own.
TEST(PythonChecker, TakesOnlyPlainPythonRuns)
{
    EXPECT_TRUE(python_checker::Takes("/usr/bin/python3", {"check.py", "book.xlsx"}));
    EXPECT_FALSE(python_checker::Takes("/usr/bin/python3", {"-B", "check.py"}));
    EXPECT_FALSE(python_checker::Takes("/usr/bin/python3", {}));
    EXPECT_FALSE(python_checker::Takes("/usr/bin/python3", {"-c"}));
    EXPECT_FALSE(python_checker::Takes("ogrinfo", {"check.py"}));
}

// A checker that ends the interpreter or never answers fails its check with a message, and the next check
// gets a new interpreter.
TEST(PythonChecker, ADeadOrHungCheckerFailsAndTheNextRuns)
{
    const struct
    {
        QStringList arguments;
        int timeoutMs;
        QByteArray error;
    } cases[] = {
        {{"-c", "import os; os._exit(0)"}, 120000, "ended during the check"},
        {{"-c", "import os, signal; os.kill(os.getpid(), signal.SIGKILL)"}, 120000, "ended during the check"},
        {{"-c", "import time; time.sleep(3600)"}, 300, "did not answer in time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const python_checker::Result failed = python_checker::Run(c.arguments, c.timeoutMs);
        EXPECT_EQ(failed.exitCode, -1);
        EXPECT_TRUE(failed.error.contains(c.error)) << failed.error.toStdString();
        const python_checker::Result next = python_checker::Run({"-c", "print('next')"}, 120000);
        EXPECT_EQ(next.exitCode, 0) << next.error.toStdString();
        EXPECT_EQ(next.out, "next\n");
    }
}
