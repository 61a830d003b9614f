#pragma once

// The program's sources as the tests' scans of them read them: each file under a folder of the tree, by its
// path below the tree's root and its whole text.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace source_scan {

struct SourceFile
{
    QString relative;  // below the tree's root: "src/app/Prompts.cpp"
    QString text;
};

// Every C++ source under `folder` (below the tree's root), read whole; a file that cannot be read fails the
// test that asked.
inline std::vector<SourceFile> SourcesUnder(const QString& folder = QStringLiteral("src"))
{
    const QString root = QStringLiteral(KELVOR_SOURCE_DIR "/");
    std::vector<SourceFile> sources;
    QDirIterator walk(root + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        sources.push_back({path.mid(root.size()), QString::fromUtf8(file.readAll())});
    }
    return sources;
}

}  // namespace source_scan
