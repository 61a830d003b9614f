// The files the program reads on its own, without the user naming them: a FIFO or a link to /dev/zero in
// the place of any of them is a missing picture, tile, setting or lock, at once; never a read that waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BoundedRun.h"
#include "GridInput.h"
#include "LargeProject.h"
#include "LocalServers.h"
#include "TempFolder.h"
#include "WritableFolderScope.h"
#include "app/ProgramRun.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/RefPictureDialogs.h"
#include "app/controls/Spread7U.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/RecentFiles.h"
#include "app/frame/SingleInstance.h"
#include "app/panes/MapThumbnails.h"
#include "app/panes/PhotoRows.h"
#include "app/settings/CommentTemplate.h"
#include "app/thumbs/ThumbCell.h"
#include "fe/AppFolders.h"
#include "fe/PathUtil.h"
#include "fe/geo/ProxySettings.h"
#include "fe/geo/TileServer.h"
#include "fe/img/ExifInfo.h"
#include "fe/img/Image.h"
#include "model/AppSettings.h"
#include "model/MapImportFiles.h"
#include "model/MarkSettingSet.h"
#include "model/Project.h"
#include "model/ZoneOutlines.h"
#include "xlsx/ZipReader.h"

namespace {

// Points the user's configuration folder somewhere for one test and back at the end.
class ConfigFolderScope
{
public:
    explicit ConfigFolderScope(const QString& folder) : m_before(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    }
    ~ConfigFolderScope()
    {
        if (m_before.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_before);
    }

private:
    QByteArray m_before;
};

// A fresh writable folder and configuration folder, the program pointed at them for one test.
struct OwnFolders
{
    TempFolder temp;
    QString writable = MadeFolder(temp.file("writable"));
    WritableFolderScope writableScope{writable};
    ConfigFolderScope configScope{temp.file("config")};

    static QString MadeFolder(const QString& path)
    {
        QDir().mkpath(path);
        return path;
    }
};

enum class Kind
{
    Fifo,
    ZeroLink,
};

// Puts a FIFO or a link to /dev/zero under the path, making its folders.
bool MakeInPlace(const QString& path, Kind kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    return kind == Kind::Fifo ? ::mkfifo(name.constData(), 0600) == 0
                              : ::symlink("/dev/zero", name.constData()) == 0;
}

// Lets a reader blocked in the open of the FIFO go, so that a failed case leaves no thread behind.
void ReleaseFifo(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

// A project with one photo and one picture map, in the folder.
std::shared_ptr<Project> PhotoAndMapProject(const QString& folder)
{
    auto project = std::make_shared<Project>();
    project->folder = folder + QLatin1Char('/');
    project->name = QStringLiteral("site");
    project->photos.photos.emplace_back(1);
    LocationMap map;
    map.id = 1;
    map.kind = LocationMap::kPicture;
    map.pictureFormat = 0;
    project->maps.maps.push_back(map);
    return project;
}

// A file the program reads on its own, and its read: true when it took nothing from the file.
struct ReadCase
{
    const char* name;
    QString path;
    std::function<bool()> readsAsNothing;
};

// The settings files' readers: each read as none keeps its defaults (the built-in map sites among them).
std::vector<ReadCase> SettingsReaders(const QString& writable, const QString& proxyStore)
{
    return {
        {"the program's settings", AppSettings::FilePath(),
         [path = AppSettings::FilePath()] {
             AppSettings settings;
             return !settings.Load(path) && settings.tileSites == AppSettings::BuiltInBaseMaps();
         }},
        {"the tile site list", AppSettings::TileSiteListPath(),
         [path = AppSettings::TileSiteListPath()] {
             AppSettings settings;
             return !settings.MergeTileSiteList(path) && settings.tileSites == AppSettings::BuiltInBaseMaps();
         }},
        {"the mark templates", writable + "/MarkSetting.bin",
         [path = writable + "/MarkSetting.bin"] {
             MarkSettingSet marks;
             return !marks.Load(path);
         }},
        {"the comment templates", app::CommentTemplatePath(),
         [path = app::CommentTemplatePath()] {
             app::CommentTemplateSet set;
             return !set.Load(path) && set.categories.empty();
         }},
        {"the profile's recent files", writable + "/profile.ini",
         [] {
             // Read only: a profile written through a link would replace what it leads to.
             app::RecentFiles recent;
             recent.Load();
             return recent.Paths().isEmpty();
         }},
        {"the proxy settings", proxyStore,
         [] {
             fe::geo::ProxySettings proxy;
             return proxy.ReadRegistry() == fe::geo::kProxyNotFound && !proxy.enabled;
         }},
    };
}

}  // namespace

// Every file the program reads without being told its name: the wall's and the photo list's thumbnails,
// the photos and stored maps drawn in the panes and the view, a cached tile, the single-instance lock, each
// settings file, the output template, the zone table and the import tool's message. Each one made a FIFO
// and a link to /dev/zero reads as missing, at once (a bound far above a read's time keeps a regression
// from hanging the suite).
TEST(SelfReadFiles, AFifoOrADeviceLinkInAnyPlaceIsMissingAtOnce)
{
    const OwnFolders folders;
    const TempFolder& temp = folders.temp;
    const QString& writable = folders.writable;
    ASSERT_TRUE(QFileInfo(writable).isDir());
    const auto project = PhotoAndMapProject(temp.file("site"));
    const QSize cell(96, 72);
    const QImage missingThumb = app::MissingThumb(cell);

    auto tiles = std::make_shared<fe::geo::TileServer>();
    ASSERT_TRUE(tiles->Open(temp.file("tiles"), localserver::LocalSite("http://127.0.0.1:9", "/std"),
                            fe::geo::ProxySettings()));
    const fe::geo::TileIndex tile(12, 3637, 1612);

    std::vector<ReadCase> cases = {
        {"the wall's thumbnail", project->ThumbFolderS() + "p000001.jpg",
         [path = project->ThumbFolderS() + "p000001.jpg", cell, missingThumb] {
             return app::LoadPlainThumb(path, cell) == missingThumb;
         }},
        {"the photo list's thumbnail", project->ThumbFolderS() + "p000001.jpg",
         [project] {
             fe::img::Image picture;
             return !project->LoadPhotoThumbnail(picture, 0) && picture.IsNull();
         }},
        {"the photo shown in the panes", project->PhotoFolder() + "p000001.jpg",
         [project] {
             fe::img::Image picture;
             return !project->LoadPhotoImage(picture, 0, QSize(64, 48)) && picture.IsNull();
         }},
        {"the map pane's stored map picture", project->MapFolder() + "m000001.jpg",
         [project] { return app::PictureMapThumbnail(*project, 0, QSize(96, 72)).isNull(); }},
        {"the view's stored map picture", project->MapFolder() + "m000001.jpg",
         [project] {
             fe::img::Image picture;
             return !project->LoadMapImage(picture, 0, QSize());
         }},
        {"a cached tile drawn by the view", tiles->TilePath(tile),
         [tiles, tile] {
             return tiles->GetTile(tile) == &tiles->Placeholders().Get(fe::geo::TilePlaceholder::NoTile);
         }},
        {"the single-instance lock", app::SingleInstance::LockPath(),
         [] {
             app::SingleInstance instance;
             return instance.Acquire() == app::SingleInstance::Result::Unmade && !instance.Held();
         }},
        {"the zone outline table", temp.file("shipped/Systems/keiarea.csv"),
         [path = temp.file("shipped/Systems/keiarea.csv")] { return ReadZoneOutlines(path).empty(); }},
        {"the output's workbook template", temp.file("shipped/Systems/report.xlsx"),
         [path = temp.file("shipped/Systems/report.xlsx")] {
             xlsx::ZipReader reader;
             std::string error;
             return !reader.Open(QFile::encodeName(path).toStdString(), error) && !error.empty();
         }},
        {"the import tool's message", fe::GetTempFolderPath() + kBgxMessageName,
         [] { return ReadBgxMessage().isEmpty(); }},
        {"a photo's tags", project->PhotoFolder() + "p000001.jpg",
         [path = project->PhotoFolder() + "p000001.jpg"] { return ExifInfo().ReadFile(path) == 0; }},
    };
    for (ReadCase& settings : SettingsReaders(writable, temp.file("config/Qrix/Lumora.ini")))
        cases.push_back(std::move(settings));
    for (const Kind kind : {Kind::Fifo, Kind::ZeroLink}) {
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (kind == Kind::Fifo ? " as a FIFO" : " as a link to /dev/zero"));
            ASSERT_TRUE(MakeInPlace(c.path, kind)) << c.path.toStdString();
            const std::optional<bool> missing = RunWithinBound<bool>(c.readsAsNothing);
            if (!missing)
                ReleaseFifo(c.path);
            // Every place is walked even after one waited, so that a failure names all that do.
            EXPECT_TRUE(missing.has_value()) << "the read waited: " << c.path.toStdString();
            EXPECT_TRUE(missing.value_or(true)) << "read as something: " << c.path.toStdString();
            QFile::remove(c.path);
        }
    }
}

namespace {

// Runs `work` on this thread (the window's) while a watcher waits for it to return, at most `bound`: past
// it, the watcher lets a read blocked in the open of the FIFO go (opening it for writing, again and again
// until the work returns), so that a failure ends instead of hanging. True when the work returned within
// the bound.
bool ReturnsWithinBound(const std::function<void()>& work, const QString& fifo, std::chrono::seconds bound)
{
    std::mutex lock;
    std::condition_variable endedChanged;
    bool ended = false;
    bool released = false;
    std::thread watcher([&] {
        std::unique_lock<std::mutex> hold(lock);
        if (endedChanged.wait_for(hold, bound, [&] { return ended; }))
            return;
        released = true;
        while (!ended) {
            hold.unlock();
            ReleaseFifo(fifo);
            hold.lock();
            endedChanged.wait_for(hold, std::chrono::milliseconds(50), [&] { return ended; });
        }
    });
    work();
    {
        const std::lock_guard<std::mutex> hold(lock);
        ended = true;
    }
    endedChanged.notify_all();
    watcher.join();
    return !released;
}

}  // namespace

// The photo list reads each thumbnail of its rows in view on one worker: a FIFO in the place of the first
// photo's thumbnail is a missing picture at once, so that the next photo's thumbnail still comes, and the
// program's end (which waits for the worker) is not held by it.
TEST(SelfReadFiles, AFifoAsAPhotoListThumbnailHoldsNeitherTheNextNorTheEnd)
{
    TempFolder temp;
    ASSERT_TRUE(QDir().mkpath(temp.file("writable")));
    const WritableFolderScope writableScope(temp.file("writable/"));
    large_project::Shape shape;
    shape.photos = 3;
    shape.maps = 0;
    shape.photoFiles = false;
    shape.thumbnails[0] = shape.thumbnails[1] = false;
    const QString file = large_project::Write(temp.path(), QStringLiteral("job"), shape);
    ASSERT_FALSE(file.isEmpty());
    const QString fifo = temp.file("job/photomini/p000001.jpg");
    ASSERT_TRUE(QFile::remove(fifo));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    app::ScriptedPrompts prompts;
    auto run = std::make_unique<app::ProgramRun>(QStringList{QStringLiteral("--no-splash"), file});
    ASSERT_FALSE(run->Refused());
    auto* grid = run->Frame().findChild<app::CSpread7U*>(QStringLiteral("PhotoGrid"));
    ASSERT_NE(grid, nullptr);
    // The list fills its rows on timers after the open.
    ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->Rows() == 3; }, 20000));
    // The second photo's thumbnail, read after the first's, shows in its row.
    const auto shownId = [grid] {
        const QRect cell =
            grid->visualRect(grid->indexAt(gridinput::CellCentre(*grid, app::kColThumbnail, 2)));
        return large_project::ReadIdMark(grid->viewport()->grab().toImage(), cell);
    };
    const int secondId = run->Document().GetProject().photos.photos[1].id;
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownId() == secondId; }, 20000))
        << "the next thumbnail waits behind the FIFO";
    // A change of the first photo (its shot date, as 写真プロパティ writes it) has its row's thumbnail read
    // again at once on the window's thread: the FIFO is a missing thumbnail there too.
    const int firstId = run->Document().GetProject().photos.photos[0].id;
    EXPECT_TRUE(ReturnsWithinBound(
        [&run, firstId] {
            (void)run->Document().Change(ProjectNotice(ProjectChange::Photos, {firstId}),
                                         [](Project& project) {
                                             project.photos.photos[0].date = QStringLiteral("2026/04/01");
                                             return true;
                                         });
        },
        fifo, std::chrono::seconds(20)))
        << "the changed row's thumbnail waited for the FIFO";
    EXPECT_TRUE(ReturnsWithinBound(
        [&run] {
            run->Finish();
            run.reset();
        },
        fifo, std::chrono::seconds(20)))
        << "the end waited for the FIFO";
}

// The reference pictures the help buttons show are read from the program's shipped folder on the window's
// thread: a FIFO there is a picture that cannot be read, at once.
TEST(SelfReadFiles, AFifoAsAShippedReferencePictureIsUnreadableAtOnce)
{
    TempFolder temp;
    const QString fifo = temp.file("refPhotoMark.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    app::CRefCommonPngDlg dialog;
    bool loaded = true;
    EXPECT_TRUE(
        ReturnsWithinBound([&] { loaded = dialog.LoadPictureFile(fifo); }, fifo, std::chrono::seconds(20)))
        << "the read waited for the FIFO";
    EXPECT_FALSE(loaded);
}

namespace {

// Makes a sparse file of `bytes` at the path (a damaged disk's file: nothing written, every byte zero).
bool MakeSparse(const QString& path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(bytes);
}

constexpr qint64 kHugeBytes = 3LL * 1024 * 1024 * 1024;

}  // namespace

// Every settings file the program reads on its own, made 3 GB (a damaged disk, a runaway sync tool): its
// reader takes its size first and reads none of it, at once, using its defaults; none is read whole into
// memory nor line by line.
TEST(SelfReadFiles, AFileFarLargerThanItsReaderTakesIsReadAsNone)
{
    const OwnFolders folders;
    const TempFolder& temp = folders.temp;
    const QString& writable = folders.writable;
    ASSERT_TRUE(QFileInfo(writable).isDir());
    const std::vector<ReadCase> cases = SettingsReaders(writable, temp.file("config/Qrix/Lumora.ini"));
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MakeSparse(c.path, kHugeBytes)) << c.path.toStdString();
        const std::optional<bool> none = RunWithinBound<bool>(c.readsAsNothing);
        EXPECT_TRUE(none.has_value()) << "the read went on: " << c.path.toStdString();
        EXPECT_TRUE(none.value_or(true)) << "read as something: " << c.path.toStdString();
        EXPECT_EQ(QFileInfo(c.path).size(), kHugeBytes) << "a reader changed the file";
        QFile::remove(c.path);
    }
}
