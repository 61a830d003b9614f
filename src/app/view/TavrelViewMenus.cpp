// The main view's right-button menus, the clicked point for the browser command, and the commands of the
// linear-sort line.
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

#include "app/controls/PopupMenu.h"
#include "app/doc/TavrelDoc.h"
#include "app/defs/CommandIds.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewContextMenu.h"
#include "app/view/ViewHost.h"
#include "fe/geo/PlaneRectConverter.h"
#include "model/LocationMap.h"

std::unique_ptr<QMenu> CTavrelView::BuildContextMenu(QPoint client)
{
    // Both edges count as inside, as the menu key may be pressed with the pointer on the last pixel.
    if (client.x() < 0 || client.y() < 0 || client.x() > width() || client.y() > height())
        return nullptr;
    // The frame's state, the one every control reads.
    const app::ViewMenuState state = app::ContextMenuState(m_host.State(), SortLineMode(), false);
    if (!state.lineMode) {
        if (state.menuMode == DisplayMode::TileMap || state.menuMode == DisplayMode::Overview) {
            m_clickedPoint = PixelToLatLong(m_map.Zoom(), client.x(), client.y());
            m_clickedZoom = m_map.Zoom();
        } else if (state.menuMode == DisplayMode::PlaneMap) {
            const LocationMap* map = CurrentMap();
            if (map && m_picture.transform && map->HasPlaneZone()) {
                const Point2 picture = m_transform.mapping.RmapXY(client.x(), client.y());
                fe::geo::GeoPoint point;
                fe::geo::PlaneRectConverter(map->zone).ToGeoPoint(point, m_transform.forward.Map(picture));
                m_clickedPoint = point;
                m_clickedZoom = 18;
            }
        }
    }
    std::unique_ptr<QMenu> menu = app::BuildViewContextMenu(state, m_menuIcons, this);
    connect(menu.get(), &QMenu::triggered, this, [this](QAction* action) { RunMenuCommand(action->data().toInt()); });
    return menu;
}

void CTavrelView::ShowViewContextMenu()
{
    // The cursor's own place in the view, whether the right button or the menu key asked.
    const QPoint cursor = QCursor::pos();
    if (std::unique_ptr<QMenu> menu = BuildContextMenu(mapFromGlobal(cursor)))
        app::PopUpMenu(std::move(menu), cursor);
}

void CTavrelView::RunMenuCommand(int command)
{
    switch (command) {
        case app::kCmdUndoLinePoint:
            OnUndoLinePoint();
            break;
        case app::kCmdClearLine:
            OnClearLine();
            break;
        case app::kCmdRunLineSort:
            OnRunLineSort();
            break;
        default:
            m_host.RunFrameCommand(command);
            break;
    }
}

void CTavrelView::EditSortLine(const std::function<void(LocationMap&)>& edit)
{
    const int index = CurrentMapIndex();
    if (index < 0 || !SortLineMode())
        return;
    // The line is run-time state of the map: a display change, which is never saved.
    (void)m_document.Change(ProjectChange::Display, [&](Project& project) {
        edit(project.maps.maps[size_t(index)]);
        return true;
    });
}

void CTavrelView::OnUndoLinePoint()
{
    const DisplayMode mode = m_display.mode;
    EditSortLine([mode](LocationMap& map) {
        if (mode == DisplayMode::TileMap && !map.runtime.sortLineGeo.empty())
            map.runtime.sortLineGeo.pop_back();
        else if ((mode == DisplayMode::PictureMap || mode == DisplayMode::PlaneMap) &&
                 !map.runtime.sortLine.empty())
            map.runtime.sortLine.pop_back();
    });
}

void CTavrelView::OnClearLine()
{
    const DisplayMode mode = m_display.mode;
    EditSortLine([mode](LocationMap& map) {
        if (mode == DisplayMode::TileMap)
            map.runtime.sortLineGeo.clear();
        else if (mode == DisplayMode::PictureMap || mode == DisplayMode::PlaneMap)
            map.runtime.sortLine.clear();
    });
}

void CTavrelView::OnRunLineSort()
{
    // The sort line holds only while the ledger shows; the ledger sorts its map along the line, and the
    // view follows the change's notice.
    if (CurrentMapIndex() < 0 || !SortLineMode())
        return;
    m_host.RunFrameCommand(app::kCmdRunLineSort);
}
