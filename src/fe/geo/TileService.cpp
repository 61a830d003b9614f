/*
 * Keeps one tile service per resolved cache folder and runs its single download worker. Servers
 * queue tiles through Request: on-screen jobs go ahead of bulk ones, and bulk jobs record which
 * askers wait for them. The worker takes one job under m_lock, then downloads and stores it with
 * the lock released. Storing writes a unique temporary file and moves it into place without
 * replacing. The worker then records the outcome in the site's TileFailures and settles the job,
 * which lowers its waiters' counts and raises every attached asker's flag. Stop, and therefore
 * ClearCache, aborts the transfer and empties both queues.
 */
#include "fe/geo/TileService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "fe/HeldRemoval.h"
#include "fe/NewFileWrite.h"
#include "fe/geo/TileServer.h"

namespace fe::geo {

namespace {

// The services by resolved cache folder. A weak link: a service lives as long as a tile server holds it.
std::mutex g_servicesLock;
// Keyed by canonical path, so two spellings of one folder share a service; expired entries are
// pruned at each ForFolder call.
std::map<QString, std::weak_ptr<TileService>> g_services;

}  // namespace

// Example: cache "/c", site folder "osm", zoom 5, column 12 gives "/c/osm/5/12". A level that
// exists as a plain file is not a directory and cannot be made, so the result is empty.
QString MakeTileFolders(const QString& cacheFolder, const TileSite& site, const TileIndex& key)
{
    if (cacheFolder.isEmpty())
        return QString();
    QString folder = cacheFolder;
    for (const QString& level : {site.cacheFolderName, QString::number(key.zoom), QString::number(key.x)}) {
        folder += u'/' + level;
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
            return QString();
    }
    return folder;
}

TileStore StoreTile(const QByteArray& body, const QString& folder, const QString& name)
{
    // Each download's file is new and of its own (several programs may share the cache folder), made beside
    // the tile's place so that the move stays within its folder and a cache clear takes a file a crash left;
    // no name that exists, nor a link planted under one, is ever written through.
    const QString written =
        fe::WriteUniqueNewFile(folder, QStringLiteral(".download-"), QStringLiteral(".tmp"), body);
    if (written.isEmpty())
        return TileStore::Failed;
    // The folder must already end in '/', because the name is appended to it directly.
    if (fe::MoveFileNoReplace(written, folder + name))
        return TileStore::Stored;
    (void)fe::RemoveFileNow(written);  // another writer stored the tile: that one is kept
    return TileStore::Present;
}

// Only the source fields count, so two sites that differ only in cacheFolderName share one set of
// failures and the same settle notices.
QString TileSiteIdentity(const TileSite& site)
{
    return site.baseUrl + u'\n' + site.path + u'\n' + site.extension;
}

std::shared_ptr<TileService> TileService::ForFolder(const QString& cacheFolder)
{
    // canonicalFilePath is empty for a path that does not exist; it also resolves links, so a
    // missing folder gets no service.
    const QString resolved = QFileInfo(cacheFolder).canonicalFilePath();
    if (resolved.isEmpty() || !QFileInfo(resolved).isDir())
        return nullptr;
    std::lock_guard lock(g_servicesLock);
    for (auto it = g_services.begin(); it != g_services.end();)
        it = it->second.expired() ? g_services.erase(it) : std::next(it);
    // operator[] inserts an empty weak link for a new folder; lock() then gives null and a service
    // is made below.
    if (std::shared_ptr<TileService> shared = g_services[resolved].lock())
        return shared;
    // The service keeps the caller's spelling without trailing slashes: "/data/cache//" becomes
    // "/data/cache", while "/" stays as it is.
    QString folder = cacheFolder;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    auto made = std::make_shared<TileService>(folder);
    g_services[resolved] = made;
    return made;
}

TileService::TileService(const QString& folder) : m_folder(folder) {}

TileService::~TileService()
{
    Stop();
}

void TileService::Attach(TileAsker& asker)
{
    std::lock_guard lock(m_lock);
    // Attaching twice adds nothing, so an asker is told once per settled tile.
    if (std::find(m_askers.begin(), m_askers.end(), &asker) == m_askers.end())
        m_askers.push_back(&asker);
}

void TileService::Detach(TileAsker& asker)
{
    // Withdraw takes m_lock itself, so it runs before the lock here is taken; the mutex is not
    // recursive.
    Withdraw(asker);
    std::lock_guard lock(m_lock);
    m_askers.erase(std::remove(m_askers.begin(), m_askers.end(), &asker), m_askers.end());
}

TileService::Job* TileService::FindLocked(const QString& siteIdentity, const TileIndex& key)
{
    // The tile being downloaded is checked first. Request never queues a second job for a known
    // tile, so the first match is the only one.
    if (m_current && m_current->key == key && m_current->siteIdentity == siteIdentity)
        return &*m_current;
    for (Queue* queue : {&m_onScreen, &m_bulk})
        for (Job& request : *queue)
            if (request.key == key && request.siteIdentity == siteIdentity)
                return &request;
    return nullptr;
}

void TileService::AddWaiterLocked(Job& request, const TileAsker* asker)
{
    // A null asker (on-screen or background requests) adds no waiter. A repeat request from the
    // same asker is not counted twice, so Pending counts distinct tiles.
    if (!asker || std::find(request.waiters.begin(), request.waiters.end(), asker) != request.waiters.end())
        return;
    request.waiters.push_back(asker);
    ++m_pending[asker];
}

bool TileService::Request(const TileSite& site, const TileIndex& key, TileQueue queue, TileAsker* asker)
{
    const QString identity = TileSiteIdentity(site);
    bool start = false;
    {
        std::lock_guard lock(m_lock);
        // Only bulk requests make the asker a waiter.
        const TileAsker* waiter = queue == TileQueue::Bulk ? asker : nullptr;
        if (Job* known = FindLocked(identity, key)) {
            AddWaiterLocked(*known, waiter);
            // A tile the view now shows, waiting behind an output's, is fetched ahead of them; its waiters
            // stay, and a later clear of the on-screen queue puts it back into the bulk queue.
            if (queue == TileQueue::OnScreen)
                MoveToOnScreenLocked(identity, key);
            // A job already on its way answers true without the retry check; that check guards
            // only new jobs.
            return true;
        }
        if (!FailuresLocked(identity).MayFetch(key, TileFailures::Clock::now()))
            return false;
        Queue& target = queue == TileQueue::OnScreen ? m_onScreen : m_bulk;
        target.push_back({identity, site, key, {}});
        AddWaiterLocked(target.back(), waiter);
        // An off-screen render has no one to start the worker for it.
        start = queue == TileQueue::Bulk && !m_worker.joinable();
    }
    // The worker is woken after the lock is released, so it can take the lock at once.
    m_wake.notify_all();
    // Start takes m_lock itself, so it is called only after the scope above has released it.
    if (start)
        (void)Start();
    return true;
}

void TileService::MoveToOnScreenLocked(const QString& siteIdentity, const TileIndex& key)
{
    const auto found = std::find_if(m_bulk.begin(), m_bulk.end(), [&](const Job& request) {
        return request.key == key && request.siteIdentity == siteIdentity;
    });
    if (found == m_bulk.end())
        return;
    // The job keeps its waiters and goes to the end of the on-screen queue.
    m_onScreen.push_back(std::move(*found));
    m_bulk.erase(found);
}

void TileService::ClearOnScreen()
{
    std::lock_guard lock(m_lock);
    // A tile an asker waits for stays queued: it moves to the bulk queue.
    for (Job& request : m_onScreen)
        if (!request.waiters.empty())
            m_bulk.push_back(std::move(request));
    m_onScreen.clear();
}

int TileService::OnScreenCount()
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_onScreen.size());
}

std::vector<TileIndex> TileService::OnScreenKeys()
{
    std::lock_guard lock(m_lock);
    std::vector<TileIndex> keys;
    keys.reserve(m_onScreen.size());
    for (const Job& request : m_onScreen)
        keys.push_back(request.key);
    return keys;
}

int TileService::Pending(const TileAsker& asker)
{
    std::lock_guard lock(m_lock);
    const auto found = m_pending.find(&asker);
    return found == m_pending.end() ? 0 : found->second;
}

void TileService::Withdraw(const TileAsker& asker)
{
    {
        std::lock_guard lock(m_lock);
        // True when the request waited for the asker alone: nobody else needs it any more.
        const auto drop = [&asker](Job& request) {
            const auto end = std::remove(request.waiters.begin(), request.waiters.end(), &asker);
            const bool dropped = end != request.waiters.end();
            request.waiters.erase(end, request.waiters.end());
            return dropped && request.waiters.empty();
        };
        // On-screen jobs are never removed here, only stripped of the asker; the view's drawing
        // still needs them.
        for (Job& request : m_onScreen)
            (void)drop(request);
        m_bulk.erase(std::remove_if(m_bulk.begin(), m_bulk.end(), drop), m_bulk.end());
        // The current job keeps downloading; the asker simply stops counting it.
        if (m_current)
            (void)drop(*m_current);
        m_pending.erase(&asker);
    }
    // Wakes an asker blocked in WaitForSettled, so it sees its count has fallen to zero.
    m_settled.notify_all();
}

bool TileService::WaitForSettled(std::chrono::milliseconds time)
{
    std::unique_lock lock(m_lock);
    // There is no predicate: true only means the wait ended before the time ran out. The caller
    // rechecks its own count.
    return m_settled.wait_for(lock, time) == std::cv_status::no_timeout;
}

bool TileService::Start()
{
    std::lock_guard lock(m_lock);
    if (m_worker.joinable())
        return true;
    // Clears the flags of an earlier stop so a restarted worker does not leave at once.
    m_stopping = false;
    m_abort = false;
    try {
        // The thread is made under the lock, so the worker's first wait blocks until Start
        // returns.
        m_worker = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool TileService::HasWorker()
{
    std::lock_guard lock(m_lock);
    return m_worker.joinable();
}

void TileService::Stop()
{
    std::unique_lock lock(m_lock);
    StopLocked(lock);
}

void TileService::StopLocked(std::unique_lock<std::mutex>& lock)
{
    if (m_worker.joinable()) {
        m_stopping = true;
        m_abort = true;
        // The worker needs m_lock to see m_stopping and leave its loop, so the lock is released
        // before the join; m_abort cuts the transfer short.
        lock.unlock();
        m_wake.notify_all();
        m_worker.join();
        lock.lock();
        // An empty thread makes joinable() false, which lets Start make a new worker later.
        m_worker = std::thread();
        m_stopping = false;
        m_abort = false;
    }
    // Queues and counts are emptied even when no worker ran, and waiting askers are woken to find
    // their counts gone.
    m_onScreen.clear();
    m_bulk.clear();
    m_pending.clear();
    m_settled.notify_all();
}

void TileService::Run()
{
    std::unique_lock lock(m_lock);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_onScreen.empty() || !m_bulk.empty(); });
        // Counted before the stop check, so the final wake-up to end is also a turn.
        ++m_workerTurns;
        if (m_stopping)
            break;
        // On-screen jobs go first; bulk jobs wait until the on-screen queue is empty.
        Queue& queue = m_onScreen.empty() ? m_bulk : m_onScreen;
        m_current = std::move(queue.front());
        queue.pop_front();
        const TileSite site = m_current->site;
        const TileIndex key = m_current->key;
        // The downloader is copied under the lock, so proxy or limit changes made during a
        // download apply from the next one.
        const TileDownloader downloader = m_downloader;
        QString url;
        // A tile outside the site's range is not fetched: result stays Aborted, no failure is
        // recorded and no one is told.
        const bool inRange = site.BuildUrl(url, key) == 0;
        lock.unlock();

        // The disk and the network are used outside the lock.
        bool noFolder = false;
        bool moved = false;
        DownloadResult result = DownloadResult::Aborted;
        if (inRange) {
            const QString folder = MakeTileFolders(m_folder, site, key);
            noFolder = folder.isEmpty();
            if (!noFolder) {
                QByteArray body;
                // Passing m_abort lets Stop end this transfer without waiting for its limits.
                result = downloader.Download(url, &m_abort, body);
                if (result == DownloadResult::Stored) {
                    const TileStore stored =
                        StoreTile(body, folder + u'/', QString::number(key.y) + site.extension);
                    moved = stored == TileStore::Stored;
                    // Bytes that could not be written count as a failed download, so they get a
                    // failure and a retry delay.
                    if (stored == TileStore::Failed)
                        result = DownloadResult::Failed;
                }
            }
        }

        lock.lock();
        // m_current is still set here: Withdraw only strips waiters from it and never removes it.
        TileFailures& failures = FailuresLocked(m_current->siteIdentity);
        if (noFolder)
            failures.RecordNoFolder(key, TileFailures::Clock::now());
        else if (inRange)
            failures.Record(key, result, TileFailures::Clock::now());
        if (result == DownloadResult::CredentialsNeeded)
            m_credentialsNeeded = true;
        // A tile that arrived, or one that failed and now shows why, is drawn at the askers' next redraw.
        const bool told = moved || noFolder ||
                          (inRange && result != DownloadResult::Stored && result != DownloadResult::Aborted);
        // Waiter counts fall even when no one is told, so a bulk wait still ends.
        SettleLocked(*m_current, told);
        m_current.reset();
    }
}

void TileService::SettleLocked(const Job& request, bool told)
{
    for (const TileAsker* waiter : request.waiters) {
        const auto found = m_pending.find(waiter);
        // An asker whose count reaches zero is erased, so Pending then gives 0.
        if (found != m_pending.end() && --found->second <= 0)
            m_pending.erase(found);
    }
    if (told)
        for (TileAsker* asker : m_askers)
            asker->TileSettled(request.siteIdentity);
    m_settled.notify_all();
}

TileCacheClearResult TileService::ClearCache(const QString& folder)
{
    std::unique_lock lock(m_lock);
    // Remembered so that a worker that was running before the clear starts again afterwards.
    const bool wasWorking = m_worker.joinable();
    // Aborts any download and drops both queues, so nothing writes into the folder while it is
    // cleared.
    StopLocked(lock);
    lock.unlock();
    const TileCacheClearResult result = ClearTileCacheFolder(folder);
    lock.lock();
    if (result.outcome != TileCacheClearResult::Refused) {
        for (auto& [identity, failures] : m_failures)
            failures.Clear();
        for (TileAsker* asker : m_askers)
            asker->TileSettled(QString());
    }
    lock.unlock();
    if (wasWorking)
        (void)Start();
    return result;
}

TileFailures& TileService::FailuresLocked(const QString& siteIdentity)
{
    const auto [found, made] = m_failures.try_emplace(siteIdentity);
    // A site seen for the first time takes the service's current retry delays.
    if (made)
        found->second.SetDelays(m_firstRetryDelay, m_longestRetryDelay);
    return found->second;
}

bool TileService::MayFetch(const QString& siteIdentity, const TileIndex& key)
{
    std::lock_guard lock(m_lock);
    return FailuresLocked(siteIdentity).MayFetch(key, TileFailures::Clock::now());
}

std::optional<TilePlaceholder> TileService::Shown(const QString& siteIdentity, const TileIndex& key)
{
    std::lock_guard lock(m_lock);
    return FailuresLocked(siteIdentity).Shown(key);
}

bool TileService::TakeRetryDue(const QString& siteIdentity)
{
    std::lock_guard lock(m_lock);
    return FailuresLocked(siteIdentity).TakeRetryDue(TileFailures::Clock::now());
}

void TileService::ForgetFailures(const QString& siteIdentity)
{
    std::lock_guard lock(m_lock);
    FailuresLocked(siteIdentity).Clear();
}

void TileService::SetRetryDelays(TileFailures::Clock::duration first, TileFailures::Clock::duration longest)
{
    std::lock_guard lock(m_lock);
    m_firstRetryDelay = first;
    m_longestRetryDelay = longest;
    // New delays also apply to sites that already have failed tiles.
    for (auto& [identity, failures] : m_failures)
        failures.SetDelays(first, longest);
}

void TileService::SetProxy(const ProxySettings& proxy)
{
    std::lock_guard lock(m_lock);
    m_downloader.SetProxy(proxy);
}

void TileService::SetProxyCredentials(const QString& userName, const QString& password)
{
    std::lock_guard lock(m_lock);
    // Only the credentials change; the rest of the proxy settings are kept.
    ProxySettings proxy = m_downloader.Proxy();
    proxy.userName = userName;
    proxy.password = password;
    m_downloader.SetProxy(proxy);
}

void TileService::SetDownloadTimeouts(const DownloadTimeouts& timeouts)
{
    std::lock_guard lock(m_lock);
    m_downloader.SetTimeouts(timeouts);
}

}  // namespace fe::geo
