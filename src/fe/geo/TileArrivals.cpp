/*
 * Starts and ends the folder watch: Watch reattaches only when no service is held or the folder
 * changes, and Stop detaches before dropping the service.
 */
#include "fe/geo/TileArrivals.h"

namespace fe::geo {

bool TileArrivals::Watch(const QString& cacheFolder)
{
    // A repeat call for the same folder keeps the watch and its flag as they are.
    if (!m_service || cacheFolder != m_folder) {
        Stop();
        m_service = TileService::ForFolder(cacheFolder);
        if (!m_service)
            return false;
        m_folder = cacheFolder;
        m_service->Attach(*this);
        m_settled = true;
    }
    return true;
}

void TileArrivals::Stop()
{
    if (m_service)
        m_service->Detach(*this);
    m_service.reset();
    m_folder.clear();
    m_settled = false;
}

}  // namespace fe::geo
