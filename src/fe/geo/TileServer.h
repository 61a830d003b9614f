#pragma once

#include <QImage>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "fe/geo/ProxySettings.h"
#include "fe/geo/TileDiskReads.h"
#include "fe/geo/TileDownloader.h"
#include "fe/geo/TileFailures.h"
#include "fe/geo/TileIndex.h"
#include "fe/geo/TileMemCache.h"
#include "fe/geo/TileService.h"
#include "fe/geo/TileSite.h"
#include "fe/geo/TileTextImage.h"

namespace fe::geo {

// Connection states, decided once per Open.
enum ConnectionState : int
{
    kConnectedOther = 0,
    kConnectFailed = 1,
    kOffline = 2,  // also the state of a closed server
    kOnlineLan = 5,
    kOnlineModem = 6,
    kOnlineProxy = 7,
};

// Which queue of the tile service a missing tile goes to.
enum class MissingTiles
{
    OnScreen,    // the view's: its drawings refill the on-screen queue, which the worker takes first
    Bulk,        // an off-screen render's: queued behind the view's and counted for this server (FetchTiles)
    Background,  // a thumbnail's: queued behind the view's, counted for no one; a later drawing finds them
};

// How tiles found in the disk cache are read.
enum class CachedTiles
{
    AtOnce,  // on the calling thread, as the drawing asks for them: an off-screen render draws them in one go
    Aside,   // on threads of their own (TileDiskReads): the view's drawing shows them at its next redraw
};

// How an off-screen render waits for the tiles it asked for (TileServer::FetchTiles) on the thread of the
// window: Pump lets the window's events through between short waits, Cancelled ends the wait at once,
// and the wait ends at its time limit whatever is still missing.
class TileWait
{
public:
    virtual ~TileWait() = default;
    virtual void Pump() = 0;
    virtual bool Cancelled() = 0;
    // The most a render waits for its tiles in all.
    std::chrono::milliseconds limit{std::chrono::seconds(60)};
};

// How a wait for tiles ended.
enum class TileWaitEnd
{
    Settled,    // every tile asked for arrived or failed
    Cancelled,  // the user stopped it
    TimedOut,   // the time limit ran out first
};

// Tells a tile drawer which picture to show for a tile of its site: from the memory cache, from the
// disk cache (<cache>/<site folder>/<zoom>/<column>/<row><extension>, never refreshed), or - when
// missing - nothing, after which the drawer asks the folder's tile service (TileService) for it on
// its queue. So a drawing never waits for the network. The service tells the server when a tile of its
// site settles: the new-tile flag then asks for a redraw. Failed downloads are remembered per site by
// the service until the cache is cleared or the server opens another site: a failed tile is asked for
// again only after its growing delay, and the new-tile flag asks for the redraw that does it. A failed
// tile shows the placeholder of its failure ("オフライン", "ダウンロードエラー", "パスエラー") until it
// arrives; "ダウンロード中" stands only for tiles that have not failed.
//
// Threads: the user-interface thread calls everything; the service's worker only raises the new-tile
// flag (TileSettled). Every server on one cache folder shares that folder's service.
class TileServer : public TileAsker
{
public:
    TileServer();
    ~TileServer() override;
    TileServer(const TileServer&) = delete;
    TileServer& operator=(const TileServer&) = delete;

    // Refuses (false, nothing changed) a site without base URL, path or extension, with a single zoom
    // level, or whose tiles would leave its cache folder. Otherwise takes the site, creates the cache
    // folder when missing (false when that fails, and the server is then closed: offline, without a
    // cache folder, memory cache emptied), takes the folder's tile service, resets the memory cache to
    // capacity 300, decides the connection state and hands the proxy to the service. Opening another
    // site than the open one forgets that site's failed tiles.
    bool Open(const QString& cacheFolder, const TileSite& site, const ProxySettings& proxy);
    // Returns to the closed state: its requests withdrawn, no cache folder, flag 0, offline, memory
    // cache capacity 100 and empty. The site and the service's failed tiles stay; the service's worker
    // goes on for the other servers of the folder.
    void Close();

    // Starts the service's download worker unless one runs. False when the server has no cache folder
    // or the thread cannot be made.
    bool Start();
    // Stops the service's worker, aborting its download (the program's end; tests).
    void Stop();
    bool HasWorker() const;
    // How often the service's worker has woken: once per request taken, and once to end.
    int WorkerTurns() const;

    void SetMissingTiles(MissingTiles policy) { m_missingTiles = policy; }
    // AtOnce unless set. Aside: a tile on disk and not in memory is read on another thread; meanwhile
    // GetTile gives nullptr and MissingTilePicture a blank tile (never "ダウンロード中": nothing is
    // downloaded), and the new-tile flag is raised when it has been read.
    void SetCachedTiles(CachedTiles how);
    // Tiles on disk asked for and not yet drawn (Aside only).
    int TilesBeingRead() const { return m_reads ? m_reads->UnsettledCount() : 0; }
    // The delay after a tile's first passing failure and the most it grows to; the defaults are
    // TileFailures's. They apply to the folder's service.
    void SetRetryDelays(TileFailures::Clock::duration first, TileFailures::Clock::duration longest);
    // Empties the disk cache through the service (TileService::ClearCache) and the memory cache unless
    // the clear was refused.
    TileCacheClearResult ClearCache();

    // The picture of the tile (a tile or a placeholder), or nullptr when the tile is missing: the
    // caller shows a substitute and requests it.
    const QImage* GetTile(const TileIndex& tile);
    // Queues a missing tile (key form) on the server's queue unless it is on disk, already queued or
    // being downloaded, or waiting for its retry delay. Only when online.
    void RequestTile(const TileIndex& tile);
    // Asks for every tile of the list that is missing on the bulk queue and waits until each has settled,
    // the wait is cancelled or its time is up; the window's events go through meanwhile. The tiles still
    // queued are withdrawn at a cancel or time-out.
    TileWaitEnd FetchTiles(const std::vector<TileIndex>& tiles, TileWait& wait);
    // What stands in for a missing tile when nothing better is in memory: the placeholder of its
    // last failure, else "ダウンロード中"; a blank tile while the tile is read from disk.
    const QImage& MissingTilePicture(const TileIndex& tile);
    // The memory cache only; the caller passes a key.
    const QImage* FindCachedTile(const TileIndex& key) const { return m_memCache.Find(key); }

    QString TilePath(const TileIndex& key) const;
    // Makes <cache>/<site folder>/<zoom>/<column> level by level and returns it; empty when a level
    // cannot be made or the server has no cache folder. The cache folder itself is not made here.
    QString MakeTileFolder(const TileIndex& key) const;

    // The new-tile flag: raised by the service when a tile of the site settled, and by moves of the map.
    // Taking it also reports a retry delay that has run out; a drawing, which asks for the due tiles,
    // clears both.
    void RaiseNewTileFlag() { m_newTile = true; }
    void ClearNewTileFlag();
    bool TakeNewTileFlag();  // returns the flag and clears it

    // The server's requests: the on-screen queue of the service for the view's server, the bulk tiles
    // not yet settled for another, and the disk reads not yet begun. The tiles read meanwhile go into
    // the memory cache.
    void ClearQueue();
    int QueueSize();
    std::vector<TileIndex> QueuedKeys();
    // How many missing tiles RequestTile found on their way (queued, or being downloaded) since the last
    // call: a drawing without a wait that asked for none shows every tile it will get.
    int TakeAskedCount();

    // A proxy asked for credentials that are not configured: the worker failed that download and
    // raised this request. Returns true once per process; the user-interface thread then asks the
    // user and hands the answer to SetProxyCredentials, which later downloads use.
    bool TakeProxyCredentialRequest();
    void SetProxyCredentials(const QString& userName, const QString& password);
    // Later downloads use these limits instead of the program's (tests shorten them).
    void SetDownloadTimeouts(const DownloadTimeouts& timeouts);

    const TileSite& Site() const { return m_site; }
    const QString& CacheFolder() const { return m_cacheFolder; }
    int Connection() const { return m_connection; }
    bool IsOnline() const;
    TileMemCache& MemCache() { return m_memCache; }
    const TileMemCache& MemCache() const { return m_memCache; }
    const TileTextImage& Placeholders() const { return m_placeholders; }

private:
    void TileSettled(const QString& siteIdentity) override;
    const QImage* LoadIntoMemory(const TileIndex& key, const QString& path);
    const QImage* Placeholder(TilePlaceholder which) const { return &m_placeholders.Get(which); }

    const TileTextImage& m_placeholders = TileTextImage::Shared();
    QString m_cacheFolder;
    TileSite m_site;
    QString m_siteIdentity;
    int m_connection = kOffline;
    TileMemCache m_memCache;
    std::atomic<bool> m_newTile{false};
    MissingTiles m_missingTiles = MissingTiles::OnScreen;
    int m_asked = 0;
    std::optional<TileFailures::Clock::duration> m_firstRetryDelay;
    std::optional<TileFailures::Clock::duration> m_longestRetryDelay;
    std::optional<DownloadTimeouts> m_timeouts;
    // The cache folder's service, shared with every server on the folder; kept across Close so that the
    // failed tiles stay.
    std::shared_ptr<TileService> m_service;
    std::unique_ptr<TileDiskReads> m_reads;  // Aside only
};

}  // namespace fe::geo
