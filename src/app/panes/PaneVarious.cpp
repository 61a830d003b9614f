#include "app/panes/PaneVarious.h"

#include <QAction>
#include <QDockWidget>
#include <algorithm>

#include "app/controls/ScreenDpi.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/CommandIds.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapCommands.h"
#include "app/panes/FlowPane.h"
#include "app/panes/MapPane.h"

namespace app {

CPaneVarious::CPaneVarious(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaneVarious"));
    m_flow = new CPaneFlowDlg(this);
    m_maps = new CPaneVariousDlg(this);
    LayOut();
}

void CPaneVarious::EnableAll(bool on)
{
    m_flow->EnableAll(on);
    m_maps->EnableAll(on);
}

void CPaneVarious::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CPaneVarious::LayOut()
{
    const int flowHeight = FlowHeight(ScreenDpi().height());
    m_flow->setGeometry(0, 0, width(), flowHeight);
    m_maps->setGeometry(0, flowHeight, width(), std::max(0, height() - flowHeight));
}

CPaneVarious& InstallPanes(CMainFrame& frame)
{
    QDockWidget* dock = frame.FlowPane();
    auto* various = new CPaneVarious(dock);
    if (QWidget* old = dock->widget())
        various->setMinimumSize(old->minimumSize());
    dock->setWidget(various);

    CPaneFlowDlg* flow = various->Flow();
    flow->sendToFrame = [&frame](int message, qintptr wParam, qintptr lParam) {
        return frame.SendAppMessage(message, wParam, lParam);
    };
    flow->importPhotos = [&frame] { frame.RunCommand(kCmdImportPhotos); };
    CPaneVariousDlg* maps = various->Maps();
    maps->SetDocument(frame.Document());
    maps->sendToFrame = flow->sendToFrame;
    maps->runCommand = [&frame](int command) { frame.RunCommand(command); };
    maps->commitLedger = [&frame] { frame.CommitLedgerGrid(); };
    // The web maps' thumbnails read the view's tile cache while its worker rests.
    maps->stopTiles = [&frame] { frame.ViewPort().StopTiles(); };
    maps->restartTiles = [&frame] { frame.ViewPort().RestartTiles(); };
    if (CTavrelDoc* document = frame.Document()) {
        // The list follows every change of the maps. Its rows show the maps' names and pictures, never
        // the photos placed on them.
        QObject::connect(document, &CTavrelDoc::ProjectChanged, maps, [maps](ProjectChanges kinds) {
            if (kinds & ProjectChange::Maps)
                maps->RequestFill();
        });
    }
    return *various;
}

}  // namespace app
