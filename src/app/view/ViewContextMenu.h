#pragma once

#include <QIcon>
#include <array>
#include <memory>
#include <vector>

#include "app/defs/CommandRules.h"

class QMenu;
class QWidget;

namespace app {

// What the view's right-button menus show and enable.
struct ViewMenuState
{
    bool lineMode = false;  // the linear-sort line is being drawn: the line menu, as it is
    DisplayMode menuMode = DisplayMode::Overview;  // the overview menu, or the location-map menu
    // The photo pane's own menus: no browser item, 写真を全選択する on the overview, the sort popup on both.
    bool photoPane = false;
    // What the rule table reads (ContextMenuEnabled): the frame's state, the view mode the menu's; numberKind
    // checks the numbers.
    UiState rules;
};

// The menu of the frame's state: the overview menu while the site location map dialog shows, whatever the
// view shows then, else the menu of the view's mode, with the rules read in that mode.
ViewMenuState ContextMenuState(const UiState& frameState, bool lineMode, bool photoPane);

// The item pictures, in the order blue, blue_batu, blue_angle_batu, red, red_batu, red_all, select.
using MenuIcons = std::array<QIcon, 7>;
// The pictures from the executable's Icon folder; none where the folder or a file is missing.
MenuIcons LoadMenuIcons();

// Builds the menu of the state: the line menu (一点戻し, 全消去, ソート実行), the overview menu or the
// location-map menu, with the item pictures, the enabled states of the rule table (ContextMenuEnabled) and
// the two number checks. Every action's data() is its command id.
std::unique_ptr<QMenu> BuildViewContextMenu(const ViewMenuState& state, const MenuIcons& icons, QWidget* parent);

}  // namespace app
