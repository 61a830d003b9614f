#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "fe/geo/ProxySettings.h"
#include "fe/geo/TileCacheClear.h"
#include "fe/geo/TileDownloader.h"
#include "fe/geo/TileFailures.h"
#include "fe/geo/TileIndex.h"
#include "fe/geo/TileSite.h"

namespace fe::geo {

// One who asks the tile service for tiles (a tile server of the view, of an off-screen render or of a
// thumbnail). The service tells it, from its download thread, that a tile of its site arrived or failed.
class TileAsker
{
public:
    virtual ~TileAsker() = default;
    // Called on the download thread with the service's lock held: sets a flag and nothing more.
    virtual void TileSettled(const QString& siteIdentity) = 0;
};

// The two queues of the service. The download worker always takes the on-screen queue first: what the
// view shows never waits behind an output's tiles.
enum class TileQueue
{
    OnScreen,  // the view's missing tiles, refilled by each of its drawings
    Bulk,      // tiles an off-screen render or a thumbnail asked for; they stay until fetched or withdrawn
};

// What became of a downloaded tile's bytes.
enum class TileStore
{
    Stored,   // in the cache under the tile's name
    Present,  // another writer stored the tile first: that one is kept
    Failed,   // the bytes could not be written
};

// Stores a downloaded tile under the name in its folder (given with its trailing '/'): the bytes are
// written whole to a new file of their own there (a hidden .download-<random>.tmp), then moved to the name
// unless a tile is there already.
TileStore StoreTile(const QByteArray& body, const QString& folder, const QString& name);

// What identifies a site's tiles apart from another's: where they come from.
QString TileSiteIdentity(const TileSite& site);

// Makes <cache>/<site folder>/<zoom>/<column> level by level and returns it; empty when a level cannot be
// made or no cache folder is given. The cache folder itself is not made here.
QString MakeTileFolders(const QString& cacheFolder, const TileSite& site, const TileIndex& key);

// The program's one tile service per disk cache folder: it owns the folder's download worker, the two
// request queues, the failed tiles of every site (TileFailures, with their growing retry delays), the
// proxy and the download limits. Every tile server on the folder asks it for its missing tiles and is
// told when they settle, so the view keeps fetching while an output fetches its own tiles, and no one
// stops another's downloads.
//
// One worker thread downloads one tile at a time into memory, stores it (StoreTile: never over an existing
// file, never through a link), records failures, and tells the askers of the tile's site. It starts with the
// first request and sleeps while both queues are empty; a stop (the last holder gone, or a cache clear)
// aborts the transfer in progress at once.
//
// Threads: everything is called on the user-interface thread except the worker's loop; one lock guards
// the queues, the failures, the downloader settings and the askers.
class TileService
{
public:
    // The service of the cache folder (an existing folder; links and spellings resolved), shared by every
    // tile server on it and kept while one holds it; null for a folder that does not exist.
    static std::shared_ptr<TileService> ForFolder(const QString& cacheFolder);

    explicit TileService(const QString& folder);
    TileService(const TileService&) = delete;
    TileService& operator=(const TileService&) = delete;
    ~TileService();

    const QString& Folder() const { return m_folder; }

    void Attach(TileAsker& asker);
    // Also withdraws the asker's bulk requests.
    void Detach(TileAsker& asker);

    // Queues the tile unless it is queued or being downloaded already, or waiting for its retry delay. An
    // on-screen request for a tile waiting in the bulk queue moves it into the on-screen queue.
    // A bulk request counts for the asker until the tile settles (Pending). Starts the worker when none runs.
    // True when the tile is on its way (queued or being downloaded), false while it waits for its retry.
    bool Request(const TileSite& site, const TileIndex& key, TileQueue queue, TileAsker* asker = nullptr);
    // Empties the on-screen queue (a drawing then queues what it still misses, most needed first).
    void ClearOnScreen();
    int OnScreenCount();
    std::vector<TileIndex> OnScreenKeys();
    // The asker's bulk requests not yet settled.
    int Pending(const TileAsker& asker);
    // Drops the asker's bulk requests that wait in the queue; a download in progress ends on its own.
    void Withdraw(const TileAsker& asker);
    // Waits up to the time for some tile to settle; true when one did.
    bool WaitForSettled(std::chrono::milliseconds time);

    // Starts the worker unless one runs; false when the thread cannot be made.
    bool Start();
    // Aborts the download in progress, ends the worker and empties both queues.
    void Stop();
    bool HasWorker();
    // How often the worker has woken: once per request taken, and once to end.
    int WorkerTurns() const { return m_workerTurns.load(); }

    // Empties the disk cache folder, named as the caller names it (a link is refused), as
    // ClearTileCacheFolder does, with the worker stopped meanwhile and every failed tile forgotten (unless
    // the clear was refused); every asker is told, and a worker that ran starts again.
    TileCacheClearResult ClearCache(const QString& folder);

    // Failed tiles.
    bool MayFetch(const QString& siteIdentity, const TileIndex& key);
    std::optional<TilePlaceholder> Shown(const QString& siteIdentity, const TileIndex& key);
    bool TakeRetryDue(const QString& siteIdentity);
    void ForgetFailures(const QString& siteIdentity);
    void SetRetryDelays(TileFailures::Clock::duration first, TileFailures::Clock::duration longest);

    // The downloads' proxy and limits.
    void SetProxy(const ProxySettings& proxy);
    void SetProxyCredentials(const QString& userName, const QString& password);
    void SetDownloadTimeouts(const DownloadTimeouts& timeouts);
    // True once when a proxy asked for credentials that are not configured since the last call.
    bool TakeCredentialsNeeded() { return m_credentialsNeeded.exchange(false); }

private:
    struct Job
    {
        QString siteIdentity;
        TileSite site;
        TileIndex key;
        std::vector<const TileAsker*> waiters;  // askers of bulk requests counting this tile
    };
    using Queue = std::deque<Job>;

    void Run();
    // Under the lock: the queued or downloading request of the tile, or null.
    Job* FindLocked(const QString& siteIdentity, const TileIndex& key);
    void AddWaiterLocked(Job& request, const TileAsker* asker);
    // Under the lock: the tile's request waiting in the bulk queue goes to the end of the on-screen queue.
    void MoveToOnScreenLocked(const QString& siteIdentity, const TileIndex& key);
    // Under the lock: the download of the request ended; its waiters and its site's askers are told.
    void SettleLocked(const Job& request, bool told);
    TileFailures& FailuresLocked(const QString& siteIdentity);
    void StopLocked(std::unique_lock<std::mutex>& lock);

    const QString m_folder;
    std::mutex m_lock;
    std::condition_variable m_wake;     // the worker: a request or the stop
    std::condition_variable m_settled;  // waiting askers: a tile settled
    Queue m_onScreen;
    Queue m_bulk;
    std::optional<Job> m_current;  // being downloaded
    std::map<const TileAsker*, int> m_pending;
    std::vector<TileAsker*> m_askers;
    std::map<QString, TileFailures> m_failures;
    TileFailures::Clock::duration m_firstRetryDelay = TileFailures::kFirstDelay;
    TileFailures::Clock::duration m_longestRetryDelay = TileFailures::kLongestDelay;
    TileDownloader m_downloader;
    std::thread m_worker;
    bool m_stopping = false;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_credentialsNeeded{false};
    std::atomic<int> m_workerTurns{0};
};

}  // namespace fe::geo
