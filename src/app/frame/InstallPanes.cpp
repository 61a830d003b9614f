#include "app/frame/InstallPanes.h"

#include <QDockWidget>

#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/panes/MapPane.h"
#include "app/panes/PaneHost.h"
#include "app/panes/PaneVarious.h"

namespace app {

CPaneVarious& InstallPanes(CMainFrame& frame, PaneHost& host)
{
    QDockWidget* dock = frame.FlowPane();
    auto* various = new CPaneVarious(host, dock);
    if (QWidget* old = dock->widget())
        various->setMinimumSize(old->minimumSize());
    dock->setWidget(various);
    CPaneVariousDlg* maps = various->Maps();
    maps->SetDocument(frame.Document());
    if (CTavrelDoc* document = frame.Document()) {
        // The list follows every change of the maps. Its rows show the maps' names and pictures, never
        // the photos placed on them; its selected row is the current map.
        QObject::connect(document, &CTavrelDoc::ProjectChanged, maps, [maps](const ProjectNotice& notice) {
            const ProjectChanges kinds = notice.kinds;
            if (kinds & ProjectChange::Maps)
                maps->RequestFill();
            if ((kinds & ProjectChange::CurrentMap) && kinds != kWholeProject)
                maps->FollowCurrentMap();
        });
    }
    return *various;
}

}  // namespace app
