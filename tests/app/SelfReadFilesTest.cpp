// The files the program reads on its own, without the user naming them: a FIFO or a link to /dev/zero in
// the place of any of them is a missing picture, tile, setting or lock, at once; never a read that waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

#include "BoundedRun.h"
#include "LocalServers.h"
#include "TempFolder.h"
#include "WritableFolderScope.h"
#include "app/frame/RecentFiles.h"
#include "app/frame/SingleInstance.h"
#include "app/panes/MapThumbnails.h"
#include "app/settings/CommentTemplate.h"
#include "app/thumbs/ThumbCell.h"
#include "fe/AppFolders.h"
#include "fe/PathUtil.h"
#include "fe/geo/ProxySettings.h"
#include "fe/geo/TileServer.h"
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

}  // namespace

// Every file the program reads without being told its name: the wall's and the photo list's thumbnails,
// the photos and stored maps drawn in the panes and the view, a cached tile, the single-instance lock, each
// settings file, the output template, the zone table and the import tool's message. Each one made a FIFO
// and a link to /dev/zero reads as missing, at once (a bound far above a read's time keeps a regression
// from hanging the suite).
TEST(SelfReadFiles, AFifoOrADeviceLinkInAnyPlaceIsMissingAtOnce)
{
    TempFolder temp;
    const QString writable = temp.file("writable");
    ASSERT_TRUE(QDir().mkpath(writable));
    const WritableFolderScope writableScope(writable);
    const ConfigFolderScope configScope(temp.file("config"));
    const auto project = PhotoAndMapProject(temp.file("site"));
    const QSize cell(96, 72);
    const QImage missingThumb = app::MissingThumb(cell);

    auto tiles = std::make_shared<fe::geo::TileServer>();
    ASSERT_TRUE(tiles->Open(temp.file("tiles"), localserver::LocalSite("http://127.0.0.1:9", "/std"),
                            fe::geo::ProxySettings()));
    const fe::geo::TileIndex tile(12, 3637, 1612);

    struct Case
    {
        const char* name;
        QString path;
        std::function<bool()> readsAsMissing;
    };
    const Case cases[] = {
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
        {"the program's settings", AppSettings::FilePath(),
         [path = AppSettings::FilePath()] {
             AppSettings settings;
             return !settings.Load(path);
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
        {"the proxy settings", temp.file("config/Qrix/Lumora.ini"),
         [] {
             fe::geo::ProxySettings proxy;
             return proxy.ReadRegistry() == fe::geo::kProxyNotFound && !proxy.enabled;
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
    };
    for (const Kind kind : {Kind::Fifo, Kind::ZeroLink}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (kind == Kind::Fifo ? " as a FIFO" : " as a link to /dev/zero"));
            ASSERT_TRUE(MakeInPlace(c.path, kind)) << c.path.toStdString();
            const std::optional<bool> missing = RunWithinBound<bool>(c.readsAsMissing);
            if (!missing)
                ReleaseFifo(c.path);
            // Every place is walked even after one waited, so that a failure names all that do.
            EXPECT_TRUE(missing.has_value()) << "the read waited: " << c.path.toStdString();
            EXPECT_TRUE(missing.value_or(true)) << "read as something: " << c.path.toStdString();
            QFile::remove(c.path);
        }
    }
}
