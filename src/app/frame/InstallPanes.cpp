#include "app/frame/InstallPanes.h"

#include <QDockWidget>

#include "app/doc/TavrelDoc.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PaneHost.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PanePhotoDlg.h"

namespace app {

CPaneVarious& InstallPanes(CTavrelDoc& document, QDockWidget& flowDock, PaneHost& host)
{
    QDockWidget* dock = &flowDock;
    auto* various = new CPaneVarious(document, host, dock);
    if (QWidget* old = dock->widget())
        various->setMinimumSize(old->minimumSize());
    dock->setWidget(various);
    CPaneVariousDlg* maps = various->Maps();
    // The list follows every change of the maps (the rows of the maps a change names are made again) and
    // of the current map, which is its selected row.
    QObject::connect(&document, &CTavrelDoc::ProjectChanged, maps, &CPaneVariousDlg::FollowChange);
    return *various;
}

CPanePhotoDlg& InstallPhotoPane(CTavrelDoc& document, QDockWidget& photoDock, PaneHost& host)
{
    QDockWidget* dock = &photoDock;
    auto* pane = new CPanePhotoDlg(document, host, dock);
    if (QWidget* old = dock->widget())
        pane->SetLeastSize(old->minimumSize());
    dock->setWidget(pane);
    // The list follows every change of the photos, of what is placed on the maps and of the current map.
    QObject::connect(&document, &CTavrelDoc::ProjectChanged, pane, &CPanePhotoDlg::FollowChange);
    return *pane;
}

}  // namespace app
