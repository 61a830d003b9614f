#include "fe/geo/TileServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <utility>

#include "fe/geo/TilePicture.h"

namespace fe::geo {

namespace {

// One prompt for proxy credentials per process.
std::atomic<bool> g_credentialsAsked{false};

// How long a wait for tiles sleeps between letting the window's events through: short enough that the
// window answers at once, long enough not to spin.
constexpr std::chrono::milliseconds kWaitStep(40);

}  // namespace

TileServer::TileServer() = default;

TileServer::~TileServer()
{
    // The reading threads tell this server: they end before it goes.
    m_reads.reset();
    if (m_service)
        m_service->Detach(*this);
    m_memCache.Clear();
}

bool TileServer::Open(const QString& cacheFolder, const TileSite& site, const ProxySettings& proxy)
{
    if (site.baseUrl.isEmpty() || site.path.isEmpty() || site.extension.isEmpty() ||
        site.zoomMin == site.zoomMax || !site.KeepsTilesInItsFolder())
        return false;
    // Another site than the open one starts with a clean slate: a tile it refused before (a captive
    // portal's page in place of the picture) is asked for again at once.
    const bool siteChanged = !m_site.baseUrl.isEmpty() && TileSiteIdentity(site) != m_siteIdentity;
    // Detached while the site changes: the service's worker reads the site's identity when it tells.
    if (m_service && m_missingTiles == MissingTiles::OnScreen)
        m_service->ClearOnScreen();
    if (m_service)
        m_service->Detach(*this);
    m_site = site;
    // Derived here, whoever made the site, so that the tiles land in the folder that was checked.
    m_site.cacheFolderName = CacheFolderNameOf(site.path);
    m_siteIdentity = TileSiteIdentity(m_site);
    // Closed until the cache folder is in place, so that a failed open never fetches or queues
    // tiles with no folder to put them in, nor shows the previous site's tiles from memory.
    m_cacheFolder.clear();
    m_connection = kOffline;
    m_memCache.Reset(100);
    if (m_reads)
        m_reads->Forget();
    QString folder = cacheFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    std::shared_ptr<TileService> service;
    if (!folder.isEmpty() && (QFileInfo(folder).isDir() || QDir().mkpath(folder)))
        service = TileService::ForFolder(folder);
    if (!service) {
        if (m_service)
            m_service->Attach(*this);
        return false;
    }
    m_service = std::move(service);
    m_service->Attach(*this);
    if (m_firstRetryDelay)
        m_service->SetRetryDelays(*m_firstRetryDelay, *m_longestRetryDelay);
    if (m_timeouts)
        m_service->SetDownloadTimeouts(*m_timeouts);
    if (siteChanged)
        m_service->ForgetFailures(m_siteIdentity);
    m_cacheFolder = folder;
    m_memCache.Reset(300);
    // Assume the network is there: missing tiles are fetched, and failures show per tile.
    m_connection = proxy.UsesProxy() ? kOnlineProxy : kOnlineLan;
    m_newTile = false;
    m_service->SetProxy(proxy);
    return true;
}

void TileServer::Close()
{
    ClearQueue();
    if (m_service)
        m_service->Withdraw(*this);
    m_cacheFolder.clear();
    m_newTile = false;
    m_connection = kOffline;
    m_memCache.Reset(100);
    if (m_reads)
        m_reads->Forget();
}

bool TileServer::Start()
{
    return !m_cacheFolder.isEmpty() && m_service && m_service->Start();
}

void TileServer::Stop()
{
    if (m_service)
        m_service->Stop();
}

bool TileServer::HasWorker() const
{
    return m_service && m_service->HasWorker();
}

int TileServer::WorkerTurns() const
{
    return m_service ? m_service->WorkerTurns() : 0;
}

void TileServer::SetCachedTiles(CachedTiles how)
{
    if (how == CachedTiles::AtOnce)
        m_reads.reset();
    else if (!m_reads)
        m_reads = std::make_unique<TileDiskReads>(*this);
}

void TileServer::SetRetryDelays(TileFailures::Clock::duration first, TileFailures::Clock::duration longest)
{
    m_firstRetryDelay = first;
    m_longestRetryDelay = longest;
    if (m_service)
        m_service->SetRetryDelays(first, longest);
}

TileCacheClearResult TileServer::ClearCache()
{
    if (!m_service)
        return ClearTileCacheFolder(m_cacheFolder);
    const TileCacheClearResult result = m_service->ClearCache(m_cacheFolder);
    if (result.outcome != TileCacheClearResult::Refused) {
        m_memCache.Clear();
        if (m_reads)
            m_reads->Forget();
    }
    return result;
}

void TileServer::TileSettled(const QString& siteIdentity)
{
    if (siteIdentity.isEmpty() || siteIdentity == m_siteIdentity)
        m_newTile = true;
}

bool TileServer::IsOnline() const
{
    return m_connection == kOnlineLan || m_connection == kOnlineModem || m_connection == kOnlineProxy;
}

QString TileServer::TilePath(const TileIndex& key) const
{
    return m_cacheFolder + u'/' + m_site.cacheFolderName + u'/' + QString::number(key.zoom) + u'/' +
           QString::number(key.x) + u'/' + QString::number(key.y) + m_site.extension;
}

QString TileServer::MakeTileFolder(const TileIndex& key) const
{
    return MakeTileFolders(m_cacheFolder, m_site, key);
}

const QImage* TileServer::LoadIntoMemory(const TileIndex& key, const QString& path)
{
    const QImage picture = ReadTilePicture(path);
    if (picture.isNull())
        return Placeholder(TilePlaceholder::NoTile);
    return m_memCache.Insert(key, TileForDrawing(picture));
}

const QImage* TileServer::GetTile(const TileIndex& tile)
{
    if (!m_site.ZoomInRange(tile.zoom))
        return Placeholder(TilePlaceholder::ZoomOutOfRange);
    const std::int64_t rows = tile.zoom >= 0 && tile.zoom < 62 ? std::int64_t{1} << tile.zoom : 0;
    if (tile.y < 0 || tile.y >= rows)
        return Placeholder(TilePlaceholder::TileOutOfRange);
    const TileIndex key = tile.Normalized();
    if (const QImage* cached = m_memCache.Find(key))
        return cached;
    const QString path = TilePath(key);
    if (QFileInfo::exists(path)) {
        if (!m_reads)
            return LoadIntoMemory(key, path);
        if (m_reads->IsNoTile(key))
            return Placeholder(TilePlaceholder::NoTile);
        m_reads->Ask(key, path);
        return nullptr;
    }
    if (!IsOnline())
        return Placeholder(TilePlaceholder::Offline);
    return nullptr;
}

const QImage& TileServer::MissingTilePicture(const TileIndex& key)
{
    if (m_reads && m_reads->Unsettled(key.Normalized()))
        return m_placeholders.Blank();
    const std::optional<TilePlaceholder> failed =
        m_service ? m_service->Shown(m_siteIdentity, key.Normalized()) : std::nullopt;
    return m_placeholders.Get(failed.value_or(TilePlaceholder::Downloading));
}

void TileServer::RequestTile(const TileIndex& tile)
{
    if (!IsOnline() || !m_service)
        return;
    const TileIndex key = tile.Normalized();
    if (QFileInfo::exists(TilePath(key)))
        return;
    const bool coming = m_missingTiles == MissingTiles::OnScreen
                            ? m_service->Request(m_site, key, TileQueue::OnScreen)
                            : m_service->Request(m_site, key, TileQueue::Bulk,
                                                 m_missingTiles == MissingTiles::Bulk ? this : nullptr);
    if (coming)
        ++m_asked;
}

TileWaitEnd TileServer::FetchTiles(const std::vector<TileIndex>& tiles, TileWait& wait)
{
    if (!IsOnline() || !m_service)
        return TileWaitEnd::Settled;
    for (const TileIndex& tile : tiles) {
        if (!m_site.ZoomInRange(tile.zoom))
            continue;
        const TileIndex key = tile.Normalized();
        if (!m_memCache.Find(key) && !QFileInfo::exists(TilePath(key)))
            m_service->Request(m_site, key, TileQueue::Bulk, this);
    }
    QElapsedTimer clock;
    clock.start();
    TileWaitEnd end = TileWaitEnd::Settled;
    while (m_service->Pending(*this) > 0) {
        wait.Pump();
        if (wait.Cancelled()) {
            end = TileWaitEnd::Cancelled;
            break;
        }
        if (clock.elapsed() >= wait.limit.count()) {
            end = TileWaitEnd::TimedOut;
            break;
        }
        (void)m_service->WaitForSettled(kWaitStep);
    }
    if (end != TileWaitEnd::Settled)
        m_service->Withdraw(*this);
    return end;
}

void TileServer::ClearNewTileFlag()
{
    m_newTile = false;
    if (m_service)
        (void)m_service->TakeRetryDue(m_siteIdentity);
}

bool TileServer::TakeNewTileFlag()
{
    // A closed server asks for no tile, so no retry of its own is due: the delay is left for it to
    // take up once it is open again.
    const bool due = m_service && !m_cacheFolder.isEmpty() && m_service->TakeRetryDue(m_siteIdentity);
    return m_newTile.exchange(false) || due;
}

void TileServer::ClearQueue()
{
    if (m_service && m_missingTiles == MissingTiles::OnScreen)
        m_service->ClearOnScreen();
    if (m_reads) {
        m_reads->Withdraw();
        for (auto& [key, picture] : m_reads->TakeRead())
            (void)m_memCache.Insert(key, picture);
    }
}

int TileServer::TakeAskedCount()
{
    return std::exchange(m_asked, 0);
}

int TileServer::QueueSize()
{
    if (!m_service)
        return 0;
    return m_missingTiles == MissingTiles::OnScreen ? m_service->OnScreenCount() : m_service->Pending(*this);
}

std::vector<TileIndex> TileServer::QueuedKeys()
{
    return m_service && m_missingTiles == MissingTiles::OnScreen ? m_service->OnScreenKeys()
                                                                 : std::vector<TileIndex>();
}

bool TileServer::TakeProxyCredentialRequest()
{
    if (!m_service || !m_service->TakeCredentialsNeeded())
        return false;
    return !g_credentialsAsked.exchange(true);
}

void TileServer::SetProxyCredentials(const QString& userName, const QString& password)
{
    if (m_service)
        m_service->SetProxyCredentials(userName, password);
}

void TileServer::SetDownloadTimeouts(const DownloadTimeouts& timeouts)
{
    m_timeouts = timeouts;
    if (m_service)
        m_service->SetDownloadTimeouts(timeouts);
}

}  // namespace fe::geo
