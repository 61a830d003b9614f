// Files and folders handed to the background removal are gone once it has caught up, with nothing else
// touched: not a file beside them, not what a link inside a removed folder leads to.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "TempFolder.h"
#include "WritableFolderScope.h"
#include "fe/AppFolders.h"
#include "fe/BackgroundRemoval.h"
#include "fe/PathUtil.h"
#include "fe/geo/TileCacheClear.h"
#include "fe/img/ImageCache.h"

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

namespace {

// A folder of six entries (a file, a hidden file, a folder with a file in it, a link) that no removal
// is given: what a swapped name leads to.
QStringList MakeBystander(const QString& folder)
{
    const QStringList files = {folder + "/p000001.jpg", folder + "/p000002.jpg", folder + "/.hidden",
                               folder + "/sub/inner.png", folder + "/other.txt"};
    for (const QString& path : files)
        EXPECT_TRUE(Touch(path)) << path.toStdString();
    EXPECT_TRUE(QFile::link(folder + "/other.txt", folder + "/a-link"));
    return files + QStringList{folder + "/a-link"};
}

// Gives the folder's name to a link to `target`; the folder itself lives on as `moved`.
void SwapForLink(const QString& folder, const QString& moved, const QString& target)
{
    ASSERT_TRUE(QDir().rename(folder, moved));
    ASSERT_TRUE(QFile::link(target, folder));
}

}  // namespace

// Every removal that runs later than it is handed over, its folder (or a photo file's folder, or the file)
// given to a link while the removal waits its turn: what the link leads to is untouched, and what was handed
// over is what goes. A folder that is a link when handed over is left alone, as is what it leads to.
TEST(BackgroundRemoval, ANameSwappedForALinkWhileTheRemovalWaitsLeadsItNowhere)
{
    struct Case
    {
        const char* name;
        // Makes what is removed in `root`, hands it over and gives its name to a link to `bystander`. Gives
        // the files handed over, wherever they are now.
        std::function<QStringList(const QString& root, const QString& bystander)> handOverAndSwap;
    };
    const Case cases[] = {
        {"a folder named to the removal",
         [](const QString& root, const QString& bystander) {
             const QString folder = root + "/imgcache-named";
             const QStringList files = {folder + "/img0.jpg", folder + "/deep/img1.png"};
             for (const QString& path : files)
                 EXPECT_TRUE(Touch(path));
             fe::RemoveFolderLater(folder);
             SwapForLink(folder, root + "/moved", bystander);
             return QStringList{root + "/moved/img0.jpg", root + "/moved/deep/img1.png", root + "/moved/deep"};
         }},
        {"an output's picture folder",
         [](const QString& root, const QString& bystander) {
             fe::img::ImageCache cache;
             EXPECT_TRUE(cache.Create());
             QString saved;
             EXPECT_TRUE(cache.SaveImage(QImage(8, 8, QImage::Format_RGB32), 1, saved));
             const QString folder = QDir::cleanPath(cache.Path());
             cache.Remove();
             SwapForLink(folder, root + "/moved", bystander);
             return QStringList{root + "/moved/" + QFileInfo(saved).fileName()};
         }},
        {"a deleted photo's files, their folder swapped",
         [](const QString& root, const QString& bystander) {
             const QStringList files = {root + "/photo/p000001.jpg", root + "/photo/p000002.jpg"};
             for (const QString& path : files)
                 EXPECT_TRUE(Touch(path));
             fe::RemoveFilesLater({files[0], files[1]});
             SwapForLink(root + "/photo", root + "/moved", bystander);
             return QStringList{root + "/moved/p000001.jpg", root + "/moved/p000002.jpg"};
         }},
        {"a deleted photo's file swapped",
         [](const QString& root, const QString& bystander) {
             const QString file = root + "/photo/p000001.jpg";
             EXPECT_TRUE(Touch(file));
             fe::RemoveFilesLater({file});
             EXPECT_TRUE(QFile::remove(file));
             EXPECT_TRUE(QFile::link(bystander + "/p000001.jpg", file));
             return QStringList{file};  // the link goes, never what it leads to
         }},
        {"a folder that is a link when handed over",
         [](const QString& root, const QString& bystander) {
             EXPECT_TRUE(QFile::link(bystander, root + "/imgcache-link"));
             fe::RemoveFolderLater(root + "/imgcache-link");
             fe::RemoveFilesLater({root + "/imgcache-link/p000002.jpg"});
             return QStringList{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const QString writable = fe::GetWritableFolder();
        fe::SetWritableFolder(temp.path());  // where the output's picture folder is made
        const QStringList bystander = MakeBystander(temp.file("another project"));
        QStringList handedOver;
        {
            const fe::RemovalsHeldBack gate;
            handedOver = c.handOverAndSwap(temp.path(), temp.file("another project"));
        }
        fe::WaitForRemovals();
        fe::SetWritableFolder(writable);
        for (const QString& path : bystander)
            EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << path.toStdString();
        for (const QString& path : handedOver)
            EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << path.toStdString();
    }
}

namespace {

// A user's folder mounted (bound) at a place inside a tree a removal is given, unmounted with the object.
class BindMount
{
public:
    BindMount(const QString& source, const QString& target) : m_target(QFile::encodeName(target)), m_error(0)
    {
        QDir().mkpath(target);
        if (::mount(QFile::encodeName(source).constData(), m_target.constData(), nullptr, MS_BIND, nullptr) !=
            0)
            m_error = errno;
    }
    ~BindMount()
    {
        if (m_error == 0)
            ::umount2(m_target.constData(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    int error() const { return m_error; }

private:
    QByteArray m_target;
    int m_error;
};

}  // namespace

// Every removal stays on the mount of what it was given, as `rm --one-file-system` does: a user's folder
// mounted inside the tree (or in the tree's own place) keeps everything in it, while the tree's own files
// go. The removals: a folder handed to the background removal, the start's sweep of picture folders left by
// killed runs, an output's picture folder, a folder removed at once (the map import's scratch folder) and
// the tile cache's clear.
TEST(BackgroundRemoval, AFolderMountedInsideTheTreeIsLeftWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a folder takes root";
    struct Paths
    {
        QString mountAt;   // where the user's folder is mounted
        QString treeFile;  // a file of the tree, which must go (none when the tree is the mount)
    };
    struct Case
    {
        const char* name;
        // Makes the tree in `root` (the writable folder), naming where the user's folder goes.
        std::function<Paths(const QString& root)> make;
        std::function<void(const QString& root)> remove;
    };
    const auto named = [](const char* mountAt, const char* treeFile) {
        return [=](const QString& root) {
            return Paths{root + mountAt, *treeFile ? root + treeFile : QString()};
        };
    };
    auto cache = std::make_shared<fe::img::ImageCache>();
    const Case cases[] = {
        {"a folder handed to the background removal",
         named("imgcache-named/inner/user", "imgcache-named/img0.jpg"),
         [](const QString& root) { fe::RemoveFolderLater(root + "imgcache-named"); }},
        {"the start's sweep of a left picture folder",
         named("imgcache-Ab12Cd/user", "imgcache-Ab12Cd/img0.jpg"),
         [](const QString&) { fe::img::RemoveLeftPictureFolders(); }},
        {"an output's picture folder",
         [cache](const QString&) {
             EXPECT_TRUE(cache->Create());
             return Paths{cache->Path() + "deep/user", cache->Path() + "img0.jpg"};
         },
         [cache](const QString&) { cache->Remove(); }},
        {"a folder removed at once", named("temp/deep/user", "temp/PhotoBounds.txt"),
         [](const QString& root) { EXPECT_EQ(fe::DeleteFolderTree(root + "temp"), 0); }},
        {"the tile cache's clear", named("geocache/std/12/user", "geocache/pale/12/3637/1612.png"),
         [](const QString& root) {
             EXPECT_EQ(fe::geo::ClearTileCacheFolder(root + "geocache").outcome,
                       fe::geo::TileCacheClearResult::Failed);
         }},
        {"a folder mounted in the tree's own place", named("imgcache-Mount1", ""),
         [](const QString& root) { fe::RemoveFolderLater(root + "imgcache-Mount1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const QString root = temp.file("kelvor/");
        ASSERT_TRUE(QDir().mkpath(root));
        const QStringList user = {temp.file("user/report.xlsx"), temp.file("user/sub/site.kvr2")};
        for (const QString& path : user)
            ASSERT_TRUE(Touch(path));
        const WritableFolderScope writable(root);
        const Paths paths = c.make(root);
        if (!paths.treeFile.isEmpty()) {
            ASSERT_TRUE(Touch(paths.treeFile));
        }
        const BindMount mounted(temp.file("user"), paths.mountAt);
        if (mounted.error() == EPERM)
            GTEST_SKIP() << "this system lets no folder be mounted here";
        ASSERT_EQ(mounted.error(), 0) << std::strerror(mounted.error());
        c.remove(root);
        fe::WaitForRemovals();
        for (const QString& path : user)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        if (!paths.treeFile.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(paths.treeFile)) << "the tree's own file stayed";
        }
    }
}
