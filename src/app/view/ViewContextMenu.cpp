/*
 * Builds the main view's right-button menus from a ViewMenuState that ContextMenuState derives
 * from the frame's UiState. It also loads the item pictures those menus use. The menu is one of
 * three kinds (line, overview, location map). Each item's enabled state comes from
 * ContextMenuEnabled on the state's rules, and each action's data carries its command id, so
 * whoever shows the menu maps the chosen action back to a frame command. LoadMenuIcons must run
 * first: BuildViewContextMenu only indexes the array it returns.
 */
#include "app/view/ViewContextMenu.h"

#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <utility>

#include "app/defs/CommandIds.h"
#include "fe/AppFolders.h"
#include "fe/img/PictureReader.h"

namespace app {
namespace {

// Every menu item goes through here, so data() always holds the command id the caller dispatches
// on.
QAction* AddItem(QMenu& menu, int id, const char* text, bool enabled)
{
    QAction* action = menu.addAction(QString::fromUtf8(text));
    action->setData(id);
    action->setEnabled(enabled);
    return action;
}

// An item whose enabled state is the rule table's.
QAction* AddRuledItem(QMenu& menu, int id, const char* text, const UiState& rules)
{
    return AddItem(menu, id, text, ContextMenuEnabled(id, rules));
}

// The sort popup is shared by the overview menu and by the photo pane's location-map menu; its
// four items take their enabled states from the same rules.
void AddSortMenu(QMenu& menu, const UiState& rules)
{
    QMenu* sort = menu.addMenu(QStringLiteral("撮影写真ソート"));
    AddRuledItem(*sort, kCmdSortEastToWest, "東→西", rules);
    AddRuledItem(*sort, kCmdSortWestToEast, "西→東", rules);
    AddRuledItem(*sort, kCmdSortSouthToNorth, "南→北", rules);
    AddRuledItem(*sort, kCmdSortNorthToSouth, "北→南", rules);
}

}  // namespace

MenuIcons LoadMenuIcons()
{
    // The order must match the MenuIcons array (seven entries), since k indexes both;
    // BuildViewContextMenu reads icons 0–2 on the overview and 3–6 on location maps.
    const char* const files[] = {"blue.png",    "blue_batu.png", "blue_angle_batu.png", "red.png",
                                 "red_batu.png", "red_all.png",   "select.png"};
    MenuIcons icons;
    const QString exeFolder = fe::GetShippedFolder();
    for (size_t k = 0; k < icons.size(); ++k) {
        const QString path = exeFolder + QStringLiteral("Icon/") + QString::fromLatin1(files[k]);
        // An empty shipped folder would leave a relative "Icon/…" path, so it is skipped too; a
        // skipped or unreadable file leaves a null QIcon, and setIcon then shows no picture.
        if (exeFolder.isEmpty() || !QFileInfo::exists(path))
            continue;
        // Read now, through a reader that takes only a regular file without waiting: an icon given by its
        // name would be read whenever the menu first shows it, a FIFO under the name stopping the window.
        const QImage picture = fe::img::PictureReader(path)->read();
        if (!picture.isNull())
            icons[k] = QIcon(QPixmap::fromImage(picture));
    }
    return icons;
}

ViewMenuState ContextMenuState(const UiState& frameState, bool lineMode, bool photoPane)
{
    ViewMenuState state;
    state.lineMode = lineMode;
    state.photoPane = photoPane;
    state.rules = frameState;
    // While the site-map dialog shows, the overview menu is offered whatever the view's own mode
    // is.
    state.menuMode = frameState.siteMapDialogVisible ? DisplayMode::Overview : frameState.viewMode;
    // Writing the menu's mode back into the rules makes ContextMenuEnabled judge each item in the
    // mode the menu belongs to, not the frame's.
    state.rules.viewMode = state.menuMode;
    return state;
}

std::unique_ptr<QMenu> BuildViewContextMenu(const ViewMenuState& state, const MenuIcons& icons, QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    const UiState& rules = state.rules;
    // The line menu replaces every other menu while the sort line is drawn, so it returns before
    // the mode is looked at.
    if (state.lineMode) {
        AddRuledItem(*menu, kCmdUndoLinePoint, "一点戻し", rules);
        AddRuledItem(*menu, kCmdClearLine, "全消去", rules);
        menu->addSeparator();
        AddRuledItem(*menu, kCmdRunLineSort, "ソート実行", rules);
        return menu;
    }
    if (state.menuMode == DisplayMode::Overview) {
        AddRuledItem(*menu, kCmdPlaceOnWebMap, "写真を配置", rules)->setIcon(icons[0]);
        AddRuledItem(*menu, kCmdClearLatLong, "写真緯度経度クリア", rules)->setIcon(icons[1]);
        AddRuledItem(*menu, kCmdClearDirection, "撮影方向クリア", rules)->setIcon(icons[2]);
        AddRuledItem(*menu, kCmdPlaceOnTrack, "軌跡上に配置", rules);
        // Only the photo pane gets the select-all item here, and only outside it the browser item.
        if (state.photoPane)
            AddRuledItem(*menu, kCmdSelectAllPhotos, "写真を全選択する", rules);
        menu->addSeparator();
        AddSortMenu(*menu, rules);
        if (!state.photoPane) {
            menu->addSeparator();
            AddRuledItem(*menu, kCmdOpenWebMapInBrowser, "GoogleMapをブラウザで開く", rules);
        }
        return menu;
    }
    // Any mode other than Overview lands here and gets the location-map menu.
    AddRuledItem(*menu, kCmdPlaceOnMap, "位置図に写真を配置", rules)->setIcon(icons[3]);
    AddRuledItem(*menu, kCmdRemoveFromMap, "位置図から写真を外す", rules)->setIcon(icons[4]);
    AddRuledItem(*menu, kCmdPlaceInsideMap, "位置図内写真配置", rules)->setIcon(icons[5]);
    AddRuledItem(*menu, kCmdSelectAllOnMap, "全選択", rules)->setIcon(icons[6]);
    menu->addSeparator();
    if (state.photoPane)
        AddSortMenu(*menu, rules);
    else
        AddRuledItem(*menu, kCmdOpenWebMapInBrowser, "GoogleMapをブラウザで開く", rules);
    menu->addSeparator();
    // Both number items are checkable, and their ticks are read from the same rules through
    // CommandChecked.
    for (const auto& [id, text] :
         {std::pair{kCmdPhotoNumbers, "撮影写真番号"}, std::pair{kCmdMapPhotoNumbers, "位置図写真番号"}}) {
        QAction* numbers = AddRuledItem(*menu, id, text, rules);
        numbers->setCheckable(true);
        numbers->setChecked(CommandChecked(id, rules));
    }
    return menu;
}

}  // namespace app
