#include "app/panes/PaneVarious.h"

#include <QAction>
#include <QDockWidget>
#include <algorithm>

#include "app/controls/ScreenDpi.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/panes/FlowPane.h"
#include "app/panes/MapPane.h"
#include "app/panes/PaneHost.h"

namespace app {

CPaneVarious::CPaneVarious(PaneHost& host, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaneVarious"));
    m_flow = new CPaneFlowDlg(host, this);
    m_maps = new CPaneVariousDlg(host, this);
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
        // the photos placed on them.
        QObject::connect(document, &CTavrelDoc::ProjectChanged, maps, [maps](ProjectChanges kinds) {
            if (kinds & ProjectChange::Maps)
                maps->RequestFill();
        });
    }
    return *various;
}

}  // namespace app
