#pragma once

// A main view on an offscreen widget over a saved project, with a tile site whose tiles come from a local
// file server or a disk cache filled beforehand, and a host that records what the view reports.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <utility>

#include "LocalServers.h"
#include "TempFolder.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewHost.h"
#include "fe/AppFolders.h"
#include "fe/geo/TileIndex.h"
#include "model/AppSettings.h"

struct RecordingHost : app::ViewHost
{
    void SetStatusPixel(int x, int y) override { pixel = QPoint(x, y); }
    void SetStatusPlaneXY(int z, double y, double x) override { zone = z, planeX = x, planeY = y; }
    void SetStatusLatLong(double latitude, double longitude, int z) override
    {
        lat = latitude, lon = longitude, zone = z;
    }
    void ShowOverlapCandidates(const std::vector<int>& ids) override { strips.push_back(ids); }
    void RunFrameCommand(int command) override { commands.push_back(command); }
    // The frame's state as the view's menu reads it: `rules`, with the dialogs shown below and, as the
    // frame adds it, the view's own part (its mode, whether it shows a site map, its number kind). The
    // tests show a dialog with MainViewTest::ShowDialogs, which tells the view as the dialog's owner does.
    app::UiState State() const override
    {
        app::UiState state = rules;
        if (view) {
            state.viewMode = view->Display().mode;
            state.siteMapShown = view->Display().siteMap;
            state.numberKind = view->Display().numberKind;
        }
        state.siteMapDialogVisible = siteMapVisible;
        state.ledgerDialogVisible = ledgerVisible;
        state.trackDialogVisible = trackDialogVisible;
        return state;
    }
    void SelectTrackPoint(int index) override { trackPoints.push_back(index); }
    // No site-map dialog to hold: these tests show none.
    void HoldCalloutAnchoring(bool) override {}

    QPoint pixel{-1, -1};
    int zone = 0;
    double planeX = 0, planeY = 0, lat = 0, lon = 0;
    bool siteMapVisible = false;
    std::vector<std::vector<int>> strips;
    bool ledgerVisible = false;
    std::vector<int> commands;
    int listRefreshes = 0;
    bool trackDialogVisible = false;
    std::vector<int> trackPoints;
    app::UiState rules;
    const CTavrelView* view = nullptr;
};

inline const QColor kGround(242, 239, 233);

// A plain 256 × 256 tile of the ground colour with its address in small print.
inline QByteArray GroundTile(int z, int x, int y)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(kGround);
    QPainter p(&tile);
    p.setPen(QColor(150, 150, 150));
    p.drawText(4, 250, QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return png;
}

// The share of the pixels of the view's middle tile that show the picture (a placeholder). With `unlike`,
// only the pixels where the two pictures differ count: placeholders share their ground and differ in their
// texts alone.
inline double MiddleTileShows(CTavrelView& shown, const QImage& picture, const QImage* unlike = nullptr)
{
    const fe::geo::TileViewport& viewport = shown.MapServer().Viewport();
    const fe::geo::TileIndex middle(viewport.zoom, int(std::floor(viewport.centreX / 256)),
                                    int(std::floor(viewport.centreY / 256)));
    const QPoint origin = viewport.TileOrigin(middle);
    // Pixels are compared row by row as 0xRRGGBB words, read as QImage::pixel reads them (not
    // premultiplied): the tests poll this while a run goes on, and a call per pixel cost most of their time.
    const auto readable = [](const QImage& image) {
        return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                   ? image
                   : image.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage screen = readable(shown.BackBuffer().Picture());
    const QImage wanted = readable(picture);
    const QImage other = unlike ? readable(*unlike) : QImage();
    if (wanted.width() < 256 || wanted.height() < 256 || (unlike && (other.width() < 256 || other.height() < 256)))
        return 0.0;  // not a whole tile: it shows nowhere
    const QRect tile = QRect(origin, QSize(256, 256)).intersected(screen.rect());
    int inside = 0, same = 0;
    for (int by = tile.top(); by <= tile.bottom(); ++by) {
        const int y = by - origin.y();
        const auto* want = reinterpret_cast<const QRgb*>(wanted.constScanLine(y));
        const auto* differ = unlike ? reinterpret_cast<const QRgb*>(other.constScanLine(y)) : nullptr;
        const auto* seen = reinterpret_cast<const QRgb*>(screen.constScanLine(by));
        for (int bx = tile.left(); bx <= tile.right(); ++bx) {
            const int x = bx - origin.x();
            const QRgb w = want[x] & 0xFFFFFF;
            if (differ && w == (differ[x] & 0xFFFFFF))
                continue;
            ++inside;
            same += (seen[bx] & 0xFFFFFF) == w;
        }
    }
    return inside == 0 ? 0.0 : double(same) / inside;
}

// The red of a map's name band.
inline bool IsNameBandRed(const QColor& c)
{
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

// The first and last column of the longest run of the name band's red on the row.
inline std::pair<int, int> LongestRedRun(const QImage& picture, int row)
{
    std::pair<int, int> longest{0, -1};
    int start = -1;
    for (int x = 0; x <= picture.width(); ++x) {
        const bool red = x < picture.width() && IsNameBandRed(picture.pixelColor(x, row));
        if (red && start < 0)
            start = x;
        if (!red && start >= 0) {
            if (x - start > longest.second - longest.first + 1)
                longest = {start, x - 1};
            start = -1;
        }
    }
    return longest;
}

// The real view in the centre of the frame, the frame shown (at the size, when one is given).
inline CTavrelView* ShowViewInFrame(CTavrelDoc& document, CMainFrame& frame, QSize size = {})
{
    auto* shown = new CTavrelView(document, frame.MainViewHost());
    app::InstallMainView(frame, shown);
    if (size.isValid())
        frame.resize(size);
    frame.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    return shown;
}

class MainViewTest : public testing::Test
{
protected:
    static constexpr int kWidth = 1000, kHeight = 600;

    void SetUp() override
    {
        cacheFolder = temp.file(QStringLiteral("cache"));
        fe::geo::TileSite site;
        site.SetBuiltIn(QStringLiteral("/t"), QStringLiteral(".png"), 2, 18, false, QStringLiteral("標準地図"));
        // Nothing listens here unless a test starts the file server.
        site.baseUrl = QStringLiteral("http://127.0.0.1:9");
        settings.tileCacheFolder = cacheFolder;
        settings.tileSites = {site, site, site};
        settings.tileSites[1].title = QStringLiteral("淡色地図");
        const ProjectChangeOutcome made = document.Change(ProjectChange::Photos, [&](Project& project) {
            EXPECT_EQ(project.CreateNew(QStringLiteral("現場"), temp.path()), kProjectOk);
            PhotoRecord photo(project.photos.nextId++);
            photo.position = kPhoto;
            photo.direction = 45;
            project.photos.photos.push_back(photo);
            return true;
        });
        ASSERT_TRUE(made.Ok());
    }

    // Fills the disk cache with the tiles a view of the size shows around the point at the zoom.
    void FillCache(const fe::geo::GeoPoint& centre, int zoom, const QString& siteFolder = QStringLiteral("_t"))
    {
        const fe::geo::TileRange range = fe::geo::TileRangeAround(zoom, centre, kWidth, kHeight);
        for (int x = range.x0; x <= range.x1; ++x)
            for (int y = range.y0; y <= range.y1; ++y)
                ASSERT_TRUE(localserver::WriteFile(
                    QStringLiteral("%1/%2/%3/%4/%5.png").arg(cacheFolder, siteFolder).arg(zoom).arg(x).arg(y),
                    GroundTile(zoom, x, y)));
    }

    void Start(QSize size = QSize(kWidth, kHeight))
    {
        view.reset();
        recording = std::make_unique<RecordingHost>();
        host = recording.get();
        view = std::make_unique<CTavrelView>(document, *recording);
        recording->view = view.get();
        view->LoadMarkSettings();
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(DrawnWithItsCachedTiles(*view));
    }

    // Waits until the view has drawn and every tile it found in the disk cache has been read aside and
    // drawn by the redraw its tile timer makes for it.
    static bool DrawnWithItsCachedTiles(CTavrelView& shown)
    {
        QElapsedTimer clock;
        clock.start();
        while (shown.RenderCount() == 0 || shown.RenderPending() ||
               shown.MapServer().Server().TilesBeingRead() > 0) {
            if (clock.elapsed() > 20000)
                return false;
            QTest::qWait(10);
        }
        return true;
    }

    // The modeless dialogs shown as their owners tell the view (and the frame's state, which the view's
    // menu reads, shows them): the site-map dialog with its photo switch, the ledger with its sort line
    // drawn (its line switch on, no numbering dialog), the track dialog.
    struct Dialogs
    {
        bool siteMap = false;
        bool siteMapPhotos = true;
        bool sortLine = false;
        bool tracks = false;
    };
    void ShowDialogs(const Dialogs& shown)
    {
        host->siteMapVisible = shown.siteMap;
        host->ledgerVisible = shown.sortLine;
        host->trackDialogVisible = shown.tracks;
        view->SetSiteMapDialog(shown.siteMap, shown.siteMapPhotos, app::kNoSiteMapRow);
        view->SetSortLine(shown.sortLine);
        view->SetTrackDialog(shown.tracks);
    }
    // The photos the document has selected, in their order.
    std::vector<int> SelectedPhotos() const
    {
        std::vector<int> ids;
        for (const std::int32_t id : document.GetProject().photos.SelectedIds())
            ids.push_back(id);
        return ids;
    }

    QColor Pixel(int x, int y) const { return QColor::fromRgb(view->BackBuffer().Pixel(x, y)); }
    QColor PixelAt(const fe::geo::GeoPoint& point) const
    {
        const Point2 p = view->LatLongToPixel(point, view->Zoom());
        return Pixel(int(p.x), int(p.y));
    }

    void Edit(const std::function<void(Project&)>& edit)
    {
        const ProjectChangeOutcome outcome = document.Change(ProjectChange::Maps, [&](Project& project) {
            edit(project);
            return true;
        });
        ASSERT_TRUE(outcome.Ok());
    }

    const fe::geo::GeoPoint kStart{CTavrelView::kStartLongitude, CTavrelView::kStartLatitude};
    const fe::geo::GeoPoint kPhoto{CTavrelView::kStartLongitude + 1.5, CTavrelView::kStartLatitude - 1.0};
    TempFolder temp;
    QString cacheFolder;
    AppSettings settings;
    CTavrelDoc document{settings};
    // The host outlives the view that reaches it.
    std::unique_ptr<RecordingHost> recording;
    RecordingHost* host = nullptr;
    std::unique_ptr<CTavrelView> view;
};

// The view of MainViewTest in the centre of a whole frame (the panes, the ledger, the dialogs), the
// settings files in the test's folder.
class MainFrameViewTest : public MainViewTest
{
protected:
    void SetUp() override
    {
        MainViewTest::SetUp();
        fe::SetWritableFolder(temp.path());
        frame = std::make_unique<CMainFrame>(document);
        shown = ShowViewInFrame(document, *frame, QSize(1100, 750));
    }
    // The test's folder goes with the test: later tests of the process write to the folder they had.
    void TearDown() override
    {
        frame.reset();
        fe::SetWritableFolder(writable);
    }

    const QString writable = fe::GetWritableFolder();
    std::unique_ptr<CMainFrame> frame;
    CTavrelView* shown = nullptr;
};
