/*
 * Stacks the work-flow pane above the location-map pane and places both again on every resize, the
 * flow pane's height scaled from the screen's vertical DPI.
 */
#include "app/panes/PaneVarious.h"

#include <algorithm>

#include "app/controls/ScreenDpi.h"
#include "app/panes/PaneFlowDlg.h"
#include "app/panes/PaneVariousDlg.h"

namespace app {

CPaneVarious::CPaneVarious(CTavrelDoc& document, PaneHost& host, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaneVarious"));
    m_flow = new CPaneFlowDlg(host, this);
    m_maps = new CPaneVariousDlg(document, host, this);
    LayOut();
}

void CPaneVarious::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void CPaneVarious::LayOut()
{
    // At 144 DPI the flow pane is 330 * 144 / 96 = 495 pixels high.
    const int flowHeight = FlowHeight(ScreenDpi().height());
    m_flow->setGeometry(0, 0, width(), flowHeight);
    // When the pane is shorter than the flow pane, the map pane gets a height of 0.
    m_maps->setGeometry(0, flowHeight, width(), std::max(0, height() - flowHeight));
}

}  // namespace app
