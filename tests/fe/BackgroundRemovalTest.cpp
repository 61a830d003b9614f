// Files and folders handed to the background removal are gone once it has caught up, with nothing else
// touched: not a file beside them, not what a link inside a removed folder leads to.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TempFolder.h"
#include "fe/BackgroundRemoval.h"

namespace {

bool Touch(const QString& path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

TEST(BackgroundRemoval, RemovesWhatItIsGivenAndNothingElse)
{
    TempFolder temp;
    const QStringList kept = {temp.file("photos/p000002.jpg"), temp.file("outside/keep.png")};
    const QStringList files = {temp.file("photos/p000001.jpg"), temp.file("thumbs/p000001.jpg")};
    const QString folder = temp.file("imgcache-run");
    for (const QString& path : kept + files + QStringList{folder + "/img0.jpg", folder + "/deep/img1.png"})
        ASSERT_TRUE(Touch(path)) << path.toStdString();
    ASSERT_TRUE(QFile::link(temp.file("outside"), folder + "/link"));

    // A file already gone is passed over.
    fe::RemoveFilesLater({files[0], temp.file("photos/p000009.jpg"), files[1]});
    fe::RemoveFolderLater(folder);
    fe::WaitForRemovals();

    for (const QString& path : files)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    for (const QString& path : kept)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
}

}  // namespace
