// The main view's life: construction, settings files, start and restart, the tile timer, the tile server
// and its cache clear, and painting.
#include "app/view/TavrelView.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include "app/doc/TavrelDoc.h"
#include "app/view/ViewContextMenu.h"
#include "app/view/ViewHost.h"
#include "fe/AppFolders.h"
#include "fe/geo/ProxySettings.h"
#include "fe/geo/TileCacheClear.h"
#include "model/AppSettings.h"
#include "view/TileCacheFolder.h"

namespace {

QString WritableFile(const char* name)
{
    return QDir(fe::GetWritableFolder()).filePath(QString::fromLatin1(name));
}

// The proxy of the tile downloads; a failed read means no proxy.
fe::geo::ProxySettings ReadProxy()
{
    fe::geo::ProxySettings proxy;
    if (proxy.ReadRegistry() != 0)
        proxy.SetEnabled(false);
    return proxy;
}

}  // namespace

CTavrelView::CTavrelView(CTavrelDoc& document, app::ViewHost& host, QWidget* parent)
    : QWidget(parent), m_document(document), m_host(host)
{
    setObjectName(QStringLiteral("TavrelView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The menus open from the right button's release and from the menu key, never from Qt's own event.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_menuIcons = app::LoadMenuIcons();
    // The view draws the same marks pass after pass: its drawers keep them as pictures, and a pass over
    // thousands of labels never seen before leaves most of them for later.
    m_gsi.keepMarkPictures = true;
    m_picture.keepMarkPictures = true;
    m_gsi.labelTimeLimitMs = kLabelPassMs;
    m_picture.labelTimeLimitMs = kLabelPassMs;
    // Tiles of the disk cache are read and decoded on other threads: a drawing shows those in memory,
    // and the tile timer draws again once the others are read.
    m_map.Server().SetCachedTiles(fe::geo::CachedTiles::Aside);
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, [this] { (void)OnTileTimer(); });
    // The labels a pass left out and those a selection change would draw are made while the window has
    // nothing else to do, a slice at a time, so that it keeps answering meanwhile.
    m_labelTimer = new QTimer(this);
    m_labelTimer->setInterval(0);
    connect(m_labelTimer, &QTimer::timeout, this, &CTavrelView::MakeLabelsSlice);
    connect(&m_document, &CTavrelDoc::ProjectChanged, this, &CTavrelView::OnProjectChanged);
}

CTavrelView::~CTavrelView()
{
    // Waits for a download in progress; the settings are written by the program's end.
    m_map.Close();
}

void CTavrelView::LoadMarkSettings()
{
    m_markSettings.count = MarkSettingSet::kTemplateCount;
    if (!m_markSettings.Load(WritableFile("MarkSetting.bin"))) {
        m_markSettings.currentIndex = 0;
        m_markSettings.Reset();
        (void)SaveMarkSettings();
    }
}

bool CTavrelView::SaveMarkSettings() const
{
    return m_markSettings.Save(WritableFile("MarkSetting.bin"));
}

QString CTavrelView::TileCacheFolder() const
{
    return locmap::ResolveTileCacheFolder(m_document.appSettings.tileCacheFolder, fe::GetWritableFolder());
}

void CTavrelView::OnProjectChanged(const ProjectNotice& notice)
{
    const ProjectChanges kinds = notice.kinds;
    // Opening, creating or emptying a project starts the view afresh on the overview of the standard base
    // map, fitted to the new project's photos.
    if (kinds == kWholeProject) {
        // A drag's draft belongs to the project it was taken from.
        m_edit = EditState();
        // The picture of the project before goes at once: until the new one is drawn (on a later turn) the
        // view shows nothing rather than a map and marks of a project no longer open.
        if (!m_buffer.IsNull())
            m_buffer.Fill(kBackground);
        update();
        ClearCurrentMaps();
        SetMode(DisplayMode::Overview);
        ShowBaseMapOverview();
        InitViewAfterCreate();
        FitToPhotos(0);
    } else if (kinds & ProjectChange::CurrentMap) {
        FollowCurrentMap();
    } else if (m_display.mapId >= 0 && CurrentMap() == nullptr) {
        // A map that is gone leaves the view on the overview.
        (void)SelectLocationMap(-1);
    }
    AnnounceDisplay();
    // Several changes of one action render once; texts the view does not draw (comments, shot dates and
    // times) render nothing.
    if (notice.MayChangeDrawing())
        RequestRender();
}

void CTavrelView::FollowCurrentMap()
{
    // The site-map dialog keeps the site map it shows in the view.
    if (m_display.siteMap && m_display.dialogs.siteMap)
        return;
    const LocationMapList& maps = m_document.GetProject().maps;
    const int current = maps.CurrentIndex();
    if (current >= 0) {
        // Another map than the one left shows everything again; the same map is fitted afresh.
        if (maps.maps[size_t(current)].id != m_display.mapId)
            ShowEveryLayer();
        (void)SelectLocationMap(current);
        return;
    }
    // Leaving a web map keeps its zoom on the overview.
    const LocationMap* leaving = CurrentMap();
    const int zoom = leaving && leaving->IsWebMap() ? leaving->tileZoom : -1;
    ShowBaseMapOverview();
    if (zoom >= 0)
        ShowOverviewAt(m_map.Center(), zoom);
}

void CTavrelView::ShowBaseMapOverview()
{
    (void)SelectLocationMap(-1);
    // The base map's web-map kind on its tile site of the settings; a site the settings lack leaves the
    // tiles as they are.
    const int kind = LocationMap::KindOfBaseMap(m_document.BaseMapKind());
    if (const fe::geo::TileSite* site = m_document.appSettings.TileSiteOfKind(kind))
        SetMapKind(kind, *site);
}

void CTavrelView::AnnounceDisplay()
{
    if (m_display == m_announced)
        return;
    m_announced = m_display;
    emit DisplayChanged(m_display);
}

void CTavrelView::ShowEveryLayer()
{
    for (const ViewDisplay::Switch which :
         {ViewDisplay::kShotPhotos, ViewDisplay::kMapPhotos, ViewDisplay::kOverviewFrames,
          ViewDisplay::kMapFrames, ViewDisplay::kGreyMarks})
        m_display.on[size_t(which)] = true;
    RequestRender();
}

void CTavrelView::SetDisplaySwitch(ViewDisplay::Switch which, bool on)
{
    m_display.on[size_t(which)] = on;
    ApplyDisplayToDrawers();
    RequestRender();
    AnnounceDisplay();
}

void CTavrelView::SetNumberKind(int kind)
{
    m_display.numberKind = kind;
    ApplyDisplayToDrawers();
    RequestRender();
    AnnounceDisplay();
}

void CTavrelView::SetSiteMapDialog(bool shown, bool photos, int activeRow)
{
    ViewDisplay::Dialogs dialogs = m_display.dialogs;
    dialogs.siteMap = shown;
    dialogs.siteMapPhotos = photos;
    dialogs.siteMapRow = shown ? activeRow : app::kNoSiteMapRow;
    SetDialogs(dialogs);
}

void CTavrelView::SetSortLine(bool shown)
{
    ViewDisplay::Dialogs dialogs = m_display.dialogs;
    dialogs.sortLine = shown;
    SetDialogs(dialogs);
}

void CTavrelView::SetTrackDialog(bool shown)
{
    ViewDisplay::Dialogs dialogs = m_display.dialogs;
    dialogs.tracks = shown;
    SetDialogs(dialogs);
}

void CTavrelView::SetDialogs(const ViewDisplay::Dialogs& dialogs)
{
    if (dialogs == m_display.dialogs)
        return;
    // The track dialog only changes what a click picks: nothing drawn differs.
    ViewDisplay::Dialogs drawn = dialogs;
    drawn.tracks = m_display.dialogs.tracks;
    const bool redraw = !(drawn == m_display.dialogs);
    m_display.dialogs = dialogs;
    if (redraw)
        RequestRender();
    AnnounceDisplay();
}

void CTavrelView::ApplyDisplayToDrawers()
{
    const std::uint8_t tracks = m_display.Shows(ViewDisplay::kTracks) ? 1 : 0;
    m_gsi.showTracks = tracks;
    m_picture.showTracks = tracks;
    m_gsi.style.numberKind = std::uint8_t(m_display.numberKind);
    m_picture.style.numberKind = std::uint8_t(m_display.numberKind);
}

void CTavrelView::InitViewAfterCreate()
{
    m_display.on[ViewDisplay::kShotPhotos] = true;
    m_display.on[ViewDisplay::kMapPhotos] = true;
    ClearCurrentMaps();
    SetMode(DisplayMode::Overview);
    m_timer->start();
    const AppSettings& settings = m_document.appSettings;
    const fe::geo::TileSite& site =
        settings.tileSites.empty() ? settings.currentTileSite : settings.tileSites.front();
    if (OpenTileServer(site)) {
        m_map.SetCenter(fe::geo::GeoPoint(kStartLongitude, kStartLatitude));
        RaiseTileFlag();
        m_map.SetZoom(kStartZoom);
        RaiseTileFlag();
        StartWorker();
    }
    // The first start gives the document its overview zoom and base-map kind, which new web maps and the
    // worker's restart take.
    StoreOverviewExtent();
    m_startPending = false;
    m_gsi.LoadPointIcons();
    m_picture.LoadPointIcons();
    AnnounceDisplay();
}

bool CTavrelView::OpenTileServer(const fe::geo::TileSite& site)
{
    return m_map.Server().Open(TileCacheFolder(), site, ReadProxy());
}

void CTavrelView::StartWorker()
{
    // TileServer::Start starts none while one runs.
    (void)m_map.Server().Start();
}

bool CTavrelView::OnTileTimer()
{
    if (m_display.mode != DisplayMode::Overview && m_display.mode != DisplayMode::TileMap)
        return false;
    if (!m_map.Server().TakeNewTileFlag())
        return false;
    RenderAndUpdate();
    return true;
}

bool CTavrelView::RestartTileRequests()
{
    const fe::geo::TileSite* shown = m_document.appSettings.TileSiteOfKind(m_document.overviewKind);
    if (!shown)
        return false;
    const fe::geo::TileSite site = *shown;
    m_map.Close();
    if (OpenTileServer(site))
        StartWorker();
    m_map.SetOverlayFlags(m_map.OverlayFlags() | fe::geo::kOverlayQueueDots);
    return true;
}

void CTavrelView::SetMapKind(int kind, const fe::geo::TileSite& site)
{
    m_map.Close();
    if (OpenTileServer(site))
        StartWorker();
    m_map.SetOverlayFlags(m_map.OverlayFlags() | fe::geo::kOverlayQueueDots);
    m_document.overviewKind = kind;
}

fe::geo::TileCacheClearResult CTavrelView::ClearTileCache()
{
    using fe::geo::TileCacheClearResult;
    // On the configured folder: the server is opened on it first. The clear goes through the folder's tile
    // service, which stops its worker meanwhile, forgets the failed tiles and starts the worker again; a
    // server that cannot be opened leaves the folder to the clear alone.
    const QString folder = TileCacheFolder();
    (void)RestartTileRequests();
    if (m_map.Server().CacheFolder() != folder)
        return fe::geo::ClearTileCacheFolder(folder);
    return m_map.Server().ClearCache();
}

SiteOverview CTavrelView::Overview() const
{
    SiteOverview overview{m_document.overviewBox, m_document.overviewKind, m_document.overviewZoom};
    if (m_startPending) {
        overview.zoom = kStartZoom;
        overview.kind = LocationMap::kWebStandard;
    } else if (m_display.mode == DisplayMode::Overview) {
        // The overview shown now, at the view's present size.
        overview.zoom = m_map.Zoom();
        Rect2 box;
        if (Geometry(m_map.Zoom()).OverviewExtent(box))
            overview.box = box;
    }
    return overview;
}

void CTavrelView::StoreOverviewExtent()
{
    const SiteOverview overview = Overview();
    m_document.overviewBox = overview.box;
    m_document.overviewKind = overview.kind;
    m_document.overviewZoom = overview.zoom;
}

locmap::WebViewGeometry CTavrelView::Geometry(int zoom) const
{
    return locmap::WebViewGeometry{m_map.Center(), zoom, m_client};
}

void CTavrelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_buffer.Width() > 0 && m_buffer.Height() > 0)
        painter.drawImage(0, 0, m_buffer.Picture());
    else
        painter.fillRect(rect(), QColor::fromRgb(kBackground));
}

void CTavrelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_client = event->size();
    if (m_startPending)
        InitViewAfterCreate();
    RenderView();
}
