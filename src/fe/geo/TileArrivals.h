#pragma once

#include <QString>
#include <atomic>
#include <memory>

#include "fe/geo/TileService.h"

namespace fe::geo {

// Tells whether a tile settled (arrived or failed) in a cache folder since it was last asked: a watcher of
// the folder's tile service for those who draw from the cache without a tile server of their own that
// stays open (the map pane's thumbnails). The service's worker raises it; the user-interface thread takes it.
class TileArrivals : public TileAsker
{
public:
    TileArrivals() = default;
    TileArrivals(const TileArrivals&) = delete;
    TileArrivals& operator=(const TileArrivals&) = delete;
    ~TileArrivals() override { Stop(); }

    // Watches the folder's service (a watch of another folder ends); a new watch starts with the flag
    // raised, since a tile may have settled just before. False for a folder without a service.
    bool Watch(const QString& cacheFolder);
    void Stop();
    bool Watching() const { return m_service != nullptr; }
    // The flag, cleared.
    bool Take() { return m_settled.exchange(false); }

private:
    void TileSettled(const QString&) override { m_settled = true; }

    QString m_folder;
    std::shared_ptr<TileService> m_service;
    std::atomic<bool> m_settled{false};
};

}  // namespace fe::geo
