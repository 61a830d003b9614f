// The files at the top of src/app/ (the prompts, the end of windows, the key policy of dialogs, the title)
// sit below the folders of app: the controls, the dialogs and the frame include them, so they include
// nothing of those folders, or an include would run back up. Only the program's start builds the frame.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

namespace {

// An include of a header in a folder of app.
const QRegularExpression kFolderInclude(QStringLiteral(R"(^\s*#\s*include\s*"app/[^"/]+/)"));

// Root files allowed to include the folders of app, each with the reason.
const struct
{
    const char* file;
    const char* reason;
} kAllowed[] = {
    {"ProgramRun.cpp", "the program's start: builds the document, the frame and the view"},
    {"ProgramRun.h", "the program's start: holds the frame's single-instance lock for the run"},
};

bool IsAllowed(const QString& file)
{
    for (const auto& allowed : kAllowed)
        if (file == QString::fromUtf8(allowed.file))
            return true;
    return false;
}

}  // namespace

TEST(AppRootIncludes, TheRootFilesOfAppIncludeNoneOfItsFolders)
{
    const QDir root(QStringLiteral(KELVOR_SOURCE_DIR "/src/app"));
    const QStringList files = root.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
    // The walk read the folder: a wrong root would find nothing and pass.
    ASSERT_TRUE(files.contains(QStringLiteral("Prompts.cpp"))) << root.path().toStdString();
    QStringList found;
    for (const QString& name : files) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine();
            if (kFolderInclude.match(text).hasMatch() && !IsAllowed(name))
                found << QStringLiteral("src/app/%1:%2: %3").arg(name).arg(line).arg(text.trimmed());
        }
    }
    EXPECT_TRUE(found.isEmpty())
        << "a header both the root files and a folder of app need belongs at the root:\n"
        << found.join(QLatin1Char('\n')).toStdString();
    for (const auto& allowed : kAllowed)
        EXPECT_TRUE(files.contains(QString::fromUtf8(allowed.file))) << "stale allowance: " << allowed.file;
}
