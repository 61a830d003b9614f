#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "LocalServers.h"
#include "TempFolder.h"
#include "fe/geo/TileCacheClear.h"

using fe::geo::ClearTileCacheFolder;
using fe::geo::TileCacheClearResult;

namespace {

// Every file and link below the folder (links not followed), relative to it.
QStringList EntriesBelow(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

}  // namespace

// A clear never deletes through a link nor anything that is not the cache's own: each fixture's
// "precious" folder (a user's files) is whole afterwards, and a refusal deletes nothing at all.
TEST(TileCacheClear, RefusesEverythingButTheProgramsOwnCacheAndNeverFollowsALink)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString& cache, const QString& precious)> make;
        TileCacheClearResult::Outcome outcome;
    };
    const auto tile = [](const QString& cache, const QString& name) {
        ASSERT_TRUE(localserver::WriteFile(cache + "/" + name, "tile"));
    };
    const Case cases[] = {
        {"the cache folder is a link to a user's folder",
         [&](const QString& cache, const QString& precious) {
             tile(precious, "_xyz_std/16/1/2.png");  // looks like a cache, yet is reached through a link
             ASSERT_TRUE(QFile::link(precious, cache));
         },
         TileCacheClearResult::Refused},
        {"a user's file beside the site folders",
         [&](const QString& cache, const QString&) {
             tile(cache, "_xyz_std/16/1/2.png");
             tile(cache, "notes.txt");
         },
         TileCacheClearResult::Refused},
        {"a hidden folder of another program",
         [&](const QString& cache, const QString&) { tile(cache, ".config/app.ini"); },
         TileCacheClearResult::Refused},
        {"a site folder that is a link",
         [&](const QString& cache, const QString& precious) {
             tile(cache, "_xyz_std/16/1/2.png");
             tile(precious, "16/1/2.png");
             ASSERT_TRUE(QFile::link(precious, cache + "/_xyz_pale"));
         },
         TileCacheClearResult::Refused},
        {"a folder that is no zoom level inside a site folder",
         [&](const QString& cache, const QString&) { tile(cache, "Documents/letters/a.txt"); },
         TileCacheClearResult::Refused},
        {"the program's cache, with a link below a zoom level",
         [&](const QString& cache, const QString& precious) {
             tile(cache, "_xyz_std/16/1/2.png");
             tile(cache, "_xyz_pale/3/4/5.png");
             tile(precious, "keep.txt");
             ASSERT_TRUE(QFile::link(precious, cache + "/_xyz_std/16/linked"));
         },
         TileCacheClearResult::Cleared},
        {"an empty cache", [](const QString& cache, const QString&) { ASSERT_TRUE(QDir().mkpath(cache)); },
         TileCacheClearResult::Cleared},
        {"no cache folder yet", [](const QString&, const QString&) {}, TileCacheClearResult::Made},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const QString cache = temp.file("geocache");
        const QString precious = temp.file("home");
        ASSERT_TRUE(QDir().mkpath(precious));
        c.make(cache, precious);
        const QStringList preciousBefore = EntriesBelow(precious);
        const QStringList cacheBefore = EntriesBelow(cache);

        const TileCacheClearResult result = ClearTileCacheFolder(cache);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(EntriesBelow(precious), preciousBefore);
        if (c.outcome == TileCacheClearResult::Refused) {
            EXPECT_EQ(EntriesBelow(cache), cacheBefore);
            EXPECT_TRUE(result.message.contains(QDir::toNativeSeparators(cache))) << result.message.toStdString();
        } else {
            EXPECT_TRUE(QFileInfo(cache).isDir());
            EXPECT_FALSE(QFileInfo(cache).isSymLink());
            EXPECT_EQ(EntriesBelow(cache), QStringList());
            EXPECT_TRUE(result.message.isEmpty());
        }
    }
}

// Neither a relative folder nor the root, the home folder or one above it is ever emptied.
TEST(TileCacheClear, WideAndRelativeFoldersAreRefused)
{
    const QString home = QDir::homePath();
    for (const QString& folder : {QString(), QStringLiteral("geocache"), QStringLiteral("/"), home,
                                  QFileInfo(home).absolutePath()}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(ClearTileCacheFolder(folder).outcome, TileCacheClearResult::Refused);
    }
}

// With the home folder two levels below a folder of the test, so that the folders above it are not the
// root (refused anyway): a cache folder that resolves to any folder above the home folder - named as it is,
// through "..", or through a linked folder on the way - is refused and nothing is deleted, though each holds
// only what a tile cache holds (the home folder is empty and named like a zoom level).
TEST(TileCacheClear, AFolderThatResolvesAboveTheHomeFolderIsRefused)
{
    TempFolder temp;
    const QString grandparent = temp.file("users");
    const QString parent = grandparent + "/site";
    const QString home = parent + "/16";
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QFile::link(grandparent, temp.file("alias")));
    struct HomeFor
    {
        const QByteArray saved = qgetenv("HOME");
        explicit HomeFor(const QString& home) { qputenv("HOME", QFile::encodeName(home)); }
        ~HomeFor() { qputenv("HOME", saved); }
    } homeForTheTest(home);
    ASSERT_EQ(QDir::homePath(), home);
    for (const QString& folder : {parent, grandparent, home + "/..", home + "/../..", parent + "/../site/",
                                  temp.file("alias/site")}) {
        SCOPED_TRACE(folder.toStdString());
        const TileCacheClearResult result = ClearTileCacheFolder(folder);
        EXPECT_EQ(result.outcome, TileCacheClearResult::Refused);
        EXPECT_TRUE(result.message.contains(QDir::toNativeSeparators(folder))) << result.message.toStdString();
        EXPECT_TRUE(QFileInfo(home).isDir());
    }
    // A folder beside the home folder's parent is the user's choice to make.
    ASSERT_TRUE(QDir().mkpath(grandparent + "/tiles/_xyz_std/16"));
    EXPECT_EQ(ClearTileCacheFolder(grandparent + "/tiles").outcome, TileCacheClearResult::Cleared);
    EXPECT_TRUE(QFileInfo(home).isDir());
}
