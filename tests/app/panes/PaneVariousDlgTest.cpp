// The location-map pane: thumbnail sizes, colours and turning, and the pane in the frame choosing,
// reordering and offering its maps.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <chrono>
#include <thread>

#include "../RecordingView.h"
#include "../frame/PhotoFrameFixture.h"
#include "GridInput.h"
#include "LocalServers.h"
#include "SettleEvents.h"
#include "app/controls/ExpButton.h"
#include "app/frame/ProjectOpener.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCellDelegate.h"
#include "app/defs/FrameMessages.h"
#include "app/panes/MapThumbnails.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "fe/geo/TileIndex.h"
#include "fe/geo/TileServer.h"
#include "model/AppSettings.h"
#include "model/LocationMap.h"

namespace {

app::CPaneVariousDlg* MapPaneOf(CMainFrame& frame)
{
    auto* various = qobject_cast<app::CPaneVarious*>(frame.FlowPane()->widget());
    return various ? various->Maps() : nullptr;
}

bool NearColour(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Fills the disk tile cache of a site folder with plain tiles of one colour around the point at the zoom.
void FillTiles(const QString& cache, const QString& siteFolder, const fe::geo::GeoPoint& centre, int zoom,
               QRgb colour, int reach = 800)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    const fe::geo::TileRange range = fe::geo::TileRangeAround(zoom, centre, reach, reach);
    for (int x = range.x0; x <= range.x1; ++x)
        for (int y = range.y0; y <= range.y1; ++y)
            ASSERT_TRUE(localserver::WriteFile(
                QStringLiteral("%1/%2/%3/%4/%5.png").arg(cache, siteFolder).arg(zoom).arg(x).arg(y), png));
}

// The standard map's site at `baseUrl` as all three base maps, its tiles cached in `cache`.
fe::geo::TileSite UseStandardSite(AppSettings& settings, const QString& cache, const QString& baseUrl)
{
    fe::geo::TileSite standard;
    standard.SetBuiltIn(QStringLiteral("/std"), QStringLiteral(".png"), 2, 18, false, QStringLiteral("標準地図"));
    standard.baseUrl = baseUrl;
    settings.tileCacheFolder = cache;
    settings.tileSites = {standard, standard, standard};
    return standard;
}

// The middle pixel of the first map's picture as the list shows it; 0 while it shows none.
QRgb ShownThumbnailCentre(app::CPaneVariousDlg& pane)
{
    const QVariant picture = pane.Grid()->item(0, 2)->data(app::kSpreadPictureRole);
    return picture.isNull() ? QRgb(0) : picture.value<QPixmap>().toImage().pixel(32, 22);
}

}  // namespace

TEST(MapThumbnails, DrawSizeColoursAndTurning)
{
    EXPECT_EQ(app::ThumbnailDrawSize(QSize(4000, 3000)), QSize(600, 450));
    EXPECT_EQ(app::ThumbnailDrawSize(QSize(300, 200)), QSize(285, 190));  // never large enough: 0.95
    EXPECT_EQ(app::ThumbnailPixel(qRgb(100, 80, 160)), qRgb(150, 70, 87));
    for (QRgb kept : {qRgb(0, 0, 0), qRgb(192, 192, 192), qRgb(255, 255, 255)})
        EXPECT_EQ(app::ThumbnailPixel(kept), kept);

    QImage source(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            source.setPixel(x, y, qRgb(x * 30, y * 30, 7));
    QImage target(8, 8, QImage::Format_RGB32);
    app::RotateThumbnailInto(source, 0.0, target);
    EXPECT_EQ(target, source);
    QImage turned(40, 40, QImage::Format_RGB32);
    app::RotateThumbnailInto(source.scaled(40, 40), 30.0 * M_PI / 180.0, turned);
    EXPECT_EQ(turned.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(turned.pixel(39, 39), qRgb(255, 255, 255));
    EXPECT_NE(turned.pixel(20, 20), qRgb(255, 255, 255));
}

TEST(MapPane, ListsTheMapsAndOffersWhatTheSelectionAllows)
{
    PhotoFrame f(0);
    app::CPaneVariousDlg* pane = MapPaneOf(*f.frame);
    ASSERT_NE(pane, nullptr);
    RecordingView& port = RecordViewOf(*f.frame, f.document);
    // The current maps the pane's clicks made, one notice each, and every message the pane sent.
    std::vector<int> selected;
    QObject::connect(&f.document, &CTavrelDoc::ProjectChanged, f.frame.get(),
                     [&](const ProjectNotice& notice) {
                         if (notice.kinds & ProjectChange::CurrentMap)
                             selected.push_back(f.document.GetProject().maps.CurrentIndex());
                     });
    f.frame->UpdateCommandStates();
    EXPECT_EQ(pane->Grid()->Rows(), 0);
    EXPECT_FALSE(pane->CopyButton()->isEnabled());
    EXPECT_FALSE(pane->UpButton()->isEnabled());

    (void)f.document.Change(ProjectChange::Maps, [](Project& project) {
        return project.maps.AddWebMap(2, Rect2(139.0, 35.0, 139.1, 35.1), 16, false) &&
               project.maps.AddWebMap(3, Rect2(139.2, 35.0, 139.3, 35.1), 16, false) &&
               project.maps.AddWebMap(4, Rect2(139.4, 35.0, 139.5, 35.1), 16, false);
    });
    ASSERT_EQ(pane->Grid()->Rows(), 3);
    pane->Grid()->SetCol(2);
    pane->Grid()->SetRow(2);
    EXPECT_EQ(pane->Grid()->Text(), f.document.GetProject().maps.maps[1].name);

    // A click on row 1 while no row is active: one change of the current map, to that row's map.
    gridinput::ClickCell(*pane->Grid(), 2, 1);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], 0);
    EXPECT_EQ(pane->SelectedMap(), 0);
    EXPECT_TRUE(f.document.GetProject().maps.maps[0].IsCurrent());
    EXPECT_EQ(f.frame->PhotoPane()->windowTitle(), QStringLiteral("撮影写真　枚数：全て(0) / 位置図内(0)"));
    // The buttons follow the map chosen on the turn's gathering of the states.
    SettleEvents();
    EXPECT_TRUE(pane->CopyButton()->isEnabled());
    EXPECT_FALSE(pane->UpButton()->isEnabled());
    EXPECT_TRUE(pane->DownButton()->isEnabled());
    EXPECT_FALSE(pane->KindButton(0)->checked);

    // ↓ moves the map one place down, keeps it chosen and saves the order.
    const int firstId = f.document.GetProject().maps.maps[0].id;
    QTest::mouseClick(pane->DownButton(), Qt::LeftButton);
    EXPECT_EQ(f.document.GetProject().maps.maps[1].id, firstId);
    EXPECT_EQ(pane->SelectedMap(), 1);
    EXPECT_EQ(selected.back(), 1);
    AppSettings rereadSettings = AppSettings::Defaults();
    CTavrelDoc reread{rereadSettings};
    ASSERT_EQ(app::ProjectOpener(reread, nullptr).Open(f.document.ProjectFilePath()), app::kOpened);
    EXPECT_EQ(reread.GetProject().maps.maps[1].id, firstId);

    // Ctrl+click on the chosen row lets it go, and the base-map button shows again.
    gridinput::ClickCell(*pane->Grid(), 2, 2, Qt::ControlModifier);
    EXPECT_EQ(pane->SelectedMap(), -1);
    EXPECT_TRUE(pane->KindButton(f.document.BaseMapKind())->checked);
    SettleEvents();
    EXPECT_FALSE(pane->CopyButton()->isEnabled());

    // While the site maps are edited only the base-map buttons react.
    gridinput::ClickCell(*pane->Grid(), 2, 3);
    ASSERT_EQ(pane->SelectedMap(), 2);
    port.viewState = [](app::UiState& s) { s.siteMapDialogVisible = true; };
    f.frame->UpdateCommandStates();
    EXPECT_FALSE(pane->Grid()->isEnabled());
    EXPECT_FALSE(pane->CopyButton()->isEnabled());
    EXPECT_TRUE(pane->KindButton(1)->isEnabled());
}

TEST(MapPane, APictureMapThumbnailIsLetterboxedInGreyWithItsColoursChanged)
{
    PhotoFrame f(0);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(qRgb(100, 80, 160));
    const QString path = f.temp.file("site.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    const ProjectChangeOutcome added = f.document.Change(
        ProjectChange::Maps, [&path](Project& project) { return project.AddImageMap(path); });
    ASSERT_TRUE(added.changed);
    app::CPaneVariousDlg* pane = MapPaneOf(*f.frame);
    ASSERT_NE(pane, nullptr);
    const QImage thumbnail = pane->Thumbnail(0);
    ASSERT_EQ(thumbnail.size(), QSize(64, 44));
    EXPECT_TRUE(NearColour(thumbnail.pixel(32, 22), qRgb(150, 70, 87)));
    EXPECT_EQ(thumbnail.pixel(0, 22), qRgb(192, 192, 192));  // 4:3 in 64 × 44: grey at the sides
}

TEST(MapPane, AWebMapThumbnailComesFromTheTileCacheAndFollowsItsMap)
{
    PhotoFrame f(0);
    // Two tile sites that answer nothing: every tile comes from the cache, red ones for the standard map
    // and blue ones for the pale map.
    const QString cache = f.temp.file("cache");
    fe::geo::TileSite standard;
    standard.SetBuiltIn(QStringLiteral("/std"), QStringLiteral(".png"), 2, 18, false, QStringLiteral("標準地図"));
    standard.baseUrl = QStringLiteral("http://127.0.0.1:9");
    fe::geo::TileSite pale = standard;
    pale.SetBuiltIn(QStringLiteral("/pale"), QStringLiteral(".png"), 2, 18, false, QStringLiteral("淡色地図"));
    pale.baseUrl = standard.baseUrl;
    f.settings.tileCacheFolder = cache;
    f.settings.tileSites = {standard, pale, standard};
    const Rect2 box(139.70, 35.60, 139.72, 35.61);
    const fe::geo::GeoPoint centre(139.71, 35.605);
    FillTiles(cache, QStringLiteral("_std"), centre, 15, qRgb(200, 30, 30));
    FillTiles(cache, QStringLiteral("_pale"), centre, 15, qRgb(30, 60, 200));

    app::CPaneVariousDlg* pane = MapPaneOf(*f.frame);
    ASSERT_NE(pane, nullptr);
    f.frame->SetViewPort(std::make_unique<RecordingView>(f.document));
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [&box](Project& project) {
        return project.maps.AddWebMap(2, box, 15, false);
    }).Ok());

    // The box is wider than the thumbnail's shape: red tiles across, grey above and below.
    QImage thumbnail = pane->Thumbnail(0);
    ASSERT_EQ(thumbnail.size(), QSize(64, 44));
    EXPECT_TRUE(NearColour(thumbnail.pixel(32, 22), qRgb(200, 30, 30)));
    EXPECT_TRUE(NearColour(thumbnail.pixel(2, 22), qRgb(200, 30, 30)));
    EXPECT_EQ(thumbnail.pixel(32, 0), qRgb(192, 192, 192));
    pane->resize(280, 400);
    QDir().mkpath(QStringLiteral("pictures"));
    EXPECT_TRUE(pane->grab().save(QStringLiteral("pictures/map-pane.png")));

    // The map turns into a pale map: its thumbnail is made again from the pale tiles.
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [](Project& project) {
        project.maps.maps[0].kind = LocationMap::kWebStandard + 1;
        return true;
    }).Ok());
    thumbnail = pane->Thumbnail(0);
    EXPECT_TRUE(NearColour(thumbnail.pixel(32, 22), qRgb(30, 60, 200)));

    // A turned frame fills the whole thumbnail, white where the turned tiles do not reach.
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [](Project& project) {
        project.maps.maps[0].frame.angle = 30.0 * M_PI / 180.0;
        return true;
    }).Ok());
    thumbnail = pane->Thumbnail(0);
    EXPECT_EQ(thumbnail.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_TRUE(NearColour(thumbnail.pixel(32, 22), qRgb(30, 60, 200)));

    // Tiles the cache lacks show as the greys of tiles not at hand; they are asked for in the background
    // (the server here answers nothing), and the thumbnail is made again when they arrive.
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [](Project& project) {
        project.maps.maps[0].frame.angle = 0.0;
        project.maps.maps[0].tileZoom = 14;
        return true;
    }).Ok());
    const QRgb missing = pane->Thumbnail(0).pixel(32, 22);
    EXPECT_TRUE(qRed(missing) == qGreen(missing) && qGreen(missing) == qBlue(missing)) << std::hex << missing;

    // A box far too large at its zoom is drawn some levels out (here 12 instead of 15), from those tiles.
    const Rect2 wide(139.46, 35.455, 139.96, 35.755);
    FillTiles(cache, QStringLiteral("_pale"), centre, 12, qRgb(30, 160, 60), 2400);
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [&wide](Project& project) {
        project.maps.maps[0].box = wide;
        project.maps.maps[0].tileZoom = 15;
        return true;
    }).Ok());
    EXPECT_TRUE(NearColour(pane->Thumbnail(0).pixel(32, 22), qRgb(30, 160, 60)));
}

TEST(MapPane, AWebMapThumbnailIsMadeAgainWhenItsMissingTilesArrive)
{
    PhotoFrame f(0);
    // The standard map's tiles come from a local file server; none is in the cache yet.
    TempFolder served;
    const fe::geo::GeoPoint centre(139.71, 35.605);
    FillTiles(served.path(), QStringLiteral("std"), centre, 15, qRgb(200, 30, 30));
    const auto files = localserver::StartFileServer(served.path());
    ASSERT_TRUE(files && files->IsUp());
    const QString cache = f.temp.file("cache");
    (void)UseStandardSite(f.settings, cache, files->BaseUrl());

    app::CPaneVariousDlg* pane = MapPaneOf(*f.frame);
    ASSERT_NE(pane, nullptr);
    f.frame->SetViewPort(std::make_unique<RecordingView>(f.document));
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [](Project& project) {
        return project.maps.AddWebMap(2, Rect2(139.70, 35.60, 139.72, 35.61), 15, false);
    }).Ok());
    pane->SettleFill();
    const QRgb before = pane->Thumbnail(0).pixel(32, 22);
    EXPECT_TRUE(qRed(before) == qGreen(before) && qGreen(before) == qBlue(before)) << std::hex << before;

    // Nothing but the arrival of the tiles makes the thumbnail and the list's picture again.
    const auto shownCentre = [pane] { return ShownThumbnailCentre(*pane); };
    QElapsedTimer clock;
    clock.start();
    while (!NearColour(shownCentre(), qRgb(200, 30, 30)) && clock.elapsed() < 20000)
        QTest::qWait(50);
    EXPECT_TRUE(NearColour(shownCentre(), qRgb(200, 30, 30))) << std::hex << shownCentre();
    EXPECT_TRUE(NearColour(pane->Thumbnail(0).pixel(32, 22), qRgb(200, 30, 30)));
    EXPECT_TRUE(QDir(cache + QStringLiteral("/_std/15")).exists());
}

// A thumbnail made in the background while its tiles were on their way, and taken by the pane only after
// every one of them had settled: no tile settles after the pane begins to watch the cache folder, so only
// a new watch that starts as if a tile had arrived makes the thumbnail again with its tiles.
TEST(MapPane, AThumbnailWhoseTilesSettledBeforeThePaneWatchedIsMadeAgainWithThem)
{
    PhotoFrame f(0);
    TempFolder served;
    const fe::geo::GeoPoint centre(139.71, 35.605);
    FillTiles(served.path(), QStringLiteral("std"), centre, 15, qRgb(200, 30, 30));
    const auto files = localserver::StartFileServer(served.path());
    ASSERT_TRUE(files && files->IsUp());
    // The first zoom's tiles are at hand: its thumbnail needs nothing, and the pane watches no folder.
    const QString cache = f.temp.file("cache");
    FillTiles(cache, QStringLiteral("_std"), centre, 14, qRgb(30, 60, 200));
    const fe::geo::TileSite standard = UseStandardSite(f.settings, cache, files->BaseUrl());
    // The cache folder's download worker runs, as the program's view keeps it running: the thumbnails'
    // requests wait for it in the background queue.
    fe::geo::TileServer viewServer;
    ASSERT_TRUE(viewServer.Open(cache, standard, fe::geo::ProxySettings()));
    ASSERT_TRUE(viewServer.Start());

    app::CPaneVariousDlg* pane = MapPaneOf(*f.frame);
    ASSERT_NE(pane, nullptr);
    f.frame->SetViewPort(std::make_unique<RecordingView>(f.document));
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [](Project& project) {
        return project.maps.AddWebMap(2, Rect2(139.70, 35.60, 139.72, 35.61), 14, false);
    }).Ok());
    pane->SettleFill();
    ASSERT_TRUE(NearColour(pane->Thumbnail(0).pixel(32, 22), qRgb(30, 60, 200)));

    // The map moves to a zoom whose tiles the cache lacks: the fill asks the background maker for the
    // thumbnail, which asks for the tiles. The window's thread takes no event until they have all come.
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [](Project& project) {
        project.maps.maps[0].tileZoom = 15;
        return true;
    }).Ok());
    // The fill the change asked for runs and gives the maker its job; the thumbnail the maker hands back
    // is posted after it and waits in the queue.
    QCoreApplication::sendPostedEvents();
    const QString arrived = cache + QStringLiteral("/_std/15");
    const auto arrivedCount = [&arrived] {
        int count = 0;
        QDirIterator it(arrived, QDir::Files, QDirIterator::Subdirectories);
        for (; it.hasNext(); it.next())
            ++count;
        return count;
    };
    QElapsedTimer clock;
    clock.start();
    int count = 0;
    int steadyFor = 0;
    while (clock.elapsed() < 20000 && steadyFor < 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int now = arrivedCount();
        steadyFor = now > 0 && now == count ? steadyFor + 100 : 0;
        count = now;
    }
    ASSERT_GT(count, 0) << "the background thumbnail asked for no tile";

    const auto shownCentre = [pane] { return ShownThumbnailCentre(*pane); };
    clock.restart();
    while (!NearColour(shownCentre(), qRgb(200, 30, 30)) && clock.elapsed() < 10000)
        QTest::qWait(50);
    EXPECT_TRUE(NearColour(shownCentre(), qRgb(200, 30, 30))) << std::hex << shownCentre();
    EXPECT_EQ(arrivedCount(), count) << "a tile settled after the pane began to watch";
}

// A thumbnail the background maker was asked for before its map changed again comes after the newer
// one, made at once for a caller that reads it: it is dropped, so the pane never goes back to the older
// picture, and ends with the newer.
TEST(MapPane, ABackgroundThumbnailOfAMapThatChangedSinceIsDropped)
{
    PhotoFrame f(0);
    const QString cache = f.temp.file("cache");
    const fe::geo::GeoPoint centre(139.71, 35.605);
    const QRgb red = qRgb(200, 30, 30), blue = qRgb(30, 60, 200);
    FillTiles(cache, QStringLiteral("_std"), centre, 14, blue);
    FillTiles(cache, QStringLiteral("_std"), centre, 15, red);
    (void)UseStandardSite(f.settings, cache, QStringLiteral("http://127.0.0.1:9"));

    app::CPaneVariousDlg* pane = MapPaneOf(*f.frame);
    ASSERT_NE(pane, nullptr);
    f.frame->SetViewPort(std::make_unique<RecordingView>(f.document));
    ASSERT_TRUE(f.document.Change(ProjectChange::Maps, [](Project& project) {
        return project.maps.AddWebMap(2, Rect2(139.70, 35.60, 139.72, 35.61), 14, false);
    }).Ok());
    const auto settle = [pane] {
        QElapsedTimer clock;
        clock.start();
        do
            QTest::qWait(20);
        while (pane->MakingThumbnails() && clock.elapsed() < 20000);
        return !pane->MakingThumbnails();
    };
    ASSERT_TRUE(settle());
    ASSERT_TRUE(NearColour(pane->Thumbnail(0).pixel(32, 22), blue));

    const auto setZoom = [&f](int zoom) {
        return f.document.Change(ProjectChange::Maps, [zoom](Project& project) {
            project.maps.maps[0].tileZoom = zoom;
            return true;
        }).Ok();
    };
    // Zoom 15: the fill the change asked for gives the maker a job for the red thumbnail.
    ASSERT_TRUE(setZoom(15));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(pane->MakingThumbnails());
    // Back to zoom 14 before it comes: the thumbnail read now is made at once, blue.
    ASSERT_TRUE(setZoom(14));
    ASSERT_TRUE(NearColour(pane->Thumbnail(0).pixel(32, 22), blue));

    // Every picture the list shows from here on is the newer, blue one.
    const auto shownCentre = [pane] { return ShownThumbnailCentre(*pane); };
    std::vector<QRgb> shown;
    const QMetaObject::Connection watch =
        QObject::connect(pane->Grid()->model(), &QAbstractItemModel::dataChanged,
                         [&shown, &shownCentre](const QModelIndex& from, const QModelIndex& to) {
                             if (from.row() <= 0 && to.row() >= 0 && from.column() <= 2 && to.column() >= 2)
                                 shown.push_back(shownCentre());
                         });
    ASSERT_TRUE(settle());
    QObject::disconnect(watch);
    for (const QRgb colour : shown)
        EXPECT_FALSE(NearColour(colour, red)) << "the older thumbnail came back over the newer";
    EXPECT_TRUE(NearColour(pane->Thumbnail(0).pixel(32, 22), blue)) << std::hex << pane->Thumbnail(0).pixel(32, 22);
    EXPECT_TRUE(NearColour(shownCentre(), blue)) << std::hex << shownCentre();
}
