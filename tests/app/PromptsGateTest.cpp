// Every message box and file dialog of the program is made in one place, where its rules live: a message
// shows its whole text (long names broken over lines, never cut), a file dialog speaks the program's
// Japanese whatever the environment's language and opens in a folder that is there. A scan of the sources
// finds any other place that makes one of Qt's boxes or dialogs itself.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <map>

#include "SourceFiles.h"

TEST(PromptsGate, NoBoxOrFileDialogIsMadeOutsideItsGate)
{
    // The gate's files, and why each may name Qt's classes.
    const std::map<QString, QString> allowed = {
        {QStringLiteral("src/app/Prompts.cpp"),
         QStringLiteral("the real message boxes and the dialogs' runs")},
        {QStringLiteral("src/app/FileDialogs.cpp"), QStringLiteral("the one maker of the file dialogs")},
        {QStringLiteral("src/app/FileDialogs.h"), QStringLiteral("declares that maker")},
    };
    const QRegularExpression qtBox(
        QStringLiteral("\\bQ(MessageBox|FileDialog|ColorDialog|InputDialog|ErrorMessage)\\b"));
    const QString root = QStringLiteral(KELVOR_SOURCE_DIR "/");
    QStringList bypassing;
    int scanned = 0;
    for (const source_scan::SourceFile& source : source_scan::SourcesUnder()) {
        ++scanned;
        if (allowed.count(source.relative))
            continue;
        const QRegularExpressionMatch found = qtBox.match(source.text);
        if (found.hasMatch())
            bypassing << QStringLiteral("%1 (%2)").arg(source.relative, found.captured());
    }
    EXPECT_GT(scanned, 300);
    EXPECT_TRUE(bypassing.isEmpty()) << bypassing.join(u'\n').toStdString();
    for (const auto& [path, why] : allowed)
        EXPECT_TRUE(QFile::exists(root + path)) << path.toStdString() << ": " << why.toStdString();
}
